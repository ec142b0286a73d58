#pragma once
// Runs the real play scene headless: fixed frame time, a fixed clock, captured log lines, a
// private preference file, no sound device. Mazes can be replaced by small ASCII fixtures.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ui.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "flow/settings.h"
#include "player/move.h"

namespace flagrunner::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class GameHarness {
  public:
    // Builds the world and loads "Game"; `round` is set before the controller's first frame.
    // `beforeLoad` runs on the built world just before "Game" loads (services a test adds).
    explicit GameHarness(int round = 1, std::int64_t clockTicks = 638'000'000'000'000'000,
                         const std::function<void(engine::World&)>& beforeLoad = {});
    ~GameHarness();

    // Replaces the maze of `path` ("Levels/Level-p1") by an ASCII picture: rows from the top,
    // '#' wall, anything else free; the character at column c of row r stands for world cell
    // (left + c, top - r). Cells outside the picture are wall.
    void useAsciiLevel(const std::string& path, int left, int top,
                       const std::vector<std::string>& rows);

    void frames(int n);
    // Runs frames one physics step long, so that each frame holds exactly one step.
    void physicsSteps(int n);
    // Runs frames until `seconds` of game time have passed.
    void seconds(float s);
    // Ends the game under way: two frames in, `score` on the board, the last car lost; then
    // runs to the title, closing the game over's full-screen ad as a player does. False if the
    // title never came.
    bool endGameWith(int score);
    // Runs frames until the predicate holds (at most `limit` frames); false if it never did.
    template <class F>
    bool until(F&& done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    engine::World& world() { return *world_; }
    Settings& settings() { return *Settings::control; }
    UI& ui() { return *UI::control; }
    Move* car() { return Move::control.get(); }
    engine::GameObject* find(const std::string& name) { return world_->find(name); }
    std::vector<engine::Vec3> positionsOf(const std::string& tag);
    const std::vector<std::string>& log() { return world_->log().captured(); }
    int count(const std::string& line);

    std::string prefsPath() const { return prefsPath_; }
    engine::Prefs& prefs() { return *prefs_; }

  private:
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Prefs> prefs_;
    std::filesystem::path dir_;
    std::string prefsPath_;
};

}  // namespace flagrunner::testing
