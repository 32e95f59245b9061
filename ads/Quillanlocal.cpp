/*
 * Runs the start-up sequence of the ad configuration. OnStart reads the local document, and
 * OnFrame then steps by xmltype: AGlobal sends the account request, Global sends the global one
 * and, once its result is in, starts the icon prefetch. Answers return through NetworkCallSuccess
 * and NetworkCallFailure into QuillanAds::init, whose counter and addresses the following frames
 * read. The static onetimecall ends the sequence and onetimetimer ends the frame work, for later
 * instances too. The loading texts, the picture and the connectivity probe run as separate
 * routines.
 */
#include "ads/Quillanlocal.h"

#include <exception>

#include "ads/AGameUtils.h"
#include "ads/AdAssets.h"
#include "ads/LoadAdIcon.h"
#include "ads/NetworkHandler.h"
#include "ads/QuillanAds.h"
#include "ads/StringCipher.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/store/PrefsStore.h"

XML Quillanlocal::xmltype = XML::Local;
pv::Ref<Quillanlocal> Quillanlocal::Quillanlocal_ins;
// True until the sequence has ended, by a result or by time; after that a new instance does not
// read the local document again.
bool Quillanlocal::onetimecall = true;
bool Quillanlocal::onetimetimer = true;

namespace {

std::string Deciphered(const std::string& envelope) {
    pv::CipherResult<std::string> text = StringCipher::Decrypt(envelope, AGameUtils::Cipher_Passwords);
    if (!text) throw std::runtime_error(text.Error());
    return std::move(text).Value();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        words.push_back(text.substr(from, at - from));
    // The piece after the last newline is added even when it is empty, so a text ending in a
    // newline yields an empty last entry, and the list has at least one entry.
    words.push_back(text.substr(from));
    return words;
}

} // namespace

void Quillanlocal::Bind(pv::ClassBuilder<Quillanlocal>& c) {
    c.Static("xmltype", &Quillanlocal::xmltype)
        .Static("onetimecall", &Quillanlocal::onetimecall)
        .Static("onetimetimer", &Quillanlocal::onetimetimer)
        .Field("filePath", &Quillanlocal::filePath)
        .Field("firstcheck", &Quillanlocal::firstcheck)
        .Field("secondcheck", &Quillanlocal::secondcheck)
        .Field("thirdcheck", &Quillanlocal::thirdcheck)
        .Field("time", &Quillanlocal::time)
        .Field("scenetime", &Quillanlocal::scenetime)
        .Field("imagePath", &Quillanlocal::imagePath)
        .Field("loadtextPath", &Quillanlocal::loadtextPath)
        .Field("loading_Words", &Quillanlocal::loading_Words)
        .Field("loadingText", &Quillanlocal::loadingText)
        .Method("setnextscentimer", &Quillanlocal::setnextscentimer)
        .Method("ShowNativeAd", &Quillanlocal::ShowNativeAd)
        .Method("HideNativeAd", &Quillanlocal::HideNativeAd)
        .Method("loadstrings", &Quillanlocal::loadstrings);
}

void Quillanlocal::Reset() {
    xmltype = XML::Local;
    Quillanlocal_ins = nullptr;
    onetimecall = true;
    onetimetimer = true;
}

void Quillanlocal::OnCreate() {
    // Set before the early return, so it refers to the newest instance even when the sequence is
    // already over.
    Quillanlocal_ins = this;
    try {
        if (!onetimecall) return;
        filePath = AdAssets::Folder(GetEngine()) + "UserDetails.xml";
        xmltype = XML::Local;
    } catch (const std::exception&) {
        LogError("XML Not Loaded");
    }
}

void Quillanlocal::OnStart() {
    GetEngine().GetClock().SetTimeScale(1);
    time = 0;
    try {
        if (onetimecall) {
            ReadLocalDocument();
            // Each flag allows one action: firstcheck the account request, thirdcheck the global
            // request, secondcheck the end of the sequence. An exception from the read skips them
            // and the routines below.
            firstcheck = secondcheck = thirdcheck = true;
        }
        const std::string folder = AdAssets::Folder(GetEngine());
        // Off Android the shipped files are read through the web client's file URLs.
        const std::string prefix = AdAssets::IsAndroid(GetEngine()) ? "" : "file:///";
        loadtextPath = prefix + folder + "LoadText.txt";
        imagePath = prefix + folder + "Disclaimer.png";
        StartRoutine(LoadLoadingTexts());
        StartRoutine(LoadDisclaimer());
        StartRoutine(ProbeConnectivity());
    } catch (const std::exception&) {
        LogError("Ads Not Initialized");
    }
}

void Quillanlocal::ReadLocalDocument() {
    if (AdAssets::IsAndroid(GetEngine())) {
        // The document is still unread when this returns; OnFrame waits for it, as AUR stays empty
        // and xmltype stays Local until it is parsed.
        StartRoutine(ReadLocalDocumentAsync());
        return;
    }
    result = pv::Required(GetEngine().Service<pv::FileSystem>(), "the file system").ReadText(filePath);
    ParseLocalDocument(result);
}

pv::Routine Quillanlocal::ReadLocalDocumentAsync() {
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").ReadAsset(filePath);
    co_await request;
    if (!request->Succeeded()) {
        LogInfo("filenotfound");
        co_return;
    }
    result = request->Text();
    // After the wait the routine no longer runs inside OnStart's try, so it needs its own.
    try {
        ParseLocalDocument(result);
    } catch (const std::exception&) {
        LogError("Ads Not Initialized");
    }
}

void Quillanlocal::ParseLocalDocument(const std::string& envelope) {
    // Parsing also moves xmltype from Local to AGlobal, which is what lets OnFrame reach
    // StepAccount.
    QuillanAds::temp_parsingxml(GetEngine(), Deciphered(envelope));
}

