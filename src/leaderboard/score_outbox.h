#pragma once
// ScoreOutbox: the device's queue of finished games waiting to reach the world leaderboard, one
// replay file each in a folder of the data folder, so that a game played offline (or while the
// server is down) is sent once it can be, also after the game was closed. A file's name says
// when it was queued (milliseconds since 1970, 17 digits or more), whose initials it carries and
// what it scored here:
//   00001766632800001-ABC-12340.frreplay
// Oldest first; at most kMaxWaiting wait, and the oldest gives way to a new one beyond that. A
// game the server refused is moved to the "refused" folder beside a ".reason" file saying why:
// it is kept, never sent again; the newest kMaxRefused are kept, the older ones removed.

#include <optional>
#include <string>
#include <vector>

namespace flagrunner {

struct WaitingScore {
    std::string path;
    std::string initials;
    int score = 0;
    unsigned long long stamp = 0;  // when it was queued
};

class ScoreOutbox {
  public:
    static constexpr int kMaxWaiting = 20;
    static constexpr int kMaxRefused = 50;
    static constexpr const char* kFolder = "outbox";
    static constexpr const char* kRefusedFolder = "refused";

    explicit ScoreOutbox(std::string folder) : folder_(std::move(folder)) {}

    // Writes the replay into the queue; false with `error` when it could not be stored.
    bool add(const std::string& initials, int score, const std::string& replay, std::string& error);
    // The waiting files, oldest first; files whose names are not the queue's own are left alone.
    std::vector<WaitingScore> waiting() const;
    void remove(const WaitingScore& entry) const;
    // Moves the game to the refused folder with its reason, and removes the oldest refused games
    // (and their reasons) beyond kMaxRefused; false with `error` if it could not move it.
    bool setAside(const WaitingScore& entry, const std::string& reason, std::string& error) const;
    // Removes the part files of writes that were stopped (a kill, a power cut); how many.
    int removeLeftovers() const;
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

}  // namespace flagrunner
