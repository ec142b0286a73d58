// The browser's way to the leaderboard's server: emscripten's fetch. The browser build has no
// threads; the answers arrive on the main thread between frames, wait in an inbox and are handed
// to their callbacks by poll(), as on the desktop.
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "leaderboard/score_transport.h"

namespace flagrunner {

namespace {

struct Finished {
    ScoreTransport::Done done;
    HttpReply reply;
};

// Outlives the transport while requests are under way: an answer that comes after the
// transport has gone is dropped here.
struct Inbox {
    bool open = true;
    std::deque<Finished> finished;
};

struct Request {
    std::shared_ptr<Inbox> inbox;
    ScoreTransport::Done done;
    std::string url, body;  // kept until the answer, as the fetch reads them by address
    std::size_t maxBytes = 0;
};

const char* const kPostHeaders[] = {"Content-Type", "application/octet-stream", nullptr};

HttpReply replyOf(const emscripten_fetch_t& fetch, std::size_t maxBytes) {
    HttpReply reply;
    if (fetch.numBytes > maxBytes) {
        reply.error = "the answer was larger than " + std::to_string(maxBytes) + " bytes";
        return reply;
    }
    reply.status = fetch.status;  // 0 when offline, refused or timed out
    if (fetch.data && fetch.numBytes > 0)
        reply.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
    if (!reply.reached())
        reply.error = "network error" + (fetch.url ? std::string(" (") + fetch.url + ")" : "");
    return reply;
}

void finish(emscripten_fetch_t* fetch) {
    auto* request = static_cast<Request*>(fetch->userData);
    if (request->inbox->open)
        request->inbox->finished.push_back(
            {std::move(request->done), replyOf(*fetch, request->maxBytes)});
    emscripten_fetch_close(fetch);
    delete request;
}

class FetchTransport : public ScoreTransport {
  public:
    FetchTransport(std::string baseUrl, const TransportLimits& limits)
        : baseUrl_(std::move(baseUrl)), limits_(limits) {}

    ~FetchTransport() override { inbox_->open = false; }

    void get(const std::string& path, Done done) override {
        start("GET", path, {}, std::move(done));
    }
    void post(const std::string& path, std::string body, Done done) override {
        start("POST", path, std::move(body), std::move(done));
    }

    void poll() override {
        std::deque<Finished> finished;
        finished.swap(inbox_->finished);
        for (Finished& f : finished) {
            --pending_;
            if (f.done) f.done(f.reply);
        }
    }

    int pending() const override { return pending_; }

  private:
    // With no address of its own the page's origin is meant, and the path is taken relative to
    // the page, so that a site served from a folder reaches the API beside it.
    std::string urlOf(const std::string& path) const {
        if (!baseUrl_.empty()) return baseUrl_ + path;
        return path.empty() || path[0] != '/' ? path : path.substr(1);
    }

    void start(const char* method, const std::string& path, std::string body, Done done) {
        ++pending_;
        const bool get = std::strcmp(method, "GET") == 0;
        auto* request = new Request{inbox_, std::move(done), urlOf(path), std::move(body),
                                    get ? limits_.listBytes : limits_.answerBytes};
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, method);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned>(limits_.deadlineSeconds * 1000);
        attr.userData = request;
        attr.onsuccess = finish;
        attr.onerror = finish;  // a 4xx or 5xx arrives here too, with its body
        if (std::strcmp(method, "POST") == 0) {
            attr.requestHeaders = kPostHeaders;
            attr.requestData = request->body.data();
            attr.requestDataSize = request->body.size();
        }
        emscripten_fetch(&attr, request->url.c_str());
    }

    std::string baseUrl_;
    TransportLimits limits_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    int pending_ = 0;
};

}  // namespace

std::unique_ptr<ScoreTransport> makeScoreTransport(const std::string& baseUrl,
                                                   const TransportLimits& limits) {
    return std::make_unique<FetchTransport>(baseUrl, limits);
}

}  // namespace flagrunner
