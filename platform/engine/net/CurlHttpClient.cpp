/*
 * Runs HTTP requests through a libcurl multi handle without blocking, unless
 * settings_.settleEachFrame makes Poll wait. Get and ReadAsset both return a request whose result,
 * even an immediate refusal, arrives later as an Outcome in outcomes_. Network requests first live
 * as a Transfer in transfers_, where Drive advances them and Finish turns each into an Outcome.
 * Publish then hands outcomes to their requests, but only in a later frame than the one that
 * started them, so Poll has to be called regularly for requests to complete.
 */
#include "platform/engine/net/CurlHttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/files/FileSystem.h"
#include "platform/engine/time/Clock.h"

namespace pv {

namespace {

struct EasyCleanup {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
struct UrlCleanup {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

/// The lower-case scheme of an absolute URL with a host, or nothing.
std::string SchemeOf(const std::string& url) {
    std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* scheme = nullptr;
    char* host = nullptr;
    std::string out;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
        out = scheme;
        std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    // libcurl allocated these strings; curl_free accepts null, so this also covers a failed
    // lookup.
    curl_free(scheme);
    curl_free(host);
    return out;
}

// Never below 1, because libcurl reads 0 as its default or as no limit: 0.25 s gives 250, 0 s
// gives 1.
long Milliseconds(double seconds) { return static_cast<long>(std::max(1.0, seconds * 1000.0)); }

} // namespace

// One running request and the buffers its callbacks fill. libcurl keeps raw pointers to this
// object, so it must stay at one address until its handle is removed; transfers_ therefore holds
// it by unique_ptr.
struct CurlHttpClient::Transfer {
    std::shared_ptr<WebRequest> request;
    std::unique_ptr<CURL, EasyCleanup> easy;
    std::uint64_t startFrame = 0;
    std::size_t maxBody = 0;
    std::string body;
    bool tooLarge = false;
    bool headersEnded = false; // of the latest response (a redirect starts another)
    char errorText[CURL_ERROR_SIZE] = {};

