/*
 * Answers the score server's HTTP requests. Api::install sets up the routes, and a check before
 * routing turns away wrong methods and oversized bodies. A submission passes the cheap tests first
 * (rate, initials, size, a precheck of the tape), then is put in the store's queue, where the
 * verifier pool takes it up while the request thread waits for the outcome. Reads go to the store
 * and come back as JSON or as the replay's bytes. Requests share the rate limiters, the traffic
 * counts and the number of waiting submitters. The handlers capture the Api by pointer, so it must
 * outlive the server.
 */
#include "server/api.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <regex>

#include "replay/build_id.h"
#include "server/bounded_server.h"
#include "server/leaderboard_page.h"
#include "server/metrics.h"
#include "server/replay_check.h"
#include "server/server_log.h"
#include "server/site_files.h"
#include "server/store.h"
#include "server/store_states.h"
#include "server/traffic_limits.h"
#include "server/verify_pool.h"

namespace flagrunner::server {

namespace {

using nlohmann::json;

constexpr std::size_t kReplayHeaderBytes = 4096;    // all but the frames, with room to spare
constexpr std::size_t kFramesPerClockReading = 60;  // the game reads the clock once a round
constexpr const char* kRetrySeconds = "30";         // after a fault of the server's
constexpr int kDefaultLimit = 10, kMaxLimit = 100;
constexpr auto kQueueWait = std::chrono::seconds(60);
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kThursdayToMonday = 3;           // 1970-01-01 was a Thursday
constexpr std::int64_t kDailyGraceSeconds = 36 * 3600;  // a day's runs sent late, offline

void send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) {
    send(res, status, json{{"error", why}});
}

// The "day" key appears only on rows of a daily run, so a reader must treat it as optional.
json listed(const ScoreRow& row) {
    json out{{"id", row.id},
             {"initials", row.initials},
             {"score", row.score},
             {"round", row.round},
             {"at", isoTime(row.at)}};
    if (row.day) out["day"] = DailyDay{*row.day}.text();
    return out;
}

// The whole text must be the number: "12" passes, while "", "12a", " 12" and "+12" do not. A value
// too big for T fails as well, so the type chosen by the caller sets the range. On failure out may
// already have been written, as with "12a", so use it only after true.
template <class T>
bool wholeNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// Zero and negative numbers are refused here, before the store is asked.
bool parseId(const std::string& text, std::int64_t& id) {
    return wholeNumber(text, id) && id > 0;
}

// Body bytes this request holds of its address's share, given back when it ends.
class HeldBytes {
  public:
    // Keeps a reference to the address, not a copy, so the string must outlive this object; submit
    // passes the request's own.
    HeldBytes(TrafficLimits& traffic, const std::string& address)
        : traffic_(traffic), address_(address) {}
    // Runs on each way out of the request, early returns and exceptions included.
    ~HeldBytes() { traffic_.give(address_, held_); }
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
    // Only bytes that were granted are added to held_, so the destructor gives back exactly what
    // was taken. Copying is deleted because a copy would give the same bytes back twice.
    bool take(std::size_t bytes) {
        if (!traffic_.take(address_, bytes)) return false;
        held_ += bytes;
        return true;
    }

  private:
    TrafficLimits& traffic_;
    const std::string& address_;
    std::size_t held_ = 0;
};

std::string tooLarge(std::size_t cap) {
    return "the request is too large: a replay goes as application/octet-stream, of at most " +
           std::to_string(cap) + " bytes";
}

struct Route {
    std::regex path;
    const char* methods;
};

}  // namespace

// For 36000 frames this is 4096 for the header, 144000 for the control words and (600 + 64) * 8 =
// 5312 for the clock readings, 153408 bytes together. The 64 extra readings leave room in short
// games, where the division gives little or nothing.
std::size_t maxReplayBytes(const VerifyLimits& limits) {
    // Two control words a frame, and a clock reading for at most every frame.
    // Two control words a frame, and a clock reading for each round (a round lasts seconds).
    const auto frames = static_cast<std::size_t>(limits.maxFrames());
    return kReplayHeaderBytes + frames * 4 + (frames / kFramesPerClockReading + 64) * 8;
}

// Exactly three capitals: "ABC" passes, "AB" and "abc" do not. Nothing is converted, so the sender
// must do that.
bool validInitials(const std::string& text) {
    if (text.size() != 3) return false;
    for (char ch : text)
        if (ch < 'A' || ch > 'Z') return false;
    return true;
}

