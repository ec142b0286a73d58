// The I key's screenshot: one request per press, into the data folder's Icon1024.png.
#include "shell/screen_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/data_folder.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "scenes/game_harness.h"

using flagrunner::testing::GameHarness;

namespace {

TEST(ScreenCapture, OnePerPressHeldOrNotAlwaysTheSameFile) {
    GameHarness g(1);
    auto& input = g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    auto& screen = g.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
    g.world().setService<engine::DataFolder>(
        std::make_shared<engine::DataFolder>(engine::DataFolder{"/data/here", {}}));
    g.frames(1);
    std::vector<std::string> requests;
    // beginFrame comes before setKey so that the key change belongs to the frame about to run.
    // Taking the requests after every frame means each one is counted once.
    auto frame = [&](bool held) {
        input.beginFrame();
        input.setKey(engine::Key::I, held);
        g.world().runFrame(flagrunner::testing::kFrame);
        for (std::string& path : screen.takeCaptureRequests()) requests.push_back(std::move(path));
    };
    // The key goes down in the first and sixth frames, which gives two requests; the second and
    // third frames only hold it and add none.
    for (bool held : {true, true, true, false, false, true, false}) frame(held);
    EXPECT_EQ(requests,
              (std::vector<std::string>{"/data/here/Icon1024.png", "/data/here/Icon1024.png"}));
}

TEST(ScreenCapture, LogsWhereThePictureWentOnceItIsWritten) {
    GameHarness g(1);
    auto& input = g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    auto& screen = g.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
    g.world().setService<engine::DataFolder>(
        std::make_shared<engine::DataFolder>(engine::DataFolder{"/data/here", {}}));
    const std::string saved = "screen saved to /data/here/Icon1024.png";
    // The outcome reaches captureDone after runFrame, so code that looks for it during a frame
    // finds it in the next one at the earliest.
    auto frame = [&](bool held, bool written) {
        input.beginFrame();
        input.setKey(engine::Key::I, held);
        g.world().runFrame(flagrunner::testing::kFrame);
        // What the renderer does after drawing the frame.
        for (const std::string& path : screen.takeCaptureRequests())
            screen.captureDone(path, written, written ? "" : "disk full");
    };
    // Each press is followed by a released frame, which leaves time for the outcome to be noticed
    // and makes the next key down a new press.
    frame(true, false);
    frame(false, false);
    EXPECT_EQ(g.count(saved), 0) << "a failed write is not reported as saved";
    frame(true, true);
    frame(false, true);
    // One more frame after the success, so a message repeated every frame would push the count
    // past 1.
    frame(false, true);
    EXPECT_EQ(g.count(saved), 1);
}

TEST(ScreenCapture, NothingWithoutAKeyboardOrADataFolder) {
    GameHarness g(1);
    // The screen is there from the start, so the absence of a request cannot be put down to a
    // missing Screen service.
    auto& screen = g.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
    g.frames(3);  // no input service at all
    auto& input = g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    input.beginFrame();
    input.setKey(engine::Key::I, true);
    g.world().runFrame(flagrunner::testing::kFrame);
    EXPECT_FALSE(screen.captureRequested());
}

}  // namespace
