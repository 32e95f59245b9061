#pragma once
#include <memory>
#include <string>

#include "platform/engine/net/WebRequest.h"

namespace pv {

/// HTTP GET for the game, found with `engine.Service<HttpClient>()`. Requests are answered in a
/// later frame; await the returned request from a routine or test `IsDone()` each frame.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// A GET of an absolute URL that came from a document or a server: only http and https (also
    /// after redirects), with the TLS peer and host checked. Anything else is an error result.
    virtual std::shared_ptr<WebRequest> Get(std::string url) = 0;
    /// The engine's own read of a shipped or cached file: a "file:///" URL, or a plain path as the
    /// streaming-assets folder is read on Android. Only files of the streaming-assets folder are
    /// read (links resolved); any other file is an error result that says so.
    virtual std::shared_ptr<WebRequest> ReadAsset(std::string location) = 0;
};

} // namespace pv