// An empty period, as when the parameter is missing, means the all-time board. The day and week
// are those that contain now, so the same request moves to a new board as time passes. An unknown
// word returns false and leaves board alone.
bool worldBoard(const std::string& period, std::int64_t now, Board& board) {
    if (period == "all" || period.empty()) {
        board = {Board::Kind::AllTime, 0};
    } else if (period == "day") {
        board = {Board::Kind::Day, dayOf(now)};
    } else if (period == "week") {
        board = {Board::Kind::Week, weekOf(now)};
    } else {
        return false;
    }
    return true;
}

// UTC to the second: 0 gives "1970-01-01T00:00:00Z", 20 characters, which the buffer holds with
// its ending zero.
std::string isoTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The reentrant form fills the local tm; gmtime would share one buffer between request
    // threads.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// The limiters read their rates from c_, since context has been moved from by then. Members are
// initialised in the order they are declared, so c_ must stay declared before them.
Api::Api(ApiContext context)
    : c_(std::move(context)),
      submits_(c_.options.submitsPerMinute, c_.options.submitBurst),
      reads_(c_.options.readsPerMinute, c_.options.readBurst) {}

// Null for a path that is not listed. A route added in install needs its line here too, or a POST
// to it is refused before it is routed.
const char* allowedMethods(const std::string& path) {
    static const Route kRoutes[] = {
        {std::regex("/api/scores"), "GET, POST"},
        {std::regex("/api/scores/[^/]+"), "GET"},
        {std::regex("/api/scores/[^/]+/replay"), "GET"},
        {std::regex("/api/rank"), "GET"},
        {std::regex("/api/daily/[^/]+"), "GET, POST"},
        {std::regex("/api/build"), "GET"},
        {std::regex("/leaderboard"), "GET"},
        {std::regex("/healthz"), "GET"},
        {std::regex("/metrics"), "GET"},
    };
    // The pattern must match the whole path and [^/]+ stops at a slash, so "/api/scores/7/replay"
    // matches its own entry and not the one for "/api/scores/7".
    for (const Route& route : kRoutes)
        if (std::regex_match(path, route.path)) return route.methods;
    return nullptr;
}

// Refusals of submissions are logged with address and reason; those of reads go through refuse
// alone and leave no line here.
void Api::refuseSubmission(const httplib::Request& req, httplib::Response& res, int status,
                           const std::string& why) {
    logEvent("refused status=" + std::to_string(status) + " address=" + req.remote_addr +
             " reason=\"" + loggable(why) + "\"");
    refuse(res, status, why);
}

// Gives the reason a board is closed, or nothing while it is open. It is open from the day's first
// second for 86400 + 129600 = 216000 seconds: at start + 215999 a run is still taken, at start +
// 216000 it is not.
std::optional<std::string> dailyBoardClosed(DailyDay day, std::int64_t now) {
    if (now < day.startSeconds()) return day.text() + " has not begun";
    if (now >= day.startSeconds() + DailyDay::kSecondsPerDay + kDailyGraceSeconds)
        return "the board of " + day.text() + " closed 36 hours after the day ended";
    return std::nullopt;
}

void Api::submitDaily(const httplib::Request& req, httplib::Response& res,
                      const httplib::ContentReader& read) {
    // The part of the path caught by the route's parentheses.
    const std::optional<DailyDay> day = DailyDay::parse(req.matches[1]);
    auto refuseUnread = [&](int status, const std::string& why) {
        closeConnectionAfterResponse();
        res.set_header("Connection", "close");
        refuseSubmission(req, res, status, why);
    };
    if (!day) return refuseUnread(400, "a day is written YYYY-MM-DD");
    if (const auto closed = dailyBoardClosed(*day, c_.now())) return refuseUnread(422, *closed);
    // Only the date has been checked so far; whether the tape belongs to that day is tested in
    // submit, once the body is there.
    submit(req, res, read, day);
}

