/*
 * Runs CurlHttpClient against a local HTTP server and checks what each answer, failure or refusal
 * leaves in the WebRequest. Get and ReadAsset return a shared request at once; engine frames carry
 * it on, and its result is read when IsDone turns true. The fixture sets up the routes and starts
 * the server, then each test calls AddClient once with its own settings to register the file
 * system and the client. Two small behaviours show the timing game code sees: one polls within a
 * frame, the other awaits in a routine.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/CurlHttpClient.h"
#include "tests/platform/engine/net/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using pv::test::LocalHttpServer;
using pv::test::TempFolder;

namespace {

/// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which makes bind pick a free one; getsockname then writes the chosen port
    // back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order. The socket never listened and is closed by now, so
    // a connection to this port is refused.
    return ntohs(address.sin_port);
}

/// Writes a fresh self-signed certificate for 127.0.0.1 and its key, as PEM files.
void WriteSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from now for 3600 seconds, so the dates give no reason to refuse it and the missing
    // trust is what counts.
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    // The name belongs to the certificate, so it is edited in place and not freed separately.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, and the key that is certified also signs: that makes
    // it self-signed.
    X509_set_issuer_name(certificate, name);
    // Signing comes after all the fields are set, because the signature covers them; a later
    // change would make it invalid.
    X509_sign(certificate, key, EVP_sha256());
    FILE* out = std::fopen(certificateFile.c_str(), "w");
    PEM_write_X509(out, certificate);
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "w");
    // No cipher and no passphrase, so the key is written in the clear and the server can load it
    // without a prompt.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    // The certificate holds its own reference to the key, so both have to be released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
}

// Starts a request in its per-frame step and notes whether it was done by the late step.
class SameFrameProbe : public Behaviour {
public:
    void OnFrame() override {
        // Only the first frame starts a request; later frames keep it, so the late step watches
        // the same one throughout.
        if (!request) request = GetEngine().Service<HttpClient>()->Get(url);
    }
    void OnLateFrame() override {
        // Keeps the number of the first frame whose late step found the request done; 0 means not
        // yet. It relies on OnFrame having created the request earlier in the frame.
        if (!doneInLateFrame) doneInLateFrame = request->IsDone() ? GetEngine().GetClock().FrameCount() : 0;
    }
    std::string url;
    std::shared_ptr<WebRequest> request;
    std::uint64_t doneInLateFrame = 0;
};

// Awaits a GET from a routine, as the game's network handler does.
class AwaitingFetcher : public Behaviour {
public:
    // The URL is taken by value because a coroutine keeps its own copy of it; a reference could
    // dangle once the routine is suspended.
    Routine Fetch(std::string url) {
        auto request = GetEngine().Service<HttpClient>()->Get(std::move(url));
        // The routine rests here until the request is done. The shared pointer lives in the
        // coroutine and keeps the request alive meanwhile.
        co_await request;
        result = request->Succeeded() ? request->Text() : "error: " + request->Error();
    }
    std::string result;
};

class CurlHttpClientTest : public ::testing::Test {
protected:
    CurlHttpClientTest() {
        server.Routes().Get("/body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<IDs NativePopupCount=\"2\"/>", "text/xml");
        });
        server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such document", "text/plain");
        });
        server.Routes().Get("/server-error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("the server fell over", "text/plain");
        });
        // The length promises 3000 bytes; the connection closes after 1000.
        server.Routes().Get("/cut-short", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(3000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The second call arrives with offset 1000; returning
                                         // false ends the answer with 2000 bytes still owed.
                                         if (offset > 0) return false;
                                         const std::string part(1000, 'p');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Far longer than the 0.4 s total timeout that the table test sets.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.Routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Its length is announced up front and is over the table test's limit of 4000 bytes.
            res.set_content(std::string(5000, 'z'), "application/octet-stream");
        });
        server.Routes().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Chunked answers announce no length, so the limit can only be noticed while bytes
            // arrive. Of the 20 chunks of 1000 bytes, the fifth goes past 4000.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 20000) return sink.done(), true;
                const std::string chunk(1000, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // A redirect must not turn a web request into a read of a local file.
            res.set_redirect("file:///etc/hostname");
        });
        server.Routes().Get("/huge-header", [](const httplib::Request&, httplib::Response& res) {
            // One header of 204800 bytes, twice what libcurl accepts for a single header.
            res.set_header("X-Padding", std::string(200 * 1024, 'h'));
            res.set_content("after the header", "text/plain");
        });
        // Here the oversized header arrives only after a redirect, and the error has to be
        // explained just as well.
        server.Routes().Get("/to-huge-header",
                            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/huge-header"); });
        server.Routes().Get("/many-headers", [](const httplib::Request&, httplib::Response& res) {
            // Each header is small enough by itself; together they come to about 400 KiB, so it is
            // their total that is refused.
            for (int i = 0; i < 400; ++i) res.set_header("X-Padding-" + std::to_string(i), std::string(1024, 'h'));
            res.set_content("after the headers", "text/plain");
        });
        server.Routes().Get("/to-body",
                            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/body"); });
        // The server starts once its routes are in place, so no request can meet a half-filled
        // table.
        server.Start();
        std::ofstream(assets / "LoadText.txt") << "loading words";
    }

    // Registers the file system first, as the client is built with a reference to it. The client
    // is then exposed as HttpClient, the type by which the behaviours look it up. Requests need
    // this call to have been made.
    CurlHttpClient& AddClient(HttpSettings settings) {
        auto& files = engine.AddService(std::make_unique<FileSystem>(user.Path(), assets.Path()));
        auto& client = engine.AddService(std::make_unique<CurlHttpClient>(engine.GetClock(), files, settings));
        engine.ExposeService<HttpClient>(client);
        return client;
    }

    /// Runs frames (with a little real time between them) until the request is done.
    void RunUntilDone(const WebRequest& request) {
        // Ten seconds of real time bound the wait, so a stuck request can't hang the run. Nothing
        // is reported on running out; callers check IsDone themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame();
            // Gives the server's thread and the transfer real time to move on; frames alone would
            // go by much faster than the network.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    LocalHttpServer server;
    TempFolder user{"http-user"}, assets{"http-assets"};
    // Declared last and so destroyed first: the client it owns is gone before the folders and the
    // server it uses.
    Engine engine;
};

TEST_F(CurlHttpClientTest, AnswersOfTheLocalServer) {
    HttpSettings settings;
    settings.totalTimeoutSeconds = 0.4;
    // Above the 3000 bytes of /cut-short, which must fail for its missing end and not its size,
    // and below the 5000 of /big.
    settings.maxBodyBytes = 4000;
    CurlHttpClient& client = AddClient(settings);
    struct Case {
        std::string url;
        bool ok;
        // The status expected; 0 means that it is not compared.
        long status;
        std::string body;  // expected body on success
        std::string error; // expected part of the error
    };
    const Case cases[] = {
        {server.Url("/body"), true, 200, "<IDs NativePopupCount=\"2\"/>", ""},
        {server.Url("/to-body"), true, 200, "<IDs NativePopupCount=\"2\"/>", ""},
        {server.Url("/missing"), false, 404, "", "HTTP error 404"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/body", false, 0, "", "connect"},
        {server.Url("/server-error"), false, 500, "", "HTTP error 500"},
        {server.Url("/cut-short"), false, 200, "",
         "Transferred a partial file: transfer closed with 2000 bytes remaining"},
        {server.Url("/slow"), false, 0, "", "Timeout"},
        {server.Url("/big"), false, 200, "", "larger than the limit of 4000 bytes"},
        {server.Url("/big-chunked"), false, 200, "", "larger than the limit of 4000 bytes"},
        {server.Url("/to-file"), false, 302, "", "not supported"},
        {server.Url("/huge-header"), false, 0, "", "a response header is longer than the 102400 bytes libcurl accepts"},
        {server.Url("/to-huge-header"), false, 0, "", "a response header is longer than the 102400 bytes"},
        {server.Url("/many-headers"), false, 0, "", "Too large response headers: "},
        {"file:///etc/hostname", false, 0, "", "not an absolute http or https URL"},
        {"ftp://127.0.0.1/x", false, 0, "", "not an absolute http or https URL"},
        {"/body", false, 0, "", "not an absolute http or https URL"},
    };
    // One client serves all rows in turn, so a failed or refused request must not disturb the one
    // after it.
    for (const Case& c : cases) {
        auto request = client.Get(c.url);
        RunUntilDone(*request);
        ASSERT_TRUE(request->IsDone()) << c.url;
        EXPECT_EQ(request->Succeeded(), c.ok) << c.url << ": " << request->Error();
        if (c.ok) {
            EXPECT_EQ(request->Text(), c.body) << c.url;
        }
        if (c.status) {
            EXPECT_EQ(request->Status(), c.status) << c.url;
        }
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.url << ": " << request->Error();
    }
    // Requests that failed, timed out or were refused must also have left the client's running
    // list.
    EXPECT_EQ(client.Running(), 0u);
}

TEST_F(CurlHttpClientTest, ServerWithAnUntrustedCertificateIsRefused) {
    const std::string certificate = (user / "server.pem").string(), key = (user / "server.key").string();
    WriteSelfSignedCertificate(certificate, key);
    // A second server, speaking TLS with the new certificate; the fixture's own server speaks
    // plain HTTP.
    LocalHttpServer tls(certificate, key);
    tls.Routes().Get("/body",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    tls.Start();
    CurlHttpClient& client = AddClient({});
    auto request = client.Get(tls.Url("/body"));
    RunUntilDone(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    // The connection is given up during the handshake, before any answer is read, so the body
    // never shows up in the request.
    EXPECT_EQ(request->Text(), "");
}

TEST_F(CurlHttpClientTest, NeverCompletesInTheFrameThatStartedIt) {
    HttpSettings settings;
    // The flag makes the timing certain: the network part is finished in frame 1, so what holds
    // the result back is the client's rule and not a slow transfer.
    settings.settleEachFrame = true; // the transfer is over within the starting frame's poll
    AddClient(settings);
    auto& probe = engine.CreateObject("probe").Add<SameFrameProbe>();
    probe.url = server.Url("/body");
    engine.RunFrame();
    EXPECT_FALSE(probe.request->IsDone());
    EXPECT_EQ(probe.doneInLateFrame, 0u);
    engine.RunFrame();
    // The request started in frame 1, and frame 2 is the first whose late step sees it done.
    EXPECT_EQ(probe.doneInLateFrame, 2u);
    EXPECT_EQ(probe.request->Text(), "<IDs NativePopupCount=\"2\"/>");
}

TEST_F(CurlHttpClientTest, RoutineAwaitsTheAnswer) {
    HttpSettings settings;
    settings.settleEachFrame = true;
    AddClient(settings);
    auto& fetcher = engine.CreateObject("fetcher").Add<AwaitingFetcher>();
    // Started between two frames: answered in the next one.
    fetcher.StartRoutine(fetcher.Fetch(server.Url("/body")));
    EXPECT_EQ(fetcher.result, "");
    engine.RunFrame();
    EXPECT_EQ(fetcher.result, "<IDs NativePopupCount=\"2\"/>");
    fetcher.StartRoutine(fetcher.Fetch(server.Url("/missing")));
    engine.RunFrame();
    // The server sent a body with its 404, but a failed request gives the routine its error text.
    EXPECT_EQ(fetcher.result, "error: HTTP error 404");
}

TEST_F(CurlHttpClientTest, OfflineDeviceFailsEveryRequestInTheNextFrame) {
    HttpSettings settings;
    settings.offline = true;
    CurlHttpClient& client = AddClient(settings);
    // The server is up and would answer this address, so the failure can come only from the
    // offline setting.
    auto request = client.Get(server.Url("/body"));
    // Even a failure known from the start is held back until the next frame, so callers see one
    // order of events in all cases.
    EXPECT_FALSE(request->IsDone());
    engine.RunFrame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("offline"), std::string::npos);
}

TEST_F(CurlHttpClientTest, AssetReadsOfFileUrlsAndStreamingAssetPaths) {
    CurlHttpClient& client = AddClient({});
    // The length is given because the content holds a NUL: the byte 0x89, the letters PNG, a zero
    // and a one make 6.
    std::ofstream(user / "icon.png", std::ios::binary) << std::string("\x89PNG\0\x01", 6);
    // By its name the link is a shipped file, but it leads into the user's folder, so it has to be
    // refused by its target.
    std::filesystem::create_symlink(user / "icon.png", assets / "link-out.txt");
    struct Case {
        std::string location;
        bool ok;
        std::string body;
    };
    const std::string streaming = engine.Service<FileSystem>()->StreamingAssetsPath();
    const std::string persistent = engine.Service<FileSystem>()->PersistentDataPath();
    const Case cases[] = {
        {"file://" + streaming + "/LoadText.txt", true, "loading words"},
        {streaming + "/LoadText.txt", true, "loading words"}, // as the streaming assets are read on Android
        {"file://" + persistent + "/icon.png", false, ""},    // the user's folder is not a shipped asset
        {"file://" + streaming + "/link-out.txt", false, ""},
        {"file://" + streaming + "/Missing.txt", false, ""},
        {"file://" + streaming + "/../outside.txt", false, ""},
        {"file:///etc/hostname", false, ""},
        {"LoadText.txt", false, ""},
    };
    for (const Case& c : cases) {
        auto request = client.ReadAsset(c.location);
        // File reads keep the same timing as web requests: not done on return, done after a single
        // frame, whether they succeed or fail.
        EXPECT_FALSE(request->IsDone());
        engine.RunFrame();
        ASSERT_TRUE(request->IsDone()) << c.location;
        EXPECT_EQ(request->Succeeded(), c.ok) << c.location << ": " << request->Error();
        EXPECT_EQ(request->Text(), c.body) << c.location;
    }
}

} // namespace
