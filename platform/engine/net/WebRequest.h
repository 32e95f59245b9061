#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace pv {

/// One HTTP GET (or asset read) in flight. Routines `co_await` it; it becomes done at the earliest
/// in the frame after the one that started it. A transport failure, a refused URL, a time limit, a
/// too large body and any status outside 2xx are all error results: `Succeeded()` false and
/// `Error()` saying why. The body received so far stays readable either way.
class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    /// Empty while running and after success.
    const std::string& Error() const { return error_; }
    /// The HTTP status (0 when none was received, or for an asset read).
    long Status() const { return status_; }
    /// The body as text (UTF-8 as sent) and as bytes.
    const std::string& Text() const { return body_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    // Called by the client that runs the request ------------------------------------------------
    void Succeed(long status, std::string body);
    void Fail(std::string error, long status = 0, std::string body = {});

private:
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

} // namespace pv
