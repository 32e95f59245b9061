/*
 * Answers GETs from a scripted table and asset reads from the file system. Both calls settle the
 * outcome at once but only queue it beside an unfinished request; OnAfterFrameSteps later moves it
 * into that request. The scripted response is copied when asked for, so scripting the URL again
 * does not change a pending request.
 */
#include "platform/engine/net/RecordingHttpClient.h"

#include <algorithm>

#include "platform/engine/files/FileSystem.h"
#include "platform/engine/time/Clock.h"

namespace pv {

std::shared_ptr<WebRequest> RecordingHttpClient::Get(std::string url) {
    requests_.push_back(url);
    auto request = std::make_shared<WebRequest>(url);
    auto it = responses_.find(url);
    ScriptedResponse response;
    if (it != responses_.end()) {
        response = it->second;
    } else {
        response.status = 0;
        response.error = "Couldn't connect to server: nothing answers " + url;
    }
    const double due = clock_.UnscaledTime() + response.delaySeconds;
    pending_.push_back({request, std::move(response), clock_.FrameCount(), due});
    return request;
}

std::shared_ptr<WebRequest> RecordingHttpClient::ReadAsset(std::string location) {
    requests_.push_back(location);
    auto request = std::make_shared<WebRequest>(location);
    std::string_view path = location;
    if (path.starts_with("file://")) path.remove_prefix(7);
    ScriptedResponse response;
    response.status = 0;
    std::string error = "no file system to read from";
    if (files_) {
        if (auto data = files_->TryReadStreamingAsset(path, &error))
            response.body = std::move(*data);
        else
            response.error = error;
    } else {
        response.error = error;
    }
    pending_.push_back({request, std::move(response), clock_.FrameCount(), clock_.UnscaledTime()});
    return request;
}

void RecordingHttpClient::OnAfterFrameSteps() {
    const std::uint64_t frame = clock_.FrameCount();
    const double now = clock_.UnscaledTime();
    std::erase_if(pending_, [&](Pending& p) {
        // Both gates must open: a request of frame 5 with no delay is skipped in frame 5 and
        // answered in frame 6. The 1e-9 keeps rounding in the summed due time from costing an
        // extra frame.
        if (p.startFrame >= frame || now + 1e-9 < p.due) return false;
        const ScriptedResponse& r = p.response;
        if (!r.error.empty())
            p.request->Fail(r.error, r.status, r.body);
        else if (r.status == 0 || (r.status >= 200 && r.status <= 299)) // 0: a file has no status
            p.request->Succeed(r.status, r.body);
        else
            p.request->Fail("HTTP error " + std::to_string(r.status), r.status, r.body);
        return true;
    });
}

} // namespace pv