pv::Routine Quillanlocal::LoadLoadingTexts() {
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").ReadAsset(loadtextPath);
    co_await request;
    if (!request->Succeeded()) {
        LogInfo("filenotfound" + request->Error());
        co_return;
    }
    pv::CipherResult<std::string> text = StringCipher::Decrypt(request->Text(), AGameUtils::Cipher_Passwords);
    if (!text) {
        LogError("The loading texts could not be deciphered: " + text.Error());
        co_return;
    }
    loading_Words = SplitLines(text.Value());
    // The method is named by a string that has to match the one registered in Bind. It is started
    // only here, so without readable texts the label is left alone.
    CallRepeating("loadstrings", 1.0f, 2.0f);
}

void Quillanlocal::loadstrings() {
    // The test for an empty list also keeps the remainder below from dividing by zero.
    if (loading_Words.empty() || !loadingText) return;
    // The remainder makes the list go round: with 3 words, counts 0, 1, 2 and 3 show entries 0, 1,
    // 2 and 0.
    loadingText->SetText(loading_Words[nextWord_ % loading_Words.size()]);
    ++nextWord_;
}

pv::Routine Quillanlocal::LoadDisclaimer() {
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").ReadAsset(imagePath);
    co_await request;
    if (!request->Succeeded()) {
        LogInfo("filenotfound" + request->Error());
        co_return;
    }
    pv::Texture& texture = pv::Texture::Create(GetEngine(), 512, 512, "DXT1");
    if (!texture.LoadImage(request->Bytes())) LogWarning("Disclaimer.png is not a PNG or JPEG picture");
}

pv::Routine Quillanlocal::ProbeConnectivity() {
    auto request =
        pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").Get(AGameUtils::ConnectivityProbeUrl);
    co_await request;
    LogInfo(std::string("NET (((((((((((((((((((((((((    = ") + (request->Succeeded() ? "True" : "False"));
}

void Quillanlocal::OnFrame() {
    if (!onetimetimer) return;
    // Time has to go past scenetime, not just reach it. Clearing both flags here also skips the
    // steps below in this same frame, so no request is sent once time is up.
    if (time > scenetime) {
        onetimetimer = false;
        onetimecall = false;
    } else {
        time += GetEngine().GetClock().DeltaTime();
    }
    if (onetimecall && xmltype == XML::Global)
        StepGlobal();
    else if (onetimecall && xmltype == XML::AGlobal && !QuillanAds::AUR.empty())
        StepAccount();
}

void Quillanlocal::StepGlobal() {
    // The request goes out once and the frame ends there. ChangeMode has put the counter back to
    // 0, so the following frames only log it until the global result makes it 1 or 2.
    if (!QuillanAds::UR.empty() && thirdcheck) {
        thirdcheck = false;
        SendRemoteRequest();
        return;
    }
    const int counter = QuillanAds::isadIDS_loadcounter;
    LogError("QuillanAds.isadIDS_loadcounter   " + std::to_string(counter));
    // Failure and success both end the sequence and start the prefetch; after a failed fetch
    // QuillanAds still holds what the last good document gave.
    if (counter == 1 && secondcheck) {
        onetimecall = false;
        secondcheck = false;
        LogError("LoadAdIcon QuillanAds.isadIDS_loadcounter  loadstart_upads " + std::to_string(counter));
        StartIconPrefetch();
    } else if (counter == 2 && secondcheck) {
        // The flags are cleared before the prefetch, which can throw when its object or component
        // is missing; set afterwards, they would let it be tried again each frame.
        onetimecall = false;
        secondcheck = false;
        LogError("LoadAdIcon Call loadAddsicon ");
        StartIconPrefetch();
        LogError("QuillanAds.isadIDS_loadcounter 2 loadstart_upads " + std::to_string(QuillanAds::isadIDS_loadcounter));
    }
}

void Quillanlocal::StepAccount() {
    if (firstcheck) {
        firstcheck = false;
        SendRemoteRequest();
    } else if (QuillanAds::isadIDS_loadcounter == 1 && secondcheck) {
        onetimecall = false;
        secondcheck = false;
    }
}

void Quillanlocal::SendRemoteRequest() {
    if (auto* app = GetEngine().Service<pv::Application>()) app->SetNeverSleep(true);
    auto handler = std::make_shared<NetworkHandler>(*this);
    // Without internet this sets the counter to 1 at once, so a later frame takes the failure
    // branch although no request was made.
    QuillanAds::setConfig(GetEngine(), false, AGameUtils::PACKAGE_NAME, AGameUtils::PRODUCT_NAME, "1", handler,
                          QuillanAds::ScreenOrientation_Landscape);
}

void Quillanlocal::StartIconPrefetch() {
    pv::GameObject& holder = pv::Required(GetEngine().Find("LoadAdIcon"), "the object named \"LoadAdIcon\"");
    pv::Required(holder.Get<LoadAdIcon>(), "the LoadAdIcon component of \"LoadAdIcon\"").loadAddsicon();
}

void Quillanlocal::NetworkCallFailure(std::string) {
    try {
        // An absent body is how init learns of a failure; it sets the counter to 1 for the next
        // frame to act on.
        QuillanAds::init(GetEngine(), std::nullopt);
    } catch (const std::exception&) {
        LogError("Ads Not Initialized");
    }
}

void Quillanlocal::NetworkCallSuccess(std::string data) {
    // An exception from the parse comes after init has set the counter to 2, so in Global mode
    // StepGlobal still goes on to the prefetch.
    try {
        LogError("NetworkCallSuccess");
        QuillanAds::init(GetEngine(), data);
    } catch (const std::exception&) {
        LogError("Ads Not Initialized");
    }
}
