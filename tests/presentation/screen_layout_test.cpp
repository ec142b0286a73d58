// The real scenes laid out headless on phone and desktop screens: every touch target a thumb's
// size (48 CSS pixels, or window points at the display's density), the HUD's text legible, the
// portrait maze view most of the screen, nothing under the safe-area insets, and a new layout as
// soon as the screen turns.
#include "presentation/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>

#include "controls/settings_menu_layout.h"
#include "controls/ui.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "presentation/layout_report.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

struct ScreenCase {
    const char* name;
    int pointsW, pointsH, pixelsW, pixelsH;
    float dpi;
    engine::Insets safe;  // points
};

// A phone at device scale 3 (dpi 480: 160 per CSS pixel), with and without a notch; desktop
// windows at the common density and at a dense one that the system does not scale.
const ScreenCase kScreens[] = {
    {"PhonePortrait", 390, 844, 1170, 2532, 480, {}},
    {"PhoneLandscape", 844, 390, 2532, 1170, 480, {}},
    {"PhonePortraitNotched", 390, 844, 1170, 2532, 480, {47, 0, 34, 0}},
    {"PhoneLandscapeNotched", 844, 390, 2532, 1170, 480, {0, 47, 21, 47}},
    {"SmallPhonePortrait", 320, 568, 640, 1136, 320, {20, 0, 0, 0}},
    {"DesktopWindow", 1280, 720, 1280, 720, 96, {}},
    {"DesktopFullHd", 1920, 1080, 1920, 1080, 96, {}},
    {"DenseDesktopUnscaled", 1280, 720, 1280, 720, 192, {}},
    {"DesktopPortraitWindow", 720, 1280, 720, 1280, 96, {}},
};

float pointsPerDp(const ScreenCase& s) {
    return std::max(1.0f, s.dpi * float(s.pointsW) / float(s.pixelsW) / engine::Screen::kDpInch);
}

engine::Screen& useScreen(GameHarness& g, const ScreenCase& s) {
    auto* screen = g.world().service<engine::Screen>();
    if (!screen) screen = &g.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
    screen->windowWidth = s.pointsW;
    screen->windowHeight = s.pointsH;
    screen->pixelWidth = s.pixelsW;
    screen->pixelHeight = s.pixelsH;
    screen->dpi = s.dpi;
    screen->safeArea = s.safe;
    screen->fitCanvas();
    return *screen;
}

bool inside(const engine::RectF& r, const engine::RectF& box) {
    constexpr float e = 0.01f;
    return r.x >= box.x - e && r.y >= box.y - e && r.x + r.w <= box.x + box.w + e &&
           r.y + r.h <= box.y + box.h + e;
}

bool overlap(const engine::RectF& a, const engine::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::RectF safeRect(const ScreenCase& s) {
    return {s.safe.left, s.safe.top, float(s.pointsW) - s.safe.left - s.safe.right,
            float(s.pointsH) - s.safe.top - s.safe.bottom};
}

// Every target a press can reach is a thumb's size and lies clear of the insets; `expected`
// names those that must be among them.
void expectThumbSized(const LayoutReport& report, const ScreenCase& s,
                      std::initializer_list<const char*> expected, const std::string& scene) {
    const float minimum = 48 * pointsPerDp(s);
    for (const char* name : expected) {
        const bool found =
            std::any_of(report.targets.begin(), report.targets.end(),
                        [&](const TouchTarget& t) { return t.name == name && t.active; });
        EXPECT_TRUE(found) << scene << ": " << name << " is not on screen";
    }
    for (const TouchTarget& t : report.targets) {
        if (!t.active) continue;
        EXPECT_GE(std::min(t.rect.w, t.rect.h), minimum - 0.01f)
            << scene << ": " << t.name << " is " << t.rect.w << " x " << t.rect.h;
        EXPECT_TRUE(inside(t.rect, safeRect(s)))
            << scene << ": " << t.name << " at " << t.rect.x << ", " << t.rect.y << " size "
            << t.rect.w << " x " << t.rect.h;
    }
}

const TouchTarget* target(const LayoutReport& report, const std::string& name) {
    for (const TouchTarget& t : report.targets)
        if (t.name == name) return &t;
    return nullptr;
}

// A text's line height in window points.
float lineHeight(GameHarness& g, const std::string& name, const engine::Screen& screen) {
    auto* text = g.find(name)->getComponent<engine::Text>();
    const float scale = text->gameObject().getComponent<engine::RectTransform>()->lossyScale().y;
    return text->pixelScale() * float(text->font->lineHeight) * scale *
           screen.windowLetterbox().scale;
}

class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, EveryTargetIsThumbSizedAndTheTextLegible) {
    const ScreenCase& s = GetParam();
    GameHarness g(1);
    const engine::Screen& screen = useScreen(g, s);
    g.frames(2);

