#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/net/HttpClient.h"

namespace pv {

class Clock;
class FileSystem;

/// A scripted answer of the recording client.
struct ScriptedResponse {
    long status = 200;
    std::string body;
    std::string error;       ///< a transport failure instead of an answer
    double delaySeconds = 0; ///< unscaled seconds before the answer (at least the next frame)
};

/// An HTTP client for tests: no network. It records every URL asked for and answers from a table
/// (status outside 2xx and transport errors as error results); an unknown URL fails as a refused
/// connection would. Answers arrive in a later frame, as the real client's do. Asset reads go to
/// the file system when one is given.
class RecordingHttpClient : public EngineService, public HttpClient {
public:
    explicit RecordingHttpClient(const Clock& clock, const FileSystem* files = nullptr)
        : clock_(clock), files_(files) {}

    void Respond(std::string url, ScriptedResponse response) { responses_[std::move(url)] = std::move(response); }
    std::shared_ptr<WebRequest> Get(std::string url) override;
    std::shared_ptr<WebRequest> ReadAsset(std::string location) override;
    /// Every URL and asset location asked for, oldest first.
    const std::vector<std::string>& Requests() const { return requests_; }

    void OnAfterFrameSteps() override;

private:
    struct Pending {
        std::shared_ptr<WebRequest> request;
        ScriptedResponse response;
        std::uint64_t startFrame;
        double due;
    };

    const Clock& clock_;
    const FileSystem* files_;
    std::map<std::string, ScriptedResponse> responses_;
    std::vector<std::string> requests_;
    std::vector<Pending> pending_;
};

} // namespace pv