    // Called with one whole header line at a time; the blank line ends a header block. Returning
    // any other count would make libcurl abort the transfer.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/"))
            t->headersEnded = false;
        else if (line == "\r\n" || line == "\n")
            t->headersEnded = true;
        return size * count;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Counts bytes actually received, so the limit also holds when the server announces no
        // size. With a limit of 10 and 8 bytes stored, 4 more are refused and the 8 remain.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(const Clock& clock, const FileSystem& files, HttpSettings settings)
    : clock_(clock), files_(files), settings_(settings) {
    curl_global_init(CURL_GLOBAL_DEFAULT); // counted; paired with the cleanup below
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Each easy handle leaves the multi handle before it is freed, and all are freed before the
    // multi handle itself, the order libcurl asks for. Requests still open are failed so that
    // their holders do not wait forever.
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(Multi(multi_), transfer->easy.get());
        if (!transfer->request->IsDone()) transfer->request->Fail("the HTTP client shut down");
    }
    transfers_.clear();
    for (Outcome& outcome : outcomes_)
        if (!outcome.request->IsDone()) outcome.request->Fail("the HTTP client shut down");
    curl_multi_cleanup(Multi(multi_));
    curl_global_cleanup();
}

std::shared_ptr<WebRequest> CurlHttpClient::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    const std::string scheme = SchemeOf(request->Url());
    // The URL is checked before the offline setting, so a malformed one gets the same message
    // either way.
    if (scheme != "http" && scheme != "https")
        Answer(request, false, 0, {}, fmt::format("not an absolute http or https URL: '{}'", request->Url()));
    else if (settings_.offline)
        Answer(request, false, 0, {}, "offline: the device has no network connection");
    else
        Start(request);
    return request;
}

std::shared_ptr<WebRequest> CurlHttpClient::ReadAsset(std::string location) {
    auto request = std::make_shared<WebRequest>(location);
    std::string_view path = location;
    if (path.starts_with("file://")) path.remove_prefix(7);
    std::string error;
    if (!path.starts_with("/")) {
        Answer(request, false, 0, {}, fmt::format("not a file URL or an absolute path: '{}'", location));
    } else if (std::optional<std::string> data = files_.TryReadStreamingAsset(path, &error)) {
        Answer(request, true, 0, std::move(*data), {});
    } else {
        Answer(request, false, 0, {}, std::move(error));
    }
    return request;
}

void CurlHttpClient::Answer(const std::shared_ptr<WebRequest>& request, bool ok, long status, std::string body,
                            std::string error) {
    outcomes_.push_back({request, clock_.FrameCount(), ok, status, std::move(body), std::move(error)});
}

void CurlHttpClient::Start(const std::shared_ptr<WebRequest>& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy.reset(curl_easy_init());
    transfer->startFrame = clock_.FrameCount();
    transfer->maxBody = settings_.maxBodyBytes;
    CURL* easy = transfer->easy.get();
    // On this and the later failure the local unique_ptr frees the transfer, and the request still
    // gets an answer through outcomes_.
    if (!easy || !multi_) {
        Answer(request, false, 0, {}, "the HTTP client could not start a transfer");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Addresses come from documents and servers: the web and nothing else, even after redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings_.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(settings_.totalTimeoutSeconds));
    // Stops early when the server announces too large a body; OnBody counts what really arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "pvgame");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets Drive find the Transfer again from the bare easy handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        Answer(request, false, 0, {}, "the HTTP client could not start a transfer");
        return;
    }
    transfers_.push_back(std::move(transfer));
}

void CurlHttpClient::Poll() {
    const std::uint64_t frame = clock_.FrameCount();
    Drive();
    // With this setting Poll blocks until every transfer has finished, waiting at most 50 ms
    // between rounds; the total timeout bounds each transfer.
    while (settings_.settleEachFrame && !transfers_.empty()) {
        curl_multi_poll(Multi(multi_), nullptr, 0, 50, nullptr);
        Drive();
    }
    Publish(frame);
}

void CurlHttpClient::Drive() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Read before the handle is removed, since the message is no longer valid after that.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(Multi(multi_), message->easy_handle);
        Finish(*transfer, result);
        // Finish still uses the transfer, so it is destroyed only here.
        std::erase_if(transfers_, [&](const auto& t) { return t.get() == transfer; });
    }
}

void CurlHttpClient::Finish(Transfer& transfer, int result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // Status and body are kept for failures too, so Publish can pass the page sent with a 404 on
    // to Fail.
    Outcome outcome{transfer.request, transfer.startFrame, false, status, std::move(transfer.body), {}};
    // Tested first, because OnBody stopping the transfer also shows up as a write error, which
    // would hide the real reason.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        outcome.error = TooLarge();
    else if (result == CURLE_OUT_OF_MEMORY && !transfer.headersEnded)
        // libcurl refuses a header line over its limit with "Out of memory" and no more words.
        outcome.error =
            fmt::format("a response header is longer than the {} bytes libcurl accepts", CURL_MAX_HTTP_HEADER);
    else if (result != CURLE_OK)
        outcome.error = transfer.errorText[0] ? fmt::format("{}: {}", curl_easy_strerror(static_cast<CURLcode>(result)),
                                                            transfer.errorText)
                                              : curl_easy_strerror(static_cast<CURLcode>(result));
    else if (status < 200 || status > 299)
        outcome.error = fmt::format("HTTP error {}", status);
    else
        outcome.ok = true;
    outcomes_.push_back(std::move(outcome));
}

std::string CurlHttpClient::TooLarge() const {
    return fmt::format("the response is larger than the limit of {} bytes", settings_.maxBodyBytes);
}

void CurlHttpClient::Publish(std::uint64_t frame) {
    // Answers of this frame's own requests wait: nothing completes in the frame that started it.
    std::erase_if(outcomes_, [&](Outcome& o) {
        // A request started in frame 7 stays queued in frame 7 and is answered by a Poll in frame
        // 8 or later.
        if (o.startFrame >= frame) return false;
        if (o.ok)
            o.request->Succeed(o.status, std::move(o.body));
        else
            o.request->Fail(std::move(o.error), o.status, std::move(o.body));
        return true;
    });
}

} // namespace pv
