/*
 * Builds a world with its own services, loads the play scene into it, then lets a test step it and
 * read it back. Time moves only through the world's runFrame, which the stepping methods call with
 * a fixed length. The game's state is reached through the Settings singleton, so one harness must
 * be gone before the next is built. A replacement maze is only registered here as a template, and
 * its walls are made when the world runs that template.
 */
#include "scenes/game_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "engine/assets/assets.h"
#include "engine/assets/level_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/tilemap.h"
#include "engine/physics/body_components.h"
#include "engine/ui/ui_system.h"
#include "flow/maze_cells.h"
#include "flow/maze_check.h"
#include "scenes/game_rates.h"
#include "scenes/game_scene.h"
#include "scenes/start_scene.h"
#include "shell/interstitial.h"

namespace flagrunner::testing {

namespace {
std::atomic<int> harnessCount{0};
constexpr int kMapWidth = 40, kMapHeight = 62;
}  // namespace

GameHarness::GameHarness(int round, std::int64_t clockTicks,
                         const std::function<void(engine::World&)>& beforeLoad) {
    // The controllers are singletons: a second live game would see its controllers retire.
    EXPECT_FALSE(Settings::control) << "another GameHarness is still alive";
    // The process id keeps parallel test processes apart, and the counter keeps apart harnesses
    // built one after another in the same process.
    dir_ = std::filesystem::temp_directory_path() /
           ("flagrunner-game-" + std::to_string(::getpid()) + "-" + std::to_string(harnessCount++));
    std::filesystem::create_directories(dir_);
    prefsPath_ = (dir_ / "prefs.txt").string();
    prefs_ = std::make_unique<engine::Prefs>(prefsPath_);

    world_ = std::make_unique<engine::World>(engine::WorldSettings{1.0f / kPhysicsStepsPerSecond});
    engine::World& w = *world_;
    w.log().setPrintNothing();
    // Capture starts before the scene loads, so count() also sees lines logged while loading.
    w.log().startCapture();
    w.clock().setFixed(clockTicks);
    w.setPrefs(prefs_.get());
    auto& assets = w.setService<engine::Assets>(
        std::make_shared<engine::Assets>(FLAGRUNNER_SOURCE_ASSETS, &w.log()));
    w.setService<engine::AudioSystem>(std::make_shared<engine::AudioSystem>(
        w, engine::AudioSettings{FLAGRUNNER_SOURCE_ASSETS, false}));
    w.setService<engine::UiSystem>(std::make_shared<engine::UiSystem>());
    engine::addLevelResolver(w, assets, "Wall", mazeRules);
    registerGameScene(w);
    registerStartScene(w);
    if (beforeLoad) beforeLoad(w);
    w.loadScene("Game");
    // Has to follow loadScene: settings() dereferences Settings::control, which is null until the
    // scene has made it.
    settings().Round = round;
}

GameHarness::~GameHarness() {
    // The world holds a plain pointer to prefs_, yet prefs_ is declared later and would be
    // destroyed first, so the world goes explicitly before it.
    world_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void GameHarness::useAsciiLevel(const std::string& path, int left, int top,
                                const std::vector<std::string>& rows) {
    world_->registerTemplate(
        path, [path, left, top, rows](engine::World& w) -> engine::GameObject& {
            engine::GameObject& root = w.createObject(path);
            engine::GameObject& walls = w.createObject("Walls", &root);
            walls.tag = "Wall";
            auto& map = walls.addComponent<engine::Tilemap>();
            map.setSize({{-23, -33, 0}, {kMapWidth, kMapHeight, 1}}, 1);
            // Starts as solid wall; the picture then only carves openings, which leaves cells
            // outside it as wall.
            for (int j = 0; j < kMapHeight; ++j)
                for (int i = 0; i < kMapWidth; ++i) map.setTile(i, j, 0);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    if (rows[r][c] == '#') continue;
                    // With left -6 and top -10, the character at row 1, column 0 opens world cell
                    // (-6, -11).
                    const int x = left + static_cast<int>(c), y = top - static_cast<int>(r);
                    map.setTile(x + kCellOriginX, y + kCellOriginY, engine::Tilemap::kNoTile);
                }
            }
            walls.addComponent<engine::TilemapCollider>();
            return root;
        });
}

void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i) world_->runFrame(kFrame);
}

bool GameHarness::endGameWith(int score) {
    frames(2);
    settings().Scores = score;
    settings().Lives = 1;
    settings().die(nullptr);
    return until(
        [&] {
            // Tried before every frame, since the ad may appear at any point on the way to the
            // title.
            closeInterstitial(*world_);
            return world_->activeScene() == "Start";
        },
        60 * 30);
}

void GameHarness::physicsSteps(int n) {
    for (int i = 0; i < n; ++i) world_->runFrame(1.0f / kPhysicsStepsPerSecond);
}

void GameHarness::seconds(float s) {
    // The 1e-9 slack stops rounding in the summed frame times from costing an extra frame.
    const double end = world_->time().time + s;
    while (world_->time().time + 1e-9 < end) world_->runFrame(kFrame);
}

std::vector<engine::Vec3> GameHarness::positionsOf(const std::string& tag) {
    std::vector<engine::Vec3> out;
    for (engine::GameObject* o : world_->findAllWithTag(tag)) out.push_back(o->position());
    return out;
}

int GameHarness::count(const std::string& line) {
    int n = 0;
    for (const auto& l : log())
        if (l == line) ++n;
    return n;
}

}  // namespace flagrunner::testing
