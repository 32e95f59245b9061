/*
 * Builds the paths of the shipped text and picture, then takes one of two routes. On Android a
 * routine reads the text through the HTTP client and finishes when the request does; elsewhere the
 * file is read at once and the picture load starts after it. Both routes pass through Deciphered,
 * and the plain text lands in the static privacy_Content, which all instances share.
 */
#include "ads/PrivacyTextGetter.h"

#include <stdexcept>

#include "ads/AGameUtils.h"
#include "ads/AdAssets.h"
#include "ads/StringCipher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/ui/Image.h"

std::string PrivacyTextGetter::privacy_Content;

void PrivacyTextGetter::Bind(pv::ClassBuilder<PrivacyTextGetter>& c) {
    c.Static("privacy_Content", &PrivacyTextGetter::privacy_Content)
        .Field("filePath", &PrivacyTextGetter::filePath)
        .Field("imagePath", &PrivacyTextGetter::imagePath)
        .Field("G_loadingsplash", &PrivacyTextGetter::G_loadingsplash)
        .Method("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent);
}

std::string PrivacyTextGetter::Deciphered(const std::string& envelope) {
    pv::CipherResult<std::string> text = StringCipher::Decrypt(envelope, AGameUtils::Cipher_Passwords);
    // The throw comes before the caller's assignment, so after a failed decryption privacy_Content
    // keeps its earlier text.
    if (!text) throw std::runtime_error("the privacy text could not be deciphered: " + text.Error());
    return std::move(text).Value();
}

void PrivacyTextGetter::onloadprivacycontent() {
    pv::Engine& engine = GetEngine();
    filePath = AdAssets::Folder(engine) + "UserContent.txt";
    imagePath = AdAssets::Location(engine, "UserSplash.jpg");
    if (AdAssets::IsAndroid(engine)) {
        StartRoutine(ReadThroughWebClient());
        return;
    }
    privacy_Content = Deciphered(pv::Required(engine.Service<pv::FileSystem>(), "the file system").ReadText(filePath));
    // The picture may arrive after this behaviour or its splash object is gone, so the callback
    // keeps a Ref and tests both.
    pv::Ref<PrivacyTextGetter> self(this);
    StartRoutine(AdAssets::LoadPicture(engine, imagePath, G_loadingsplash, [self] {
        if (!self || !self->G_loadingsplash) return;
        if (auto* image = self->G_loadingsplash->Get<pv::Image>()) self->tempaddsprite = image->GetSprite();
    }));
}

pv::Routine PrivacyTextGetter::ReadThroughWebClient() {
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").ReadAsset(filePath);
    co_await request;
    // A failed read is only logged and leaves privacy_Content as it was.
    if (!request->Succeeded()) {
        LogInfo("filenotfound");
        co_return;
    }
    privacy_Content = Deciphered(request->Text());
}
