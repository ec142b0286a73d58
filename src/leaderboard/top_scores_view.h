#pragma once
// TopScoresView: the title screen's table of the ten best scores, in two columns of five: the
// world's when online scores are on and the server has answered, else the device's own. Today's
// board of daily runs, once it has runs, takes turns with the world's.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "leaderboard/local_scores.h"

namespace engine {
class Text;
}

namespace flagrunner {

class TopScoresView : public engine::Component {
  public:
    static constexpr int kRows = 10;
    static constexpr const char* kLocalTitle = "TOP 10";
    static constexpr const char* kWorldTitle = "WORLD TOP 10";
    static constexpr const char* kDailyTitle = "DAILY TOP 10";
    static constexpr float kTurnSeconds = 6;  // the world's and the day's tables take turns

    engine::Text* heading = nullptr;
    std::vector<engine::Text*> rows;  // kRows of them

    void update() override;
    // The device's table, shown unless the world's is there to show.
    void showLocal(const std::vector<ScoreEntry>& entries);
    bool showingWorld() const { return shownWorld_ >= 0; }
    bool showingDaily() const { return shownDaily_ >= 0; }

    void show(const std::string& title, const std::vector<ScoreEntry>& entries);
    // One row's text: "1. ABC  12345", or "10. ---" when nobody holds the place.
    static std::string rowText(int place, const ScoreEntry* entry);

  private:
    std::vector<ScoreEntry> local_;
    int shownWorld_ = -1;  // the world list's version on show; -1: the local table is
    int shownDaily_ = -1;  // the day's list's version on show, when it has the turn
};

}  // namespace flagrunner
