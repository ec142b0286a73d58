#pragma once
// OnlineScores: the game's side of the world leaderboard, for the app's life. When the player has
// turned ONLINE SCORES on (off until then), it fetches the world's best scores for the title,
// and sends the games waiting in the device's queue one at a time, in the background; a game that
// cannot be sent (offline, the server down or busy) waits and is tried again later, also after a
// restart. The server plays each replay again and keeps the score it finds.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "leaderboard/world_scores.h"

namespace flagrunner {

class ScoreTransport;
struct ScoreServer;

class OnlineScores : public engine::Component {
  public:
    static constexpr const char* kPrefKey = "OnlineScores";
    static constexpr const char* kObjectName = "OnlineScores";
    static constexpr float kRetrySeconds = 10;   // between tries of a game that was not sent
    static constexpr int kMostBackOffSteps = 7;  // the wait doubles up to 64 times the first
    static constexpr std::size_t kMaxReplayBytes = 4 << 20;
    static inline engine::Ref<OnlineScores> control;

    OnlineScores();
    ~OnlineScores() override;
    void awake() override;
    void update() override;

    // The player's choice (the menu's row), unless this run's command line set it.
    bool enabled() const;
    void setEnabled(bool on);

    // The world's list as last fetched, if any answer came.
    const std::optional<WorldScores>& worldList() const { return world_; }
    // Counts the answers that changed worldList(), for views that redraw on change.
    int worldVersion() const { return worldVersion_; }
    // Today's board of daily runs, fetched after the world's list (empty until it answers).
    const std::optional<WorldScores>& dailyList() const { return daily_; }
    int dailyVersion() const { return dailyVersion_; }
    // Asks for the list again (the title does as it opens), unless it was asked for moments ago.
    void refreshWorld();

    // Puts a finished game in the device's queue and tries to send it at once.
    bool queue(const std::string& initials, int score, const std::string& replay);
    std::string outboxFolder() const;

    // Games queued, and answers (of any kind) to sending one, since the app started.
    int gamesQueued() const { return gamesQueued_; }
    int sendsAnswered() const { return sendsAnswered_; }
    // Whether a game waits in the queue after a try that did not reach the board (offline, the
    // server away), or with no way to send at all: the title says it is kept.
    bool heldBack() const { return heldBack_; }

    // Talks through `transport` instead of the platform's own (tests use one of their own).
    void setTransport(std::unique_ptr<ScoreTransport> transport);

  private:
    ScoreTransport* transport();
    void fetchWorld();
    void fetchDaily(ScoreTransport& link);
    void sendNext();
    void queueChanged();  // the browser writes the data folder back
    void sent(const struct WaitingScore& entry, const struct HttpReply& reply);
    void dailyListed(struct DailyDay day, const struct HttpReply& reply);

    static constexpr double kNever = 1e300;

    ScoreServer* server_ = nullptr;
    std::unique_ptr<ScoreTransport> transport_;
    bool noServerLogged_ = false;
    std::optional<WorldScores> world_;
    int worldVersion_ = 0;
    std::optional<WorldScores> daily_;
    int dailyVersion_ = 0;
    bool fetching_ = false, sending_ = false;
    int failures_ = 0;  // tries in a row that were not sent
    bool heldBack_ = false;
    int gamesQueued_ = 0, sendsAnswered_ = 0;
    double lastFetch_ = -1e9, nextFetch_ = 0, nextSend_ = 0;
};

}  // namespace flagrunner
