/*
 * Fills the labels in privacyUI from one static text. OnStart chooses between loading, copying and
 * doing nothing; a load reads the file directly, or in a routine on Android, and both ways meet in
 * Show, which deciphers the text, keeps it in result and copies it to the labels. The static check
 * is a latch shared by all instances, so it must be set before a load begins.
 */
#include "ads/Privacy_PolicyUIText.h"

#include <stdexcept>

#include "ads/AGameUtils.h"
#include "ads/AdAssets.h"
#include "ads/StringCipher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/store/PrefsStore.h"

std::string Privacy_PolicyUIText::result;
// True means that a load was started, not that it succeeded.
bool Privacy_PolicyUIText::check = false;

void Privacy_PolicyUIText::Bind(pv::ClassBuilder<Privacy_PolicyUIText>& c) {
    c.Field("privacyUI", &Privacy_PolicyUIText::privacyUI)
        .Field("filePath", &Privacy_PolicyUIText::filePath)
        .Static("result", &Privacy_PolicyUIText::result)
        .Static("check", &Privacy_PolicyUIText::check)
        .Method("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd)
        .Method("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick);
}

void Privacy_PolicyUIText::Reset() {
    result.clear();
    check = false;
}

void Privacy_PolicyUIText::PrivacyEnd() { LogInfo("PrivacyEnd"); }

void Privacy_PolicyUIText::OnStart() {
    const pv::Scene* scene = GetGameObject().GetScene();
    if (scene && scene->BuildIndex() == 0) {
        // The consent scene needs the text only while consent has not been given.
        const int consent =
            pv::Required(GetEngine().Service<pv::PrefsStore>(), "the key-value store").GetInt("ConsentAd", 0);
        if (check || consent != 0) return;
        check = true;
        LoadPrivacyText();
        return;
    }
    if (check) {
        CopyToLabels();
        return;
    }
    // Set before the read, so an instance that starts while the Android request is still pending
    // does not send a second one. A failed read leaves it set too, until Reset.
    check = true;
    LoadPrivacyText();
}

void Privacy_PolicyUIText::LoadPrivacyText() {
    filePath = AdAssets::Folder(GetEngine()) + "UserContent.txt";
    if (AdAssets::IsAndroid(GetEngine())) {
        StartRoutine(ReadThroughWebClient());
        return;
    }
    Show(pv::Required(GetEngine().Service<pv::FileSystem>(), "the file system").ReadText(filePath));
}

pv::Routine Privacy_PolicyUIText::ReadThroughWebClient() {
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").ReadAsset(filePath);
    co_await request;
    if (!request->Succeeded()) {
        LogInfo("filenotfound");
        co_return;
    }
    Show(request->Text());
}

void Privacy_PolicyUIText::Show(const std::string& envelope) {
    pv::CipherResult<std::string> text = StringCipher::Decrypt(envelope, AGameUtils::Cipher_Passwords);
    // The throw precedes the assignment to result, so a failed decryption changes neither the kept
    // text nor the labels.
    if (!text) throw std::runtime_error("the privacy text could not be deciphered: " + text.Error());
    result = std::move(text).Value();
    CopyToLabels();
}

void Privacy_PolicyUIText::CopyToLabels() const {
    for (const pv::Ref<pv::Text>& label : privacyUI)
        if (label) label->SetText(result);
}
