/*
 * Serves the leaderboard over HTTP, with handlers that check the rate limit and parameters first
 * and then ask the store. A submitted replay takes the longest path: it is prechecked, queued in
 * the store and verified by the pool while its request stays open, and the resulting score is read
 * back for the answer. Handlers can run on several request threads at once, so the number of
 * waiting submitters is an atomic counter shared between them. Failures leave as a JSON object
 * with an "error" text, including those raised by the HTTP library itself.
 */
#include "server/api.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "replay/build_id.h"
#include "server/leaderboard_page.h"
#include "server/replay_check.h"
#include "server/store.h"
#include "server/store_states.h"
#include "server/verify_pool.h"

namespace flagrunner::server {

namespace {

using nlohmann::json;

constexpr std::size_t kReplayHeaderBytes = 4096;  // all but the frames, with room to spare
constexpr int kDefaultLimit = 10, kMaxLimit = 100;
constexpr auto kQueueWait = std::chrono::seconds(60);
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kThursdayToMonday = 3;  // 1970-01-01 was a Thursday

void send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) {
    send(res, status, json{{"error", why}});
}

json listed(const ScoreRow& row) {
    return {{"id", row.id},
            {"initials", row.initials},
            {"score", row.score},
            {"round", row.round},
            {"at", isoTime(row.at)}};
}

// Accepts text only if the whole of it is a number that fits T. "12x" fails because parsing stops
// before the end, " 12" and "+12" because from_chars skips neither blanks nor a plus sign, and an
// overflowing value through ec. On failure out keeps its old value.
template <class T>
bool wholeNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool parseId(const std::string& text, std::int64_t& id) {
    return wholeNumber(text, id) && id > 0;
}

}  // namespace

// With a limit of 1000 frames this gives 4096 + 1000 x 12 = 16096 bytes. The cast comes before the
// multiplication, so the product is computed in size_t and not in int.
std::size_t maxReplayBytes(const VerifyLimits& limits) {
    // Two control words a frame, and a clock reading for at most every frame.
    return kReplayHeaderBytes + static_cast<std::size_t>(limits.maxFrames) * (4 + 8);
}

bool validInitials(const std::string& text) {
    if (text.size() != 3) return false;
    for (char ch : text)
        if (ch < 'A' || ch > 'Z') return false;
    return true;
}

bool periodStart(const std::string& period, std::int64_t now, std::int64_t& since) {
    const std::int64_t day = now / kSecondsPerDay;
    // A missing query parameter reads as empty text, so leaving out the period means all time.
    if (period == "all" || period.empty()) {
        since = 0;
    } else if (period == "day") {
        since = day * kSecondsPerDay;
    } else if (period == "week") {
        // Steps back to Monday by the number of days since then. Day 10 is Sunday, 11 January
        // 1970: (10 + 3) % 7 = 6, so the week began on day 4, Monday the 5th, and since becomes
        // 345600.
        since = (day - (day + kThursdayToMonday) % 7) * kSecondsPerDay;
    } else {
        return false;
    }
    return true;
}

std::string isoTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The reentrant form fills a local tm, where gmtime would share one static buffer between
    // request threads.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// The limiters read their rates from c_, not from the moved-from parameter, so c_ must stay
// declared before them in the class.
Api::Api(ApiContext context)
    : c_(std::move(context)),
      submits_(c_.options.submitsPerMinute, c_.options.submitBurst),
      reads_(c_.options.readsPerMinute, c_.options.readBurst) {}

