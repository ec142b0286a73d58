// The desktop's transport against a hostile server on this machine: whatever comes back (no
// HTTP at all, a redirect, a page that is not the server's, an answer without end, one that
// trickles, a gzip bomb, a list far too long, terminal escapes), the request ends within its
// deadline and its size cap, with a reason, and a queued game leaves the queue only on the
// server's own answer. The deadline here is a fraction of a second.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "leaderboard/score_transport.h"
#include "leaderboard/world_scores.h"

using namespace flagrunner;

namespace {

// The trickling server is waited out for this long; every other answer ends on its own long
// before the roomy deadline, however loaded the machine.
constexpr double kDeadline = 0.3;
constexpr double kRoomyDeadline = 20;

class HostileServer {
  public:
    HostileServer() {
        server_.Post("/accept", [](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_content(R"({"id":1,"initials":"ABC","score":5,"round":1,"rank":1})",
                            "application/json");
        });
        server_.Post("/refuse", [](const httplib::Request&, httplib::Response& res) {
            res.status = 400;
            res.set_content(
                "{\"error\":\"\\u001b]0;owned\\u0007\\u001b[2J" + std::string(10000, 'x') + "\"}",
                "application/json");
        });
        server_.Post("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://127.0.0.1:1/elsewhere", 302);
        });
        server_.Post("/hotel", [](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_content("<html><body>Welcome! Log in to the hotel's wifi</body></html>",
                            "text/html");
        });
        server_.Post("/forbidden", [](const httplib::Request&, httplib::Response& res) {
            res.status = 403;
            res.set_content("<html>Forbidden</html>", "text/html");
        });
        server_.Post("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_chunked_content_provider("application/json",
                                             [](std::size_t, httplib::DataSink& sink) {
                                                 static const std::string block(64 << 10, '[');
                                                 return sink.write(block.data(), block.size());
                                             });
        });
        server_.Post("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_chunked_content_provider(
                "application/json", [this](std::size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) return sink.write("{", 1);
                    std::unique_lock lock(mutex_);
                    release_.wait(lock, [this] { return released_; });  // a byte, then silence
                    return false;
                });
        });
        // Made before any request, so that no answer waits for its making.
        bomb_ = gzipBomb();
        hugeList_ = "[";
        for (int i = 0; i < 40000; ++i)
            hugeList_ += std::string(i ? "," : "") + R"({"initials":"ABC","score":1,"round":1})";
        hugeList_ += "]";
        server_.Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb_, "application/octet-stream");
        });
        server_.Get("/huge-list", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(hugeList_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~HostileServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    // 16 MiB of zeros in about 16 KiB.
    static std::string gzipBomb() {
        httplib::detail::gzip_compressor gzip;
        std::string out;
        const std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 16; ++i)
            gzip.compress(zeros.data(), zeros.size(), i == 15, [&](const char* d, std::size_t n) {
                out.append(d, n);
                return true;
            });
        return out;
    }

    httplib::Server server_;
    std::string bomb_, hugeList_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
};

// A listener that answers every connection with bytes that are not HTTP, then closes it.
class GarbageServer {
  public:
    GarbageServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(fd_, 4);
        socklen_t size = sizeof at;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            const char garbage[] = "\x00\xff\x13\x37 not HTTP at all\r\n\r\n\x1b[2J";
            // A client that has hung up already must not take the test down with SIGPIPE.
            [[maybe_unused]] const auto n = ::send(client, garbage, sizeof garbage, MSG_NOSIGNAL);
            ::close(client);
        });
    }
    ~GarbageServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1, port_ = 0;
    std::thread thread_;
};

HttpReply ask(const std::string& address, bool post, const std::string& path,
              double deadline = kRoomyDeadline) {
    TransportLimits limits;
    limits.deadlineSeconds = deadline;
    auto transport = makeScoreTransport(address, limits);
    std::atomic<bool> done = false;
    HttpReply got;
    auto finished = [&](const HttpReply& r) {
        got = r;
        done = true;
    };
    if (post)
        transport->post(path, "tape", finished);
    else
        transport->get(path, finished);
    while (!done) {
        transport->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker's turn
    }
    return got;
}

TEST(HostileServer, EveryAnswerEndsBoundedAndOnlyTheServersOwnMovesAGame) {
    HostileServer server;
    const struct {
        const char* path;
        bool post;
        int status;         // 0: not reached
        const char* error;  // a part of the reason when not reached
        SubmitVerdict verdict;
    } cases[] = {
        {"/accept", true, 201, "", SubmitVerdict::Sent},
        {"/refuse", true, 400, "", SubmitVerdict::Refused},
        {"/redirect", true, 302, "", SubmitVerdict::Later},
        {"/hotel", true, 201, "", SubmitVerdict::Later},
        {"/forbidden", true, 403, "", SubmitVerdict::Later},
        {"/endless", true, 0, "larger than 16384 bytes", SubmitVerdict::Later},
        {"/trickle", true, 0, "no whole answer within 0.30 s", SubmitVerdict::Later},
        {"/bomb", false, 0, "larger than 1048576 bytes", SubmitVerdict::Later},
        {"/huge-list", false, 0, "larger than 1048576 bytes", SubmitVerdict::Later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const bool trickle = std::string_view(c.path) == "/trickle";
        const HttpReply reply =
            ask(server.address(), c.post, c.path, trickle ? kDeadline : kRoomyDeadline);
        EXPECT_EQ(reply.status, c.status) << reply.error;
        EXPECT_NE(reply.error.find(c.error), std::string::npos) << reply.error;
        if (c.post) {
            EXPECT_EQ(reply.reached() ? judgeSubmitAnswer(reply.status, reply.body)
                                      : SubmitVerdict::Later,
                      c.verdict);
        }
        EXPECT_LE(reply.body.size(), std::size_t{1} << 20);
    }
    // The refusal's reason, as it is logged and kept: short, and no terminal escapes.
    const std::string reason = refusalReason(ask(server.address(), true, "/refuse").body);
    EXPECT_EQ(reason.substr(0, 16), "?]0;owned??[2Jxx");
    EXPECT_EQ(reason.size(), 200u);
}

TEST(HostileServer, BytesThatAreNotHttpOrNoServerAtAllAreNotReached) {
    GarbageServer garbage;
    EXPECT_FALSE(ask(garbage.address(), true, "/api/scores").reached());
    // Nothing listens on port 1 here; an address that slipped past the check is refused too.
    EXPECT_FALSE(ask("http://127.0.0.1:1", false, "/").reached());
    const HttpReply bad = ask("http://127.0.0.1:99999999999", false, "/");
    EXPECT_FALSE(bad.reached());
    EXPECT_NE(bad.error.find("not usable"), std::string::npos) << bad.error;
}

}  // namespace
