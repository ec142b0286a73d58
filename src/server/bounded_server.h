#pragma once
// BoundedServer: an httplib server (plain, or httplib's TLS server) whose connections are
// accepted and read here, so that every transfer is bounded: each connection is admitted under
// TrafficLimits before a thread is spent on it, the request line and headers must arrive within
// a deadline and a size, the body within another, and a stalled reader is dropped. httplib
// parses each request and runs the routes.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/traffic_limits.h"

namespace flagrunner::server {

struct TransferLimits {
    std::chrono::milliseconds header{10'000};  // request line and headers, from the first byte
    std::chrono::milliseconds body{60'000};    // the body, from the end of the headers
    std::chrono::milliseconds idle{5'000};     // between requests on a kept-alive connection
    std::chrono::milliseconds stall{10'000};   // a response's reader taking nothing for this long
    std::size_t headerBytes = 64u << 10;       // request line and headers
    std::size_t bodyBytes = 16u << 20;         // a body as it travels (chunk framing included)
    int requestsPerConnection = 100;
};

// The connection this thread serves is closed once its response is written (a body left unread,
// say).
void closeConnectionAfterResponse();

template <class Base>
class BoundedServer : public Base {
  public:
    // `threads`: connections served at once (TrafficCaps::connections should not exceed it).
    template <class... BaseArgs>
    BoundedServer(TrafficLimits& traffic, TransferLimits limits, int threads,
                  BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...),
          traffic_(traffic),
          limits_(limits),
          threads_(threads) {
        // What the Keep-Alive header tells clients.
        this->set_keep_alive_max_count(static_cast<std::size_t>(limits.requestsPerConnection));
        this->set_keep_alive_timeout(
            std::chrono::duration_cast<std::chrono::seconds>(limits.idle).count());
    }
    ~BoundedServer() override;

    // Set before serve(): whether a connection's peer is a trusted proxy, and how the request's
    // client address is then found.
    std::function<bool(const std::string& peer)> trustedPeer;
    std::function<void(httplib::Request&)> findClient;
    // Told of every response written (httplib's logger, which this server takes for itself).
    httplib::Logger accessLog;

    bool bind(const std::string& host, int port);
    // Accepts and serves until stop(); connections being served finish their request.
    void serve();
    void stop();

  private:
    struct Job {
        int fd;
        std::string peer;
        bool trusted;
    };
    void serveConnection(const Job& job);

    TrafficLimits& traffic_;
    TransferLimits limits_;
    int threads_;
    int listener_ = -1;
    int stopEvent_ = -1;  // readable once stop() is called
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> waiting_;
    std::vector<std::thread> workers_;
};

extern template class BoundedServer<httplib::Server>;
extern template class BoundedServer<httplib::SSLServer>;

}  // namespace flagrunner::server