// The tests run from cheap to costly, and those that need no body come before it is read. With a
// day the replay goes to that day's board, without one it must not be a daily run.
void Api::submit(const httplib::Request& req, httplib::Response& res,
                 const httplib::ContentReader& read, std::optional<DailyDay> day) {
    // Refused before its body is read: the connection closes rather than read it.
    auto refuseUnread = [&](int status, const std::string& why) {
        closeConnectionAfterResponse();
        res.set_header("Connection", "close");
        refuseSubmission(req, res, status, why);
    };
    if (!submits_.allow(req.remote_addr))
        return refuseUnread(429, "too many submissions from this address; try again later");
    const std::string initials = req.get_param_value("initials");
    if (!validInitials(initials)) return refuseUnread(400, "initials must be three letters A-Z");

    // Counted as it arrives, since a chunked body says nothing of its length first; and held
    // against the address's share of the server's memory while it waits for its verdict.
    const std::size_t cap = c_.maxBodyBytes;
    // Declared before the body and the submission that takes it over, so it is destroyed after
    // them: the address gets its share back once the bytes are gone.
    HeldBytes held(c_.traffic, req.remote_addr);
    std::string body;
    int stoppedWith = 0;
    // Called for each piece that arrives; returning false ends the reading. The size is tested
    // before the piece is appended, so body never grows past the cap, and a body of exactly cap
    // bytes is accepted.
    const bool whole = read([&](const char* data, std::size_t n) {
        if (body.size() + n > cap) {
            stoppedWith = 413;
            return false;
        }
        if (!held.take(n)) {
            stoppedWith = 503;
            return false;
        }
        body.append(data, n);
        return true;
    });
    if (!whole) {
        // stoppedWith tells a stop made by the callback from a broken transfer. The 413 in the
        // response covers the case where httplib itself found the body too large.
        if (stoppedWith == 413 || res.status == 413)
            return refuseUnread(413, tooLarge(c_.maxBodyBytes));
        if (stoppedWith == 503) {
            res.set_header("Retry-After", "30");
            return refuseUnread(
                503, "the server holds too many uploads from this address; try again later");
        }
        return refuseUnread(400, "the replay did not arrive whole");
    }
    if (body.empty()) return refuseSubmission(req, res, 400, "the request body holds no replay");
    const CheckResult pre = precheckReplay(body, c_.options.limits.maxFrames());
    // Bytes that cannot be read as a replay get 400; a readable one that fails the precheck gets
    // 422.
    if (!pre.accepted) return refuseSubmission(req, res, pre.malformed ? 400 : 422, pre.error);
    // The board is the tape's own: a daily run's every draw is its day's reading.
    if (day && pre.laidOutFor != day)
        return refuseSubmission(req, res, 422,
                                "this replay is not the daily run of " + day->text());
    if (!day && pre.laidOutFor)
        return refuseSubmission(req, res, 422,
                                "this replay is the daily run of " + pre.laidOutFor->text() +
                                    ": it goes to /api/daily/" + pre.laidOutFor->text());

    // Busy, or the verifier's fault (killed, crashed, out of memory): the game keeps the replay
    // and sends it again later.
    auto serverFault = [&](const std::string& why) {
        res.set_header("Retry-After", kRetrySeconds);
        refuseSubmission(req, res, 503, why);
    };
    // Each waiting submitter holds a request thread; past the cap, reads would queue.
    struct Hold {
        // Made before the increment below, so each later way out, even an exception, takes the
        // count down once.
        std::atomic<int>& count;
        ~Hold() { --count; }
    } hold{waiting_};
    // Increment and test are one atomic step, so two arrivals cannot both take the last place.
    // With a cap of 8 the eighth waits and the ninth is refused.
    if (++waiting_ > c_.maxWaiting)
        return serverFault("the server is too busy to verify replays; try again later");
    Submission submission{0, initials, std::move(body), pre.gameHash, 0, std::nullopt};
    if (day) submission.day = day->number;
    // Spares the queue a replay that is already known. The verdict can still be Duplicate further
    // down, so both places answer 409.
    if (c_.store.hasReplay(submission.replayHash))
        return refuseSubmission(req, res, 409, kDuplicateError);
    // Stored before the pool is woken, so that a worker that wakes finds it.
    const std::int64_t id = c_.store.enqueue(submission, c_.now());
    c_.pool.wake();
    std::optional<Outcome> outcome = c_.pool.await(id, kQueueWait);
    // Taken back if nobody started on it; once started, its verification is bounded.
    if (!outcome && c_.store.cancelIfQueued(id))
        return serverFault("the server is too busy to verify replays; try again later");
    if (!outcome)
        outcome = c_.pool.await(id, std::chrono::milliseconds(static_cast<std::int64_t>(
                                        3000 * std::max(1.0, c_.options.limits.cpuSeconds))));
    if (!outcome) return serverFault("the verification did not finish; try again later");
    // 422 and 409 are verdicts on the replay itself. Any other state is the server's trouble and
    // becomes a 503 with Retry-After, so the replay is not judged by it.
    switch (outcome->state) {
        case Outcome::State::Accepted:
            break;
        case Outcome::State::Refused:
            return refuseSubmission(req, res, 422, outcome->error);
        case Outcome::State::Duplicate:
            return refuseSubmission(req, res, 409, outcome->error);
        default:
            logEvent("fault submission=" + std::to_string(id) + " error=\"" +
                     loggable(outcome->error) + "\"");
            return serverFault("the server could not verify this replay just now; try again later");
    }
    // The answer is built from the stored row, so the score and round are the verified ones.
    const std::optional<ScoreRow> row = c_.store.score(outcome->scoreId);
    if (!row) return refuseSubmission(req, res, 500, "the verified score is missing");
    logEvent("accepted id=" + std::to_string(row->id) + " initials=" + row->initials +
             " score=" + std::to_string(row->score) + " round=" + std::to_string(row->round) +
             " address=" + req.remote_addr);
    send(res, 201,
         {{"id", row->id},
          {"initials", row->initials},
          {"score", row->score},
          {"round", row->round},
          {"rank", c_.store.rankOf(*row)}});
}

