// The round clear's title and its fuel tally are both read whole on every screen shape: the
// tally goes under the title, inside the maze view; the lucky flag's tally keeps its own place.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "presentation/screen_layout.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

engine::RectF rectOf(GameHarness& g, const char* name) {
    return g.find(name)->getComponent<engine::RectTransform>()->worldRect();
}

bool overlap(const engine::RectF& a, const engine::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(RoundClearPanels, TheTallyGoesUnderTheTitleOnEveryScreen) {
    const struct {
        int w, h;
        float dpi;
    } screens[] = {{1920, 1080, 96}, {1280, 720, 96}, {1170, 2532, 480}, {2532, 1170, 480}};
    for (const auto& s : screens) {
        GameHarness g(1);
        auto& screen = g.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
        screen.windowWidth = screen.pixelWidth = s.w;
        screen.windowHeight = screen.pixelHeight = s.h;
        screen.dpi = s.dpi;
        screen.fitCanvas();
        g.frames(30);
        const engine::RectF lucky = [&] {  // the lucky flag's tally, where it stands alone
            g.settings().isBonusTime = true;
            g.frames(40);
            const engine::RectF r = rectOf(g, "FuelTally");
            g.settings().isBonusTime = false;
            g.frames(2);
            return r;
        }();
        g.ui().MsgWin->setActive(true);
        g.settings().isBonusTime = true;
        g.frames(40);  // the card has popped in to full size
        const engine::RectF title = rectOf(g, "MsgWin");
        const engine::RectF tally = rectOf(g, "FuelTally");
        const engine::RectF view =
            g.find("Canvas")->getComponent<ScreenLayout>()->current().mazeView;
        EXPECT_FALSE(overlap(title, tally)) << s.w << "x" << s.h;
        EXPECT_LT(tally.y + tally.h, title.y + 0.01f) << s.w << "x" << s.h;
        EXPECT_GE(tally.y, view.y) << "inside the maze view, " << s.w << "x" << s.h;
        g.ui().MsgWin->setActive(false);
        g.settings().isBonusTime = false;
        g.frames(2);
        g.settings().isBonusTime = true;
        g.frames(40);
        EXPECT_EQ(rectOf(g, "FuelTally").y, lucky.y) << "back in its own place, " << s.w;
    }
}

}  // namespace
