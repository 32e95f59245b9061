/*
 * Stores a request's outcome, setting done_ last.
 */
#include "platform/engine/net/WebRequest.h"

namespace pv {

void WebRequest::Succeed(long status, std::string body) {
    status_ = status;
    body_ = std::move(body);
    error_.clear();
    done_ = true;
}

void WebRequest::Fail(std::string error, long status, std::string body) {
    status_ = status;
    body_ = std::move(body);
    // Succeeded() tests for an empty error, so a failure must never store one.
    error_ = error.empty() ? "request failed" : std::move(error);
    done_ = true;
}

} // namespace pv
