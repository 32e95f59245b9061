#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/AGameUtils.h"
#include "ads/AdIDs.h"
#include "ads/QuillanAds.h"
#include "ads/Quillanlocal.h"
#include "ads/Register.h"
#include "ads/StringCipher.h"
#include "ads/UtilsSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/CurlHttpClient.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/Register.h"
#include "tests/platform/engine/net/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace pv::test {

/// A 1 x 1 PNG picture, as an icon server would send one.
inline std::string TinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
        0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

/// An engine with the ad layer's services on temporary folders, a real HTTP client and a real
/// local HTTP server, and the process-wide state of the ad layer reset as at process start.
class AdsWorld {
public:
    static constexpr const char* kPassPhrase = "test-pass-phrase";
    static constexpr const char* kFolder = "pvtest/";

    explicit AdsWorld(RuntimePlatform platform = RuntimePlatform::Android, DeviceProfile device = {},
                      bool settle = true) {
        QuillanAds::Reset();
        Quillanlocal::Reset();
        AdIDs::Reset();
        AGameUtils::Reset();
        UtilsSdk::isDebugOn = false;
        AGameUtils::Cipher_Passwords = kPassPhrase;
        std::filesystem::create_directories(assets / kFolder);
        files = &engine.AddService(std::make_unique<FileSystem>(user.Path(), assets.Path()));
        prefs = &engine.AddService(std::make_unique<RecordingPrefsStore>());
        engine.ExposeService<PrefsStore>(*prefs);
        HttpSettings http;
        http.settleEachFrame = settle;
        http.connectTimeoutSeconds = 5;
        auto& client = engine.AddService(std::make_unique<CurlHttpClient>(engine.GetClock(), *files, http));
        engine.ExposeService<HttpClient>(client);
        app = &engine.AddService(std::make_unique<Application>(engine, platform, "com.pvgame.player"));
        urls = &engine.AddService(std::make_unique<UrlOpener>(engine.GetClock(), engine.GetLog(), false));
        device_ = &engine.AddService(std::make_unique<DeviceBridge>(std::move(device)));
        RegisterUiClasses(engine.Classes());
        RegisterAdsClasses(engine.Classes());
        prefs->Seed("GameId", std::string(kFolder));
    }
    ~AdsWorld() {
        QuillanAds::Reset();
        Quillanlocal::Reset();
        AGameUtils::Reset();
    }

    static std::string Envelope(const std::string& text) {
        return StringCipher::Encrypt(text, kPassPhrase).Value();
    }
    /// An enciphered file in this game's asset folder.
    void WriteAsset(const std::string& name, const std::string& text) const {
        std::ofstream(assets / kFolder / name, std::ios::binary) << Envelope(text);
    }
    /// A route of the server answering with fixed content; every path asked for is recorded.
    void Serve(const std::string& path, std::string body, std::string type = "text/plain") {
        server.Routes().Get(path, [this, body = std::move(body), type = std::move(type)](
                                      const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.set_content(body, type.c_str());
        });
    }
    void Record(const std::string& path) {
        std::lock_guard lock(mutex_);
        asked_.push_back(path);
    }
    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    bool Logged(const std::string& text, std::size_t from = 0) {
        const auto lines = engine.GetLog().Lines();
        return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                           lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
    /// The frame in which a line was first logged, 0 if never.
    std::uint64_t FrameOf(const std::string& text) {
        for (const LogLine& l : engine.GetLog().Lines())
            if (l.text == text) return l.frame;
        return 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame();
    }
    DeviceBridge& Device() { return *device_; }

    TempFolder user{"ads-user"}, assets{"ads-assets"};
    LocalHttpServer server;
    Engine engine;
    FileSystem* files = nullptr;
    RecordingPrefsStore* prefs = nullptr;
    Application* app = nullptr;
    UrlOpener* urls = nullptr;

private:
    DeviceBridge* device_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> asked_;
};

} // namespace pv::test