// The handlers capture this, so the Api object must outlive the server's use of them. The payload
// limit applies to the whole server, not just to submissions.
void Api::install(httplib::Server& server) {
    server.set_payload_max_length(maxReplayBytes(c_.options.limits));

    server.Post("/api/scores", [this](const httplib::Request& req, httplib::Response& res) {
        if (!submits_.allow(req.remote_addr))
            return refuse(res, 429, "too many submissions from this address; try again later");
        const std::string initials = req.get_param_value("initials");
        if (!validInitials(initials)) return refuse(res, 400, "initials must be three letters A-Z");
        if (req.body.empty()) return refuse(res, 400, "the request body holds no replay");
        // This runs before a waiting place is taken or the store is touched, so a bad replay costs
        // little. Unreadable data gets 400; a readable replay that is refused gets 422.
        const CheckResult pre = precheckReplay(req.body, c_.options.limits.maxFrames);
        if (!pre.accepted) return refuse(res, pre.malformed ? 400 : 422, pre.error);

        // Each waiting submitter holds a request thread; past the cap, reads would queue.
        struct Hold {
            std::atomic<int>& count;
            ~Hold() { --count; }
        } hold{waiting_};
        // The guard exists before the increment, so every way out of the handler, this refusal and
        // exceptions included, gives the place back. With maxWaiting at 4, a fifth submitter
        // raises the count to 5, is refused and lowers it to 4 again.
        if (++waiting_ > c_.maxWaiting)
            return refuse(res, 503, "the server is too busy to verify replays; try again later");
        Submission submission{0, initials, req.body, pre.gameHash, 0};
        // Catches a known replay before it takes a place in the queue. A duplicate can still turn
        // up later, through the Duplicate outcome below.
        if (c_.store.hasReplay(submission.replayHash)) return refuse(res, 409, kDuplicateError);
        const std::int64_t id = c_.store.enqueue(submission, c_.now());
        // The submission must be in the store before the pool is woken to look for work.
        c_.pool.wake();
        std::optional<Outcome> outcome = c_.pool.await(id, kQueueWait);
        // Taken back if nobody started on it; once started, its verification is bounded.
        if (!outcome && c_.store.cancelIfQueued(id))
            return refuse(res, 503, "the server is too busy to verify replays; try again later");
        // Reached when the cancel failed, so the submission was no longer queued. The second wait
        // is three times the CPU limit and at least three seconds: a limit of 10 gives 30000 ms,
        // one of 0.5 gives 3000 ms.
        if (!outcome)
            outcome = c_.pool.await(id, std::chrono::milliseconds(static_cast<std::int64_t>(
                                            3000 * std::max(1.0, c_.options.limits.cpuSeconds))));
        if (!outcome) return refuse(res, 500, "the verification did not finish");
        switch (outcome->state) {
            case Outcome::State::Accepted:
                break;
            case Outcome::State::Refused:
                return refuse(res, 422, outcome->error);
            case Outcome::State::Duplicate:
                return refuse(res, 409, outcome->error);
            default:
                // The detail goes to the server's log under the submission's id, while the client
                // gets only a general message.
                std::fprintf(stderr, "flagrunner-server: submission %lld: %s\n",
                             static_cast<long long>(id), outcome->error.c_str());
                return refuse(res, 500, "the server could not verify this replay");
        }
        const std::optional<ScoreRow> row = c_.store.score(outcome->scoreId);
        if (!row) return refuse(res, 500, "the verified score is missing");
        // The 0 passed to rankOf as the start of the period makes this the all-time rank.
        send(res, 201,
             {{"id", row->id},
              {"initials", row->initials},
              {"score", row->score},
              {"round", row->round},
              {"rank", c_.store.rankOf(*row, 0)}});
    });

    server.Get("/api/scores", [this](const httplib::Request& req, httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        std::int64_t since = 0;
        if (!periodStart(req.get_param_value("period"), c_.now(), since))
            return refuse(res, 400, "period must be all, day or week");
        int limit = kDefaultLimit;
        if (req.has_param("limit")) {
            // An out-of-range limit is refused, not clamped: 0, 101 and "5x" give 400, and only an
            // absent parameter leaves the default of 10.
            if (!wholeNumber(req.get_param_value("limit"), limit) || limit < 1 || limit > kMaxLimit)
                return refuse(res, 400, "limit must be a number from 1 to 100");
        }
        json rows = json::array();
        for (const ScoreRow& row : c_.store.top(since, limit)) rows.push_back(listed(row));
        send(res, 200, rows);
    });

    server.Get(
        R"(/api/scores/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!reads_.allow(req.remote_addr))
                return refuse(res, 429, "too many requests from this address; try again later");
            std::int64_t id = 0;
            // The route's pattern takes any text without a slash, so "abc" arrives here and gets
            // 400 instead of an unknown-path 404.
            if (!parseId(req.matches[1], id)) return refuse(res, 400, "a score's id is a number");
            const std::optional<ScoreRow> row = c_.store.score(id);
            if (!row) return refuse(res, 404, "no such score");
            json body = listed(*row);
            body["frames"] = row->frames;
            body["rank"] = c_.store.rankOf(*row, 0);
            send(res, 200, body);
        });

    server.Get(R"(/api/scores/([^/]+)/replay)", [this](const httplib::Request& req,
                                                       httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        std::int64_t id = 0;
        if (!parseId(req.matches[1], id)) return refuse(res, 400, "a score's id is a number");
        std::optional<std::string> bytes = c_.store.replay(id);
        if (!bytes) return refuse(res, 404, "no such score");
        // The file name uses the parsed number and not the text of the request.
        res.set_header("Content-Disposition",
                       "attachment; filename=\"flagrunner-" + std::to_string(id) + ".replay\"");
        res.set_content(std::move(*bytes), "application/octet-stream");
    });

    server.Get("/api/rank", [this](const httplib::Request& req, httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        std::int64_t since = 0;
        if (!periodStart(req.get_param_value("period"), c_.now(), since))
            return refuse(res, 400, "period must be all, day or week");
        std::int32_t score = 0;
        if (!wholeNumber(req.get_param_value("score"), score) || score < 0)
            return refuse(res, 400, "score must be a whole number");
        send(res, 200, {{"rank", c_.store.rankFor(score, since)}});
    });

    server.Get("/leaderboard", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(leaderboardPage(), "text/html; charset=utf-8");
    });

    server.Get("/api/build", [](const httplib::Request&, httplib::Response& res) {
        send(res, 200, {{"build", replay::buildIdentity()}});
    });

    server.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses set by the handlers too, so a body already
        // written by refuse() must be left as it is.
        if (!res.body.empty()) return;
        if (res.status == 413)
            return refuse(res, 413,
                          "the request is too large: a replay goes as application/octet-stream, "
                          "of at most " +
                              std::to_string(maxReplayBytes(c_.options.limits)) + " bytes");
        refuse(res, res.status,
               res.status == 404   ? "not found"
               : res.status == 405 ? "method not allowed"
                                   : "bad request (status " + std::to_string(res.status) + ")");
    });
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            try {
                // Rethrowing is the way to reach the message inside an exception_ptr. Exceptions
                // not derived from std::exception go unlogged but still get the 500 below.
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "flagrunner-server: %s %s: %s\n", req.method.c_str(),
                             req.path.c_str(), e.what());
            } catch (...) {
            }
            refuse(res, 500, "internal server error");
        });
}

}  // namespace flagrunner::server
