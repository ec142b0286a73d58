// A steady frame of play, drawn, allocates next to nothing: text is laid out again only when it
// changes, the draw list and its sort keep their buffers, prescaled pictures are made once per
// size. Counted over ten seconds of the autopilot's play, after the round's opening.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "alloc_counter.h"
#include "autopilot/autoplay.h"
#include "engine/app/app.h"
#include "engine/assets/level_loader.h"
#include "engine/core/world.h"
#include "scenes/scenes.h"

namespace {

namespace fs = std::filesystem;

constexpr long kWarmUpFrames = 600;  // the round's opening, and the first of every picture
constexpr long kCountedFrames = 600;
constexpr double kMaxPerFrame = 2;

TEST(FrameAllocation, ADrawnFrameOfPlayAllocatesAtMostTwice) {
    const fs::path data =
        fs::temp_directory_path() / ("flagrunner-alloc-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::AppOptions options;
    options.headless = true;
    options.scene = "Game";
    options.assetsDir = FLAGRUNNER_SOURCE_ASSETS;
    options.dataDir = data.string();
    options.frames = kWarmUpFrames + kCountedFrames;
    options.logLevel = engine::LogLevel::Error;
    std::size_t counted = 0;
    long frame = 0;
    {
        engine::App app(options);
        ASSERT_TRUE(app.open()) << app.error();
        engine::addLevelResolver(app.world(), app.assets(), "Wall");
        registerScenes(app.world());
        flagrunner::startAutoplay(app.world());
        std::size_t atStart = 0;
        auto draw = app.world().drawPhase;
        app.world().drawPhase = [&](engine::World& w) {
            draw(w);
            ++frame;
            if (frame == kWarmUpFrames) atStart = test_support::allocationCount();
            if (frame == kWarmUpFrames + kCountedFrames - 1)
                counted = test_support::allocationCount() - atStart;
        };
        EXPECT_EQ(app.run(), 0) << app.error();
        EXPECT_EQ(app.world().activeScene(), "Game") << "still playing when counted";
    }
    fs::remove_all(data);
    ASSERT_EQ(frame, kWarmUpFrames + kCountedFrames);
    const double perFrame = static_cast<double>(counted) / (kCountedFrames - 1);
    EXPECT_LE(perFrame, kMaxPerFrame)
        << counted << " allocations in " << kCountedFrames - 1 << " frames";
}

}  // namespace
