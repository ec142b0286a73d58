#pragma once
// ScoreTransport: how the game reaches the world leaderboard's server, in the background. A
// request never blocks the frame: its answer is handed to its callback by poll(), which the game
// calls once a frame on its own thread. The desktop build talks HTTP from a worker thread
// (httplib_transport.cpp); the browser build uses the browser's fetch (fetch_transport.cpp).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace flagrunner {

struct HttpReply {
    int status = 0;     // 0: the server was not reached (offline, refused, timed out)
    std::string body;   // the answer's body, when reached
    std::string error;  // why not reached, for the log
    bool reached() const { return status != 0; }
};

class ScoreTransport {
  public:
    using Done = std::function<void(const HttpReply&)>;
    virtual ~ScoreTransport() = default;

    // `path` starts with '/' and may carry a query ("/api/scores?limit=100").
    virtual void get(const std::string& path, Done done) = 0;
    virtual void post(const std::string& path, std::string body, Done done) = 0;
    // Calls the callbacks of the requests that have finished since the last call.
    virtual void poll() = 0;
    // Requests started and not yet handed to their callbacks.
    virtual int pending() const = 0;
};

// What a transport accepts from a server: an answer larger than its cap (counted after any
// decompression) or not whole by the deadline is no answer (not reached, with the reason).
struct TransportLimits {
    std::size_t listBytes = 1 << 20;     // the answer to a GET (the list of scores)
    std::size_t answerBytes = 16 << 10;  // the answer to anything else
    double deadlineSeconds = 15;         // from a request's start to the answer's last byte
};

// The platform's transport to the server at `baseUrl` ("http://host:port", as
// parseServerAddress gives it; in the browser an empty address means the page's own origin).
std::unique_ptr<ScoreTransport> makeScoreTransport(const std::string& baseUrl,
                                                   const TransportLimits& limits = {});

}  // namespace flagrunner
