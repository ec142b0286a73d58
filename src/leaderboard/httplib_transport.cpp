// The desktop's way to the leaderboard's server: cpp-httplib on one worker thread, so that a slow
// or absent server never holds a frame. Requests go out one at a time, in the order made.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "leaderboard/score_transport.h"

namespace flagrunner {

namespace {

constexpr int kConnectSeconds = 3;
constexpr int kAnswerSeconds = 10;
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

// mutex_ guards queue_, finished_ and stopping_, which both threads touch. The worker only moves
// the callbacks along; they run in poll(), on the thread that calls it.
class HttplibTransport : public ScoreTransport {
  public:
    explicit HttplibTransport(const std::string& baseUrl) : client_(baseUrl) {
        client_.set_connection_timeout(kConnectSeconds);
        client_.set_read_timeout(kAnswerSeconds);
        client_.set_write_timeout(kAnswerSeconds);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        // An https server's certificate is checked against the system's authorities.
        client_.set_ca_cert_path(kSystemAuthorities, kSystemAuthorityFolder);
        client_.enable_server_certificate_verification(true);
#endif
        valid_ = client_.is_valid();
        // Started last, since the worker reads client_ and valid_ without the lock and must find
        // them finished.
        worker_ = std::thread([this] { work(); });
    }

    ~HttplibTransport() override {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, or the worker could test the condition, miss the notification
            // and sleep on while join() waits. Jobs still queued or unpolled are dropped without a
            // callback.
            stopping_ = true;
        }
        wake_.notify_all();
        client_.stop();  // a request under way ends now rather than at its timeout
        worker_.join();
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
        wake_.notify_one();
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                // The condition is tested before sleeping too, so a job added before the worker
                // got here is not missed, and a spurious wake does no harm.
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Sent without the lock: a request may take seconds, and add() and poll() must not
            // wait for it.
            job.reply = send(job);
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(job));
        }
    }

    HttpReply send(const Job& job) {
        HttpReply reply;
        if (!valid_) {
            reply.error = "the server's address is not a valid http:// or https:// address";
            return reply;
        }
        const httplib::Result result =
            job.post ? client_.Post(job.path, job.body, "application/octet-stream")
                     : client_.Get(job.path);
        // An empty result means no answer came, as with a failed connection or a timeout. A 404 or
        // 500 is an answer and goes on with its status and body.
        if (!result) {
            reply.error = httplib::to_string(result.error());
            return reply;
        }
        reply.status = result->status;
        reply.body = result->body;
        return reply;
    }

    httplib::Client client_;
    bool valid_ = false;
    int pending_ = 0;  // the game's thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_, finished_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<ScoreTransport> makeScoreTransport(const std::string& baseUrl) {
    return std::make_unique<HttplibTransport>(baseUrl);
}

}  // namespace flagrunner
