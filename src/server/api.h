#pragma once
// The JSON API on the server's port, beside the browser build's site:
//   POST /api/scores?initials=ABC       body: a replay file -> 201 {id, initials, score, round,
//                                       rank} or 4xx/5xx {error}
//   GET  /api/scores?period=all|day|week&limit=N  -> [{id, initials, score, round, at}], best first
//   GET  /api/scores/ID                 -> {id, initials, score, round, at, frames, rank}
//   GET  /api/scores/ID/replay          -> the replay file
//   GET  /api/rank?score=N&period=...   -> {rank}: where a new score would stand
//   GET  /api/build                     -> {build}: the build whose replays are accepted
//   GET  /leaderboard                   -> the leaderboard's page (see leaderboard_page.h)
//   GET  /healthz                       -> 200 {status: "ok"}, or 503 when the database fails
//   GET  /metrics                       -> Prometheus's text format (see metrics.h)
//   GET  /anything-else                 -> the site's files, with --site (see site_files.h)
// A known path asked with another method is answered 405, with Allow.
// "day" is the UTC calendar day, "week" the ISO week (from Monday, UTC).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "daily/daily_day.h"
#include "server/boards.h"
#include "server/rate_limit.h"
#include "server/server_options.h"

namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace flagrunner::server {

class Metrics;
class SiteFiles;
class Store;
class TrafficLimits;
class VerifyPool;

struct ApiContext {
    Store& store;
    VerifyPool& pool;
    const ServerOptions& options;
    int maxWaiting;  // submissions held open until verified; more are told to come back later
    std::function<std::int64_t()> now;  // seconds since 1970
    TrafficLimits& traffic;
    Metrics& metrics;
    const SiteFiles* site = nullptr;  // none: no site
    // A request body past this is refused (at most maxReplayBytes).
    std::size_t maxBodyBytes = 0;
};

// Request bodies past this are refused before they are read whole.
std::size_t maxReplayBytes(const VerifyLimits& limits);
bool validInitials(const std::string& text);
// The methods a path answers to ("GET, POST"), or nullptr for a path that is not the API's.
const char* allowedMethods(const std::string& path);
// The first second of the period that `now` falls in; false for an unknown period.
bool worldBoard(const std::string& period, std::int64_t now, Board& board);
std::string isoTime(std::int64_t seconds);

// Whether a day's board takes runs at `now` (seconds since 1970, UTC): from the day's first
// second until 36 hours after its last; the reason when it does not.
std::optional<std::string> dailyBoardClosed(DailyDay day, std::int64_t now);

class Api {
  public:
    explicit Api(ApiContext context);
    void install(httplib::Server& server);

  private:
    // To the all-time board, or (with `day`) to that day's board of daily runs.
    void submit(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& read, std::optional<DailyDay> day);
    void submitDaily(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& read);
    void refuseSubmission(const httplib::Request& req, httplib::Response& res, int status,
                          const std::string& why);

    ApiContext c_;
    RateLimit submits_, reads_;
    std::atomic<int> waiting_{0};
};

}  // namespace flagrunner::server
