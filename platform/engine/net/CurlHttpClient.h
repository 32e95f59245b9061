#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/net/HttpSettings.h"

namespace pv {

class Clock;
class FileSystem;

/// The embedded HTTP client: libcurl's multi interface, driven once per frame on the main thread
/// (after the per-frame steps), with no threads of its own. A request is never answered in the
/// frame that started it: results wait for the next frame's poll. The file system and clock must
/// outlive the client (they are services of the same engine).
class CurlHttpClient : public EngineService, public HttpClient {
public:
    CurlHttpClient(const Clock& clock, const FileSystem& files, HttpSettings settings);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string url) override;
    std::shared_ptr<WebRequest> ReadAsset(std::string location) override;

    void OnAfterFrameSteps() override { Poll(); }
    /// Transfers still on the network.
    std::size_t Running() const { return transfers_.size(); }
    const HttpSettings& Settings() const { return settings_; }
    void SetOffline(bool offline) { settings_.offline = offline; }

private:
    struct Transfer;
    struct Outcome {
        std::shared_ptr<WebRequest> request;
        std::uint64_t startFrame;
        bool ok;
        long status;
        std::string body;
        std::string error;
    };

    void Start(const std::shared_ptr<WebRequest>& request);
    void Poll();
    void Drive();
    void Finish(Transfer& transfer, int result);
    void Publish(std::uint64_t frame);
    void Answer(const std::shared_ptr<WebRequest>& request, bool ok, long status, std::string body, std::string error);
    std::string TooLarge() const;

    const Clock& clock_;
    const FileSystem& files_;
    HttpSettings settings_;
    void* multi_ = nullptr; ///< CURLM*; libcurl's types stay out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<Outcome> outcomes_;
};

} // namespace pv
