#pragma once
// ScoreOutbox: the device's queue of finished games waiting to reach the world leaderboard, one
// replay file each in a folder of the data folder, so that a game played offline (or while the
// server is down) is sent once it can be, also after the game was closed. A file's name says
// when it was queued, whose initials it carries and what it scored here:
//   00001766632800001-ABC-12340.frreplay
// Oldest first; at most kMaxWaiting wait, and the oldest gives way to a new one beyond that.

#include <optional>
#include <string>
#include <vector>

namespace flagrunner {

struct WaitingScore {
    std::string path;
    std::string initials;
    int score = 0;
};

class ScoreOutbox {
  public:
    static constexpr int kMaxWaiting = 20;
    static constexpr const char* kFolder = "outbox";

    explicit ScoreOutbox(std::string folder) : folder_(std::move(folder)) {}

    // Writes the replay into the queue; false with `error` when it could not be stored.
    bool add(const std::string& initials, int score, const std::string& replay, std::string& error);
    // The waiting files, oldest first; files whose names are not the queue's own are left alone.
    std::vector<WaitingScore> waiting() const;
    void remove(const WaitingScore& entry) const;
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

}  // namespace flagrunner
