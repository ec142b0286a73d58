#pragma once
// TopScoresView: the title screen's table of the ten best scores, in two columns of five.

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

    engine::Text* heading = nullptr;
    std::vector<engine::Text*> rows;  // kRows of them

    void show(const std::string& title, const std::vector<ScoreEntry>& entries);
    // One row's text: "1. ABC  12345", or "10. ---" when nobody holds the place.
    static std::string rowText(int place, const ScoreEntry* entry);
};

}  // namespace flagrunner
