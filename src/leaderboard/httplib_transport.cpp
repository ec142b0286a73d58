// The desktop's way to the leaderboard's server, built as a module of its own that the game
// loads when a server is set (http_module.cpp): cpp-httplib on one worker thread, so that a slow
// or absent server never holds a frame. Requests go out one at a time, in the order made. What
// the server sends is bounded as it arrives: its size by the limits' caps (the library hands the
// body over decompressed, piece by piece), its time by a deadline a watchdog enforces by closing
// the connection, so that a server trickling a byte at a time cannot hold the queue.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "leaderboard/score_transport.h"
#include "leaderboard/server_address.h"

namespace flagrunner {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectSeconds = 3;
constexpr int kQuietSeconds = 10;  // with nothing arriving; the deadline bounds the whole
constexpr const char* kSystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* kSystemAuthorityFolder = "/etc/ssl/certs";

// One request on its whole way: queue_, the worker, then finished_ with its reply filled in, so
// the callback stays with its answer.
struct Job {
    bool post = false;
    std::string path, body;
    ScoreTransport::Done done;
    HttpReply reply;
};

class HttplibTransport : public ScoreTransport {
  public:
    HttplibTransport(const std::string& baseUrl, const TransportLimits& limits) : limits_(limits) {
        std::string why;
        const auto address = parseServerAddress(baseUrl, why);
        if (!address) {
            invalid_ = "the server's address is not usable (" + why + ")";
        } else {
            try {
                client_ = std::make_unique<httplib::Client>(address->text());
                client_->set_connection_timeout(kConnectSeconds);
                client_->set_read_timeout(kQuietSeconds);
                client_->set_write_timeout(kQuietSeconds);
                client_->set_follow_location(false);  // a redirect is an answer like any other
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
                // An https server's certificate is checked against the system's authorities.
                client_->set_ca_cert_path(kSystemAuthorities, kSystemAuthorityFolder);
                client_->enable_server_certificate_verification(true);
#endif
                if (!client_->is_valid()) invalid_ = "the server's address is not usable";
            } catch (const std::exception& e) {
                invalid_ = std::string("the server's address is not usable (") + e.what() + ")";
            }
            if (!invalid_.empty()) client_.reset();
        }
        worker_ = std::thread([this] { work(); });
        watchdog_ = std::thread([this] { watch(); });
    }

    ~HttplibTransport() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        stopClient();  // a request under way ends now rather than at its deadline
        worker_.join();
        watchdog_.join();
    }

    void get(const std::string& path, Done done) override {
        add({false, path, {}, done, {}});
    }
    void post(const std::string& path, std::string body, Done done) override {
        add({true, path, std::move(body), done, {}});
    }

    void poll() override {
        std::deque<Job> finished;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short and lets callbacks run without it, so one may call
            // get() or post(), which lock the same mutex.
            finished.swap(finished_);
        }
        for (Job& job : finished) {
            // Lowered before the callback, which therefore no longer counts its own request in
            // pending().
            --pending_;
            if (job.done) job.done(job.reply);
        }
    }

    int pending() const override {
        return pending_;
    }

  private:
    void add(Job job) {
        ++pending_;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    void stopClient() {
        try {
            if (client_) client_->stop();
        } catch (...) {
        }
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                deadline_ =
                    Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(limits_.deadlineSeconds));
                inFlight_ = true;
                timedOut_ = false;
            }
            wake_.notify_all();  // the watchdog starts counting
            job.reply = send(job);
            std::lock_guard lock(mutex_);
            inFlight_ = false;
            if (timedOut_) job.reply = notReached(deadlineText());
            finished_.push_back(std::move(job));
        }
    }

    // Closes the connection of a request past its deadline; the library then returns at once.
    void watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_) return;
            if (!inFlight_) {
                wake_.wait(lock, [this] { return stopping_ || inFlight_; });
                continue;
            }
            if (Clock::now() < deadline_) {
                wake_.wait_until(lock, deadline_);
                continue;
            }
            timedOut_ = true;
            inFlight_ = false;
            lock.unlock();
            stopClient();
            lock.lock();
        }
    }

    static HttpReply notReached(std::string why) {
        HttpReply reply;
        reply.error = std::move(why);
        return reply;
    }

    std::string deadlineText() const {
        return "no whole answer within " + std::to_string(limits_.deadlineSeconds).substr(0, 4) +
               " s";
    }

    HttpReply send(const Job& job) {
        if (!client_) return notReached(invalid_);
        const std::size_t cap = job.post ? limits_.answerBytes : limits_.listBytes;
        std::string body;
        bool tooLarge = false;
        httplib::Request request;
        request.method = job.post ? "POST" : "GET";
        request.path = job.path;
        if (job.post) {
            request.body = job.body;
            request.set_header("Content-Type", "application/octet-stream");
        }
        request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t,
                                       std::uint64_t) {
            if (body.size() + size > cap) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            return true;
        };
        try {
            const httplib::Result result = client_->send(request);
            if (tooLarge)
                return notReached("the answer was larger than " + std::to_string(cap) + " bytes");
            if (!result) return notReached(httplib::to_string(result.error()));
            HttpReply reply;
            reply.status = result->status;
            reply.body = std::move(body);
            if (reply.status <= 0) return notReached("no status in the answer");
            return reply;
        } catch (const std::exception& e) {
            return notReached(std::string("the request failed (") + e.what() + ")");
        } catch (...) {
            return notReached("the request failed");
        }
    }

    TransportLimits limits_;
    std::unique_ptr<httplib::Client> client_;
    std::string invalid_;
    int pending_ = 0;  // the game's thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_, finished_;
    bool stopping_ = false, inFlight_ = false, timedOut_ = false;
    Clock::time_point deadline_{};
    std::thread worker_, watchdog_;
};

}  // namespace

}  // namespace flagrunner

// The module's one entry point (see http_module.h): the game asks for it by this name.
extern "C" __attribute__((visibility("default"))) flagrunner::ScoreTransport*
flagrunner_http_transport(const std::string& baseUrl, const flagrunner::TransportLimits& limits) {
    // The HTTP library writes to its sockets without MSG_NOSIGNAL: a server that hangs up while
    // a game is being sent would end the whole game with SIGPIPE. Its error return is enough.
    std::signal(SIGPIPE, SIG_IGN);
    return new flagrunner::HttplibTransport(baseUrl, limits);
}