    LayoutReport play = reportLayout(g.world());
    EXPECT_EQ(play.orientation,
              s.pointsH > s.pointsW ? Orientation::Portrait : Orientation::Landscape);
    expectThumbSized(play, s, {"Joystick", "SmokeButton", "MenuButton"}, "play");
    const float dp = pointsPerDp(s);
    for (const char* label : {"HighScoreLabel", "ScoreLabel"})
        EXPECT_GE(lineHeight(g, label, screen), 12 * dp - 0.01f) << label;
    for (const char* number : {"HighScore", "Score", "RoundText"})
        EXPECT_GE(lineHeight(g, number, screen), 16 * dp - 0.01f) << number;

    // The controls and the gear apart from each other; in portrait, below the maze view.
    const char* controls[] = {"Joystick", "SmokeButton", "MenuButton"};
    for (const char* a : controls) {
        for (const char* b : controls) {
            if (a != b) {
                EXPECT_FALSE(overlap(target(play, a)->rect, target(play, b)->rect)) << a << b;
            }
        }
    }
    if (play.orientation == Orientation::Portrait) {
        const engine::RectF view = *play.mazeView;
        EXPECT_GE(view.w * view.h, 0.55f * float(s.pointsW * s.pointsH));
        EXPECT_FLOAT_EQ(view.w, safeRect(s).w);
        if (s.pointsH >= 800) {  // a phone of today's size has room for them below the view
            for (const char* c : {"Joystick", "SmokeButton"}) {
                EXPECT_FALSE(overlap(target(play, c)->rect, view)) << c;
            }
        }
    }

    g.ui().IsJoystick = false;
    g.ui().setControlActive();
    g.frames(1);
    expectThumbSized(reportLayout(g.world()), s, {"PadUp", "PadDown", "PadLeft", "PadRight"},
                     "pad");

    // The menu, a page at a time where the screen is small: every page's targets thumb-sized,
    // and every row on one of them.
    g.ui().openSettingMenu();
    g.frames(1);
    auto& menu = *g.ui().SettingMenu->getComponent<SettingsMenuLayout>();
    std::set<std::string> seen;
    for (int page = 0; page < menu.pageCount(); ++page) {
        const LayoutReport r = reportLayout(g.world());
        expectThumbSized(r, s, {"ResumeButton", "ExitButton"}, "menu");
        for (const TouchTarget& t : r.targets)
            if (t.active) seen.insert(t.name);
        menu.turnPage();
        g.frames(1);
    }
    EXPECT_EQ(menu.page(), 0) << "the last page turns back to the first";
    for (const char* row :
         {"SoundIcon", "JoystickToggle", "ControlPadToggle", "SizeSlider", "SizeHandle",
          "FloatingStickToggle", "LeftHandedToggle", "VibrationToggle", "ReducedMotionToggle",
          "FullscreenToggle", "OnlineScoresToggle"})
        EXPECT_TRUE(seen.count(row)) << row << " is on no page of the menu";
    g.ui().closeSettingMenu();

