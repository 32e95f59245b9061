#pragma once
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace pv::test {

/// A real HTTP server on 127.0.0.1 at a free port, running on its own thread for one test; with a
/// certificate and key file it speaks HTTPS.
class LocalHttpServer {
public:
    LocalHttpServer() : server_(std::make_unique<httplib::Server>()) { Bind(); }
    LocalHttpServer(const std::string& certificateFile, const std::string& keyFile)
        : server_(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), scheme_("https") {
        Bind();
    }
    ~LocalHttpServer() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return *server_; }
    /// Starts answering; routes are added before.
    void Start() {
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop that comes before the server runs would be lost and the join would hang.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Bind() { port_ = server_->bind_to_any_port("127.0.0.1"); }

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_ = "http";
    int port_ = 0;
    std::thread thread_;
};

} // namespace pv::test
