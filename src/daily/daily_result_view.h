#pragma once
// DailyResultView: the title's panel after a daily run: the day, the score and round, the rank
// once the day's board has listed the run (or why it has not), the streak and best rank, and
// SHARE, which writes the result's card and hands its text to the platform's sharing.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {
class GameObject;
}

namespace engine {
class Text;
}

namespace flagrunner {

struct DailyResult;

class DailyResultView : public engine::Component {
  public:
    static constexpr const char* kObjectName = "DailyResult";

    engine::GameObject* panel = nullptr;  // hidden until the initials entry has closed
    engine::Text* heading = nullptr;
    engine::Text* facts = nullptr;
    engine::Text* status = nullptr;
    engine::Text* record = nullptr;
    engine::Text* history = nullptr;  // the last 30 days' runs on this device
    engine::Text* shareLabel = nullptr;

    void update() override;
    // Writes the card and shares the text; what it did shows on the button.
    void share();
    void close();
    // The result as it stands (the rank filled in once known).
    DailyResult result() const;
    const std::string& cardPath() const { return cardPath_; }

  private:
    void show();
    void writeCard();
    void fit();
    void showRecord();
    void showStatus();
    static bool sending();  // ONLINE SCORES is on
    std::string statusText() const;

    std::string cardPath_;
    bool shown_ = false;
    std::optional<int> recordRank_;
    bool statusSending_ = false;
    engine::Vec2 fittedTo_{-1, -1};  // the room the panel was last fitted to
};

}  // namespace flagrunner