    g.world().loadScene("Start");
    g.frames(2);
    expectThumbSized(reportLayout(g.world()), s, {"StartButton"}, "title");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLayout, TurningThePhoneSwitchesTheLayoutAtOnce) {
    GameHarness g(1);
    useScreen(g, kScreens[0]);
    g.frames(2);
    auto* camera = g.find("Main Camera")->getComponent<engine::Camera>();
    const engine::RectF portraitView = camera->viewport;
    EXPECT_EQ(reportLayout(g.world()).orientation, Orientation::Portrait);

    useScreen(g, kScreens[1]);
    g.frames(1);
    const LayoutReport turned = reportLayout(g.world());
    EXPECT_EQ(turned.orientation, Orientation::Landscape);
    EXPECT_GT(camera->viewport.w, camera->viewport.h);
    EXPECT_NE(camera->viewport.w, portraitView.w);
    // The stick measures itself where it now is: a press at its centre steers nothing.
    const TouchTarget* stick = target(turned, "Joystick");
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->active);
    EXPECT_LT(stick->rect.y + stick->rect.h, float(kScreens[1].pointsH) + 0.01f);
}

TEST(ScreenLayout, TheSizeSliderScalesTheStickSmokeAndGearTogether) {
    GameHarness g(1);
    useScreen(g, kScreens[0]);
    g.frames(2);
    auto sizes = [&] {
        const LayoutReport r = reportLayout(g.world());
        return std::array<float, 3>{target(r, "Joystick")->rect.w, target(r, "SmokeButton")->rect.w,
                                    target(r, "MenuButton")->rect.w};
    };
    const auto before = sizes();
    g.ui().openSettingMenu();
    g.frames(1);
    g.find("SizeSlider")->getComponent<engine::Slider>()->setValue(15);
    g.ui().closeSettingMenu();
    g.frames(1);
    const auto after = sizes();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i] / before[i], 1.5f, 0.01f);
    // Still clear of the screen's edges at the largest size.
    for (const TouchTarget& t : reportLayout(g.world()).targets) {
        if (t.active) {
            EXPECT_TRUE(inside(t.rect, safeRect(kScreens[0]))) << t.name;
        }
    }
}

// The initials entry keeps clear of the logo: under the high score, beside the logo on a phone on
// its side, or, where neither leaves its arrows a thumb's size, over the whole screen with the
// logo and the high score put away until it closes.
TEST(ScreenLayout, TheInitialsEntryKeepsClearOfTheLogo) {
    struct Case {
        ScreenCase screen;
        bool logoShown;
    };
    const Case cases[] = {
        {kScreens[0], true},                                        // under the high score
        {kScreens[1], true},                                        // beside the logo
        {{"DesktopFullHd", 1920, 1080, 1920, 1080, 96, {}}, true},  // under the high score
        {{"SmallFourByThree", 480, 360, 960, 720, 320, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.name);
        GameHarness g(1);
        useScreen(g, c.screen);
        ASSERT_TRUE(g.endGameWith(12340));
        g.frames(2);
        const LayoutReport r = reportLayout(g.world());
        const auto entry = std::find_if(r.panels.begin(), r.panels.end(), [](const TouchTarget& p) {
            return p.name == "InitialsEntry";
        });
        ASSERT_NE(entry, r.panels.end());
        EXPECT_TRUE(inside(entry->rect, safeRect(c.screen)));
        EXPECT_EQ(r.logo.has_value(), c.logoShown);
        if (r.logo) {
            EXPECT_FALSE(overlap(entry->rect, *r.logo));
        }
        const bool scoreShown = std::any_of(r.texts.begin(), r.texts.end(), [](const ShownText& t) {
            return t.text.starts_with("HI-SCORE");
        });
        EXPECT_EQ(scoreShown, c.logoShown);
        expectThumbSized(r, c.screen, {"InitialUp1", "InitialDown3", "InitialsOk"}, "initials");

        for (char letter : {'A', 'B', 'C'})
            g.find("InitialsEntry")->getComponent<InitialsEntry>()->type(letter);
        g.frames(1);
        EXPECT_TRUE(reportLayout(g.world()).logo.has_value()) << "back once the entry closes";
    }
}

}  // namespace
