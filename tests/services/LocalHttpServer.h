#pragma once
#include <httplib.h>

#include <string>
#include <thread>

namespace pv::test {

/// A real HTTP server on 127.0.0.1 at a free port, running on its own thread for one test.
class LocalHttpServer {
public:
    LocalHttpServer() { port_ = server_.bind_to_any_port("127.0.0.1"); }
    ~LocalHttpServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return server_; }
    /// Starts answering; routes are added before.
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace pv::test
