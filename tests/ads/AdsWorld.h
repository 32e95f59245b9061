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
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/services/DeviceBridge.h"
#include "platform/ui/Register.h"
#include "tests/platform/engine/net/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace pv::test {

/// A 1 x 1 PNG picture, as an icon server would send one.
inline std::string TinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

/// What must stand before the world is set up and outlive it: the ad layer's process-wide state
/// reset as at process start, a data folder of assets only, and the local server.
struct AdsWorldGround {
    explicit AdsWorldGround(const char* gameFolder) {
        QuillanAds::Reset();
        Quillanlocal::Reset();
        AdIDs::Reset();
        AGameUtils::Reset();
        UtilsSdk::isDebugOn = false;
        std::filesystem::create_directories(assets / gameFolder);
    }

    TempFolder data{"ads-data"};
    /// The streaming assets, as the files service finds them under the data folder.
    std::filesystem::path assets = data / "assets";
    LocalHttpServer server;
};

/// The shared test world for the ad layer's clients: its assets on a temporary folder, a real HTTP
/// client talking to a real local HTTP server, the platform and device given.
class AdsWorld : private AdsWorldGround, public TestWorld {
public:
    static constexpr const char* kPassPhrase = "test-pass-phrase";
    static constexpr const char* kFolder = "pvtest/";

    explicit AdsWorld(RuntimePlatform platform = RuntimePlatform::Android, DeviceProfile device = {},
                      bool settle = true)
        : AdsWorldGround(kFolder), TestWorld({.dataFolder = data.Path().string(),
                                              .buildList = false,
                                              .device = OnPlatform(std::move(device), platform),
                                              .networkHttp = Http(settle)}) {
        AGameUtils::Cipher_Passwords = kPassPhrase;
        prefs->Seed("GameId", std::string(kFolder));
    }
    ~AdsWorld() {
        QuillanAds::Reset();
        Quillanlocal::Reset();
        AGameUtils::Reset();
    }

    static std::string Envelope(const std::string& text) { return StringCipher::Encrypt(text, kPassPhrase).Value(); }
    /// An enciphered file in this game's asset folder.
    void WriteAsset(const std::string& name, const std::string& text) const {
        std::ofstream(assets / kFolder / name, std::ios::binary) << Envelope(text);
    }
    /// A route of the server answering with fixed content; every path asked for is recorded.
    void Serve(const std::string& path, std::string body, std::string type = "text/plain") {
        server.Routes().Get(path, [this, body = std::move(body), type = std::move(type)](const httplib::Request& req,
                                                                                         httplib::Response& res) {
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
    /// Whether exactly that line was logged (the world's Logged looks for a part of a line).
    bool Logged(const std::string& text, std::size_t from = 0) {
        const auto lines = engine.GetLog().Lines();
        return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(),
                           [&](const LogLine& l) { return l.text == text; });
    }
    /// The frame in which a line was first logged, 0 if never.
    std::uint64_t FrameOf(const std::string& text) {
        for (const LogLine& l : engine.GetLog().Lines())
            if (l.text == text) return l.frame;
        return 0;
    }
    DeviceBridge& Device() { return *engine.Service<DeviceBridge>(); }

    using AdsWorldGround::assets;
    using AdsWorldGround::server;
    const TempFolder& user = UserFolder();
    FileSystem* files = engine.Service<FileSystem>();
    RecordingPrefsStore* prefs = engine.Service<RecordingPrefsStore>();
    Application* app = engine.Service<Application>();
    UrlOpener* urls = engine.Service<UrlOpener>();

private:
    static DeviceProfile OnPlatform(DeviceProfile device, RuntimePlatform platform) {
        device.platform = platform == RuntimePlatform::Desktop ? "desktop" : "android";
        return device;
    }
    static HttpSettings Http(bool settle) {
        HttpSettings http;
        http.settleEachFrame = settle;
        http.connectTimeoutSeconds = 5;
        return http;
    }

    std::mutex mutex_;
    std::vector<std::string> asked_;
};

} // namespace pv::test