void Api::install(httplib::Server& server) {
    // A body with a length past this is refused unread; one without is counted (see submit).
    server.set_payload_max_length(c_.maxBodyBytes);

    // Only the submission route reads a body: any other request with one is answered before
    // httplib would read it whole.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const bool read = req.method == "GET" || req.method == "HEAD";
        const char* allowed = allowedMethods(req.path);
        // The methods a path answers. An unlisted path may be a site file when a site is served,
        // and counts as GET; otherwise it stays empty and is unknown.
        const std::string methods = allowed ? allowed : c_.site ? "GET" : "";
        const bool known = !methods.empty();
        // Reads of unlisted paths go on as well and end at the site's files or a 404. Other
        // methods need a listed path that names them: POST to /api/scores goes on, POST to
        // /api/rank does not.
        if (read ? (!allowed || methods.find("GET") != std::string::npos)
                 : (allowed && methods.find(req.method) != std::string::npos)) {
            // A length past the cap is answered at once, rather than its bytes waited for.
            std::size_t length = 0;
            // Unhandled lets routing continue. A missing Content-Length, as with a chunked body,
            // goes on too, and submit counts the bytes instead.
            if (read || !wholeNumber(req.get_header_value("Content-Length"), length) ||
                length <= c_.maxBodyBytes)
                return httplib::Server::HandlerResponse::Unhandled;
            closeConnectionAfterResponse();
            res.set_header("Connection", "close");
            refuse(res, 413, tooLarge(c_.maxBodyBytes));
            return httplib::Server::HandlerResponse::Handled;
        }
        closeConnectionAfterResponse();
        res.set_header("Connection", "close");
        if (!known) {
            refuse(res, 404, "not found");
        } else {
            // HEAD is added because httplib answers it through the GET handlers. DELETE on
            // /api/scores gets 405 with "GET, POST, HEAD".
            res.set_header("Allow", methods == "GET" ? "GET, HEAD" : methods + ", HEAD");
            refuse(res, 405, "method not allowed: " + req.path + " answers " + methods);
        }
        return httplib::Server::HandlerResponse::Handled;
    });

    server.Post("/api/scores", [this](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& read) {
        submit(req, res, read, std::nullopt);
    });

    server.Post(R"(/api/daily/([^/]+))",
                [this](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& read) { submitDaily(req, res, read); });

    server.Get(R"(/api/daily/([^/]+))", [this](const httplib::Request& req,
                                               httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        const std::optional<DailyDay> day = DailyDay::parse(req.matches[1]);
        if (!day) return refuse(res, 400, "a day is written YYYY-MM-DD");
        int limit = kDefaultLimit;
        // A missing limit means 10, but one that is given must be valid: "0", "101" and "10x" get
        // 400 rather than being clamped.
        if (req.has_param("limit")) {
            if (!wholeNumber(req.get_param_value("limit"), limit) || limit < 1 || limit > kMaxLimit)
                return refuse(res, 400, "limit must be a number from 1 to 100");
        }
        json rows = json::array();
        for (const ScoreRow& row : c_.store.topOfDay(day->number, limit))
            rows.push_back(listed(row));
        send(res, 200, rows);
    });

    server.Get("/api/scores", [this](const httplib::Request& req, httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        Board board;
        if (!worldBoard(req.get_param_value("period"), c_.now(), board))
            return refuse(res, 400, "period must be all, day or week");
        int limit = kDefaultLimit;
        if (req.has_param("limit")) {
            if (!wholeNumber(req.get_param_value("limit"), limit) || limit < 1 || limit > kMaxLimit)
                return refuse(res, 400, "limit must be a number from 1 to 100");
        }
        // Starts as an array so that an empty board is sent as [] and not as null.
        json rows = json::array();
        for (const ScoreRow& row : c_.store.top(board, limit)) rows.push_back(listed(row));
        send(res, 200, rows);
    });

    server.Get(
        R"(/api/scores/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!reads_.allow(req.remote_addr))
                return refuse(res, 429, "too many requests from this address; try again later");
            std::int64_t id = 0;
            if (!parseId(req.matches[1], id)) return refuse(res, 400, "a score's id is a number");
            const std::optional<ScoreRow> row = c_.store.score(id);
            if (!row) return refuse(res, 404, "no such score");
            json body = listed(*row);
            body["frames"] = row->frames;
            // The rank is worked out at each request, so it can change as other scores come in.
            body["rank"] = c_.store.rankOf(*row);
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
        res.set_header("Content-Disposition",
                       "attachment; filename=\"flagrunner-" + std::to_string(id) + ".replay\"");
        // The bytes are moved into the response, as a replay can be large and is not needed here
        // again.
        res.set_content(std::move(*bytes), "application/octet-stream");
    });

    server.Get("/api/rank", [this](const httplib::Request& req, httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        Board board;
        if (!worldBoard(req.get_param_value("period"), c_.now(), board))
            return refuse(res, 400, "period must be all, day or week");
        // The 32-bit type sets the upper bound: 3000000000 does not fit and gets 400. So does a
        // missing score, which reads as an empty text.
        std::int32_t score = 0;
        if (!wholeNumber(req.get_param_value("score"), score) || score < 0)
            return refuse(res, 400, "score must be a whole number");
        send(res, 200, {{"rank", c_.store.rankFor(score, board)}});
    });

    server.Get("/leaderboard", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(leaderboardPage(), "text/html; charset=utf-8");
    });

    server.Get("/api/build", [](const httplib::Request&, httplib::Response& res) {
        send(res, 200, {{"build", replay::buildIdentity()}});
    });

    server.Get("/healthz", [this](const httplib::Request& req, httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        // Caught here rather than left to the exception handler, so that a monitor gets the same
        // "status" key whether the database answers or not.
        try {
            c_.store.check();
            send(res, 200, {{"status", "ok"}});
        } catch (const std::exception& e) {
            logEvent("fault health check: " + loggable(e.what()));
            send(res, 503, {{"status", "the database is not answering"}});
        }
    });

    server.Get("/metrics", [this](const httplib::Request& req, httplib::Response& res) {
        if (!reads_.allow(req.remote_addr))
            return refuse(res, 429, "too many requests from this address; try again later");
        // Starts at -1 so that a failed count can be told from an empty queue, and the other
        // figures are still served when the database is down.
        Gauges gauges{-1, c_.traffic.connections(), c_.traffic.bytes()};
        try {
            gauges.queued = c_.store.queueDepth();
        } catch (const std::exception&) {
            // Shown as -1: the database did not answer.
        }
        res.set_content(c_.metrics.text(gauges), "text/plain; version=0.0.4");
    });

    if (c_.site) {
        // Must stay the last GET route: httplib takes the first pattern that matches, and this one
        // matches each path.
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            if (!c_.site->serve(req, res)) refuse(res, 404, "not found");
        });
    }

    server.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        // A response that already has a body was written by refuse or send, and its own message is
        // kept. What remains are the errors httplib raises itself, which get the same JSON form
        // here.
        if (!res.body.empty()) return;
        if (res.status == 413)
            return refuse(res, 413,
                          "the request is too large: a replay goes as application/octet-stream, "
                          "of at most " +
                              std::to_string(c_.maxBodyBytes) + " bytes");
        refuse(res, res.status,
               res.status == 404   ? "not found"
               : res.status == 405 ? "method not allowed"
                                   : "bad request (status " + std::to_string(res.status) + ")");
    });
    // Reached by exceptions that leave a route handler. The details go to the log only; the client
    // gets a general message.
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                    std::exception_ptr ep) {
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            logEvent("fault " + req.method + " " + loggable(req.path) + ": " + loggable(e.what()));
        } catch (...) {
        }
        // What throws here is the database (down, its disk full): the server's fault and
        // passing, so the game keeps its tape and sends it again.
        res.set_header("Retry-After", "30");
        refuse(res, 503, "the server cannot answer just now; try again later");
    });
}

}  // namespace flagrunner::server
