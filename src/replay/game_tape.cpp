#include "replay/game_tape.h"

#include "engine/core/hook.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "flow/settings.h"
#include "replay/build_id.h"
#include "replay/control_state.h"

namespace flagrunner::replay {

namespace {
constexpr const char* kPlayScene = "Game";
// 54,000 frames, or 216,000 bytes at four bytes each; a longer game makes the vector grow.
constexpr std::size_t kFramesKept = 60 * 60 * 15;  // room for a quarter of an hour, kept
}  // namespace

GameTape::GameTape(double logicRate, double physicsRate) {
    tape_.build = buildIdentity();
    tape_.logicRate = logicRate;
    tape_.physicsRate = physicsRate;
    tape_.frameSeconds = 1.0 / logicRate;
    tape_.scene = kPlayScene;
    tape_.frames.reserve(kFramesKept);
}

GameTape::~GameTape() = default;

GameTape& GameTape::attach(engine::World& world, double logicRate, double physicsRate) {
    GameTape& tape = world.setService(std::make_shared<GameTape>(logicRate, physicsRate));
    engine::appendHook(world.onSceneSwitch, [&tape](engine::World& w, const std::string& scene) {
        tape.sceneSwitched(w, scene);
    });
    engine::appendHook(world.clock().onRead, [&tape](std::int64_t t) {
        if (tape.recording_) tape.tape_.clockReadings.push_back(t);
    });
    engine::appendHook(world.inputPhase, [&tape](engine::World& w) { tape.afterInput(w); });
    engine::appendHook(world.drawPhase, [&tape](engine::World& w) { tape.atFrameEnd(w); });
    return tape;
}

GameTape* GameTape::of(engine::World& world) {
    return world.service<GameTape>();
}

std::optional<TapedGame> GameTape::takeFinished() {
    std::optional<TapedGame> out = std::move(finished_);
    finished_.reset();
    return out;
}

void GameTape::sceneSwitched(engine::World& world, const std::string& scene) {
    if (scene != kPlayScene) return;
    // Every build of the play scene is a new game (also one that follows another without a
    // title between them); the title's demo is nobody's.
    finished_.reset();
    recording_ = false;
    if (finds_.demo.get(world)) return;
    // Clearing keeps a vector's capacity, so the reserved room serves the next game too.
    tape_.frames.clear();
    tape_.clockReadings.clear();
    tape_.storedHighScore.reset();
    if (const engine::Prefs* prefs = world.prefs())
        tape_.storedHighScore = prefs->getInt(Settings::kHighScoreKey);
    watch_ = std::make_unique<GameWatch>(world);
    previousFrameInGame_ = true;
    recording_ = true;
}

void GameTape::afterInput(engine::World& world) {
    if (!recording_) return;
    const bool inGame = world.activeScene() == kPlayScene;
    // As the replay recorder does: leaving the play scene shows a frame late.
    if (!tape_.frames.empty() && previousFrameInGame_ && !inGame)
        tape_.frames.back().atFrameEnd |= kLeavesGame;
    tape_.frames.push_back({readControls(world, finds_), 0});
}

void GameTape::atFrameEnd(engine::World& world) {
    // Recording can start between the two hooks of a frame; there is then no entry to complete,
    // and back() on an empty vector is undefined.
    if (!recording_ || tape_.frames.empty()) return;
    tape_.frames.back().atFrameEnd = readControls(world, finds_);
    previousFrameInGame_ = world.activeScene() == kPlayScene;
    watch_->observe(world, (tape_.frames.back().atFrameEnd & kDemoPlaying) != 0);
    if (!watch_->gameOver()) {
        // Left for the title without a game over (the menu's way out): nothing to keep.
        if (!previousFrameInGame_) recording_ = false;
        return;
    }
    // The frame that first shows the other scene is already in the list, so it counts in the
    // ending; decodeReplay refuses a file whose two counts differ.
    tape_.ending = watch_->summary(static_cast<std::int64_t>(tape_.frames.size()));
    finished_ = TapedGame{encodeReplay(tape_), tape_.ending};
    recording_ = false;
}

}  // namespace flagrunner::replay
