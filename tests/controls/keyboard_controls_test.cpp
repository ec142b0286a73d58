// Keys and gamepad buttons: they press the same flags as the touch pad at the same point of the
// frame, and they alone drive the title and the settings menu. Synthetic SDL events go through
// the real event translation into the real scenes, as a player's would.
#include "controls/keyboard_controls.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/settings_menu_layout.h"
#include "engine/input/input.h"
#include "engine/input/pointer_forwarding.h"
#include "engine/input/sdl_input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "presentation/screen_layout.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// Frames 0 to 4 pass without input, so a car that turned left by itself would return a smaller
// number and fail the comparison.
constexpr int kPressFrame = 5;

enum class Press { Touch, Key, PadButton };

// The frame (one physics step each) in which the car first wants to go left, when Left is
// pressed in the input of frame kPressFrame; -1 if it never does.
int frameOfLeft(Press how) {
    GameHarness g(1);
    // A straight corridor up from the start: nothing but the press makes the car want left.
    g.useAsciiLevel("Levels/Level-p1", 0, -2, std::vector<std::string>(21, "."));
    // The world and this function share the object: the world reads it as its service, while the
    // input phase below writes to it.
    auto input = std::make_shared<engine::Input>();
    g.world().setService<engine::Input>(input);
    // The pad must be the active scheme before PadLeft's rectangle is read, as the touch case aims
    // at the middle of that rectangle.
    g.ui().IsJoystick = false;
    g.ui().setControlActive();
    g.physicsSteps(2);
    for (engine::GameObject* red : g.world().findAllWithTag("RedCar")) g.world().destroy(red);
    const engine::RectF pad = g.find("PadLeft")->getComponent<engine::RectTransform>()->worldRect();

    int frame = 0;
    // The order is the point of the test. beginFrame opens the frame's input, the press is added,
    // and pointers are then forwarded to the widgets, all before the physics step of the same
    // frame. The lambda holds frame by reference, so it sees the loop's counter.
    g.world().inputPhase = [&](engine::World& w) {
        input->beginFrame();
        if (frame == kPressFrame) {
            if (how == Press::Touch)
                input->addPointer(
                    {1, engine::PointerPhase::Down, {pad.x + pad.w / 2, pad.y + pad.h / 2}});
            // No release is ever sent, so the key stays held for the rest of the run and a late
            // reaction would still be seen, as a higher frame number.
            if (how == Press::Key) input->setKey(engine::Key::Left, true);
            if (how == Press::PadButton) input->setPadButton(engine::PadButton::DpadLeft, true);
        }
        engine::forwardPointerEvents(w, *input);
    };
    // The first frame in which the car wants left ends the search. If the press at frame 5 is
    // acted on one step late, the result is 6; if it is lost, the loop runs out at 40 and gives
    // -1.
    for (; frame < 40; ++frame) {
        g.physicsSteps(1);
        if (g.car() && g.car()->_nextDir == engine::Vec2{-1, 0}) return frame;
    }
    return -1;
}

TEST(KeyboardControls, AKeyOrGamepadButtonReachesTheCarInTheSameStepAsATouch) {
    // Each way is compared with the press frame itself, not with the others, so three equally late
    // inputs would still fail.
    EXPECT_EQ(frameOfLeft(Press::Touch), kPressFrame) << "a touch acts in its own frame's step";
    EXPECT_EQ(frameOfLeft(Press::Key), kPressFrame);
    EXPECT_EQ(frameOfLeft(Press::PadButton), kPressFrame);
}

// Zeroing the event leaves the repeat count at 0, so SDL's meaning is a fresh press, not a held
// key repeating. The keycode stays unset, so the translation has to work from the scancode.
SDL_Event keyEvent(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    return e;
}

SDL_Event padEvent(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Feeds events to the world's input one frame at a time, as the app's input phase does.
class Player {
  public:
    // Creating a Player replaces the world's input service, and input_ is a plain reference to the
    // new one. Declare the Player after its harness, and do not set another input service while it
    // is in use.
    explicit Player(GameHarness& g)
        : g_(g), input_(g.world().setService<engine::Input>(std::make_shared<engine::Input>())) {}

    // The new input frame must be opened before the events are handled, and the world runs last,
    // so that it sees the events in the frame they arrived in.
    void frame(const std::vector<SDL_Event>& events = {}) {
        input_.beginFrame();
        for (const SDL_Event& e : events) source_.handle(e, input_, screen_);
        g_.world().runFrame(flagrunner::testing::kFrame);
    }
    // Press and release go in separate frames, so one tap costs two frames and the key is held for
    // a whole one. Taps within a single frame are tested separately further down.
    void key(SDL_Scancode k) {
        frame({keyEvent(k, true)});
        frame({keyEvent(k, false)});
    }
    void pad(SDL_GameControllerButton b) {
        frame({padEvent(b, true)});
        frame({padEvent(b, false)});
    }
    engine::Input& input() { return input_; }
    engine::SdlInputSource& source() { return source_; }

  private:
    GameHarness& g_;
    engine::Input& input_;
    engine::SdlInputSource source_;
    // Passed to the event translation alone. It is never set as the world's screen service, so the
    // scenes do not lay themselves out from it.
    engine::Screen screen_;
};

engine::FocusGroup& menuFocus(GameHarness& g) {
    return *g.find("SettingMenu")->getComponent<engine::FocusGroup>();
}

// The fallback name turns a missing focus into a readable mismatch instead of a null dereference.
std::string focusedName(GameHarness& g) {
    const engine::Selectable* s = menuFocus(g).focused();
    return s ? s->gameObject().name : "(none)";
}

// The mark must reach past the focused widget on all four sides; a rectangle of the same size
// fails. A missing or hidden mark, or no focus at all, counts as false, so a passing check also
// proves that the menu is showing its focus.
bool markSurroundsFocus(GameHarness& g) {
    engine::FocusGroup& focus = menuFocus(g);
    if (!focus.mark() || !focus.mark()->activeInHierarchy() || !focus.focused()) return false;
    const engine::RectF m = focus.mark()->getComponent<engine::RectTransform>()->worldRect();
    const engine::RectF f =
        focus.focused()->gameObject().getComponent<engine::RectTransform>()->worldRect();
    return m.x < f.x && m.y < f.y && m.x + m.w > f.x + f.w && m.y + m.h > f.y + f.h;
}

TEST(TitleKeys, EnterSpaceSouthAndStartEachStartAGame) {
    struct Case {
        const char* name;
        SDL_Event down, up;
    };
    const Case cases[] = {
        {"Enter", keyEvent(SDL_SCANCODE_RETURN, true), keyEvent(SDL_SCANCODE_RETURN, false)},
        {"Space", keyEvent(SDL_SCANCODE_SPACE, true), keyEvent(SDL_SCANCODE_SPACE, false)},
        {"south", padEvent(SDL_CONTROLLER_BUTTON_A, true),
         padEvent(SDL_CONTROLLER_BUTTON_A, false)},
        {"Start", padEvent(SDL_CONTROLLER_BUTTON_START, true),
         padEvent(SDL_CONTROLLER_BUTTON_START, false)},
    };
    // A fresh world for each key keeps one start from helping the next. The harness begins in the
    // game, so the title is loaded by hand.
    for (const Case& c : cases) {
        GameHarness g(1);
        Player p(g);
        g.world().loadScene("Start");
        p.frame();
        p.frame({keyEvent(SDL_SCANCODE_A, true)});  // a key that is not a start key
        p.frame({keyEvent(SDL_SCANCODE_A, false)});
        // Sixty idle frames give a wrongly accepted key time to finish a scene change, so a
        // delayed start would be caught too.
        for (int i = 0; i < 60; ++i) p.frame();
        ASSERT_EQ(g.world().activeScene(), "Start") << c.name << ": only a start key starts";
        p.frame({c.down});
        p.frame({c.up});
        // The change of scene may take some frames. The loop stops as soon as the title is left,
        // and gives up after sixty.
        for (int i = 0; i < 60 && g.world().activeScene() == "Start"; ++i) p.frame();
        EXPECT_EQ(g.world().activeScene(), "Game") << c.name;
    }
}

TEST(MenuKeys, KeysOpenTheMenuOnResumeChangeTheSchemeAndClose) {
    GameHarness g(1);
    Player p(g);
    p.frame();
    ASSERT_TRUE(g.ui().IsJoystick);
    p.key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(g.ui().isMenuOpen());
    // Time stands still from here, yet the keys below still work, so menu handling must not depend
    // on scaled time.
    EXPECT_EQ(g.world().time().timeScale, 0);
    EXPECT_EQ(focusedName(g), "ResumeButton");
    EXPECT_TRUE(markSurroundsFocus(g));

    p.key(SDL_SCANCODE_UP);  // the online scores switch
    EXPECT_EQ(focusedName(g), "OnlineScoresToggle");
    p.key(SDL_SCANCODE_UP);  // the fullscreen switch
    EXPECT_EQ(focusedName(g), "FullscreenToggle");
    for (const char* option :
         {"ReducedMotionToggle", "VibrationToggle", "LeftHandedToggle", "FloatingStickToggle"}) {
        p.key(SDL_SCANCODE_UP);  // the play options
        EXPECT_EQ(focusedName(g), option);
    }
    p.key(SDL_SCANCODE_UP);  // the size slider
    EXPECT_EQ(focusedName(g), "SizeSlider");
    // Remembering the size keeps the check free of the starting value. Left takes one off and
    // Right puts it back, and focus stays on the slider, as the next Up starts from there.
    const float size = g.ui().JoystickSize;
    p.key(SDL_SCANCODE_LEFT);  // a focused slider takes left and right
    EXPECT_EQ(g.ui().JoystickSize, size - 1);
    p.key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(g.ui().JoystickSize, size);
    p.key(SDL_SCANCODE_UP);  // the scheme row: the toggle nearest above
    EXPECT_EQ(focusedName(g), "ControlPadToggle");
    EXPECT_TRUE(markSurroundsFocus(g));
    p.key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(g.ui().IsJoystick);
    EXPECT_TRUE(g.ui().ControlPad->activeSelf());
    // On a toggle Left moves the focus to its neighbour, unlike on the slider, where it changed
    // the value.
    p.key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(focusedName(g), "JoystickToggle");
    p.key(SDL_SCANCODE_UP);
    EXPECT_EQ(focusedName(g), "SoundIcon");
    p.key(SDL_SCANCODE_UP);  // round to the bottom row
    EXPECT_EQ(focusedName(g), "QuitButton");
    EXPECT_TRUE(g.ui().isMenuOpen()) << "moving presses nothing";

    p.key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(g.ui().isMenuOpen());
    EXPECT_EQ(g.world().time().timeScale, 1);
    EXPECT_FALSE(g.ui().IsJoystick) << "the scheme chosen stays";
    // Up was tapped many times with the menu open, and the pad scheme is now active, so any leak
    // of menu keys into the steering flags would show here.
    EXPECT_FALSE(g.ui().isPressUp) << "keys used in the menu do not steer";
}

TEST(MenuKeys, GamepadOpensChangesTheSchemeResumesAndQuits) {
    GameHarness g(1);
    Player p(g);
    p.frame();
    p.pad(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(g.ui().isMenuOpen());
    EXPECT_EQ(focusedName(g), "ResumeButton");
    // Online scores, fullscreen, the four play options, size, pad.
    for (int i = 0; i < 8; ++i) p.pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    p.pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(g.ui().IsJoystick);
    EXPECT_FALSE(g.ui().isPressFart) << "south in the menu is not smoke";
    // Eight steps down retrace the eight up and must end on RESUME, which shows that picking a
    // scheme did not move the focus.
    for (int i = 0; i < 8; ++i) p.pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(g), "ResumeButton");
    p.pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(g.ui().isMenuOpen());
    EXPECT_EQ(g.world().time().timeScale, 1);

    p.pad(SDL_CONTROLLER_BUTTON_START);
    p.pad(SDL_CONTROLLER_BUTTON_B);  // east closes
    EXPECT_FALSE(g.ui().isMenuOpen());

    p.pad(SDL_CONTROLLER_BUTTON_START);
    p.pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(g), "ExitButton");
    p.pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(g), "QuitButton");
    // Checked before the press, so that merely reaching the button cannot be what asks to quit.
    EXPECT_FALSE(p.input().quitRequested());
    p.pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(p.input().quitRequested());
    EXPECT_EQ(g.world().activeScene(), "Game") << "quitting is not leaving to the title";
}

TEST(MenuKeys, EnterOnQuitAsksTheAppToCloseAlsoWithKeysTappedWithinAFrame) {
    GameHarness g(1);
    Player p(g);
    p.frame();
    // Each key down and up again before the frame runs, as a quick tap (or a tool) sends them.
    auto tap = [&](SDL_Scancode k) { p.frame({keyEvent(k, true), keyEvent(k, false)}); };
    tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(g.ui().isMenuOpen());
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(focusedName(g), "QuitButton");
    tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(p.input().quitRequested());
}

TEST(MenuKeys, ARowAddedToTheMenuJoinsTheFocusOrderWhereItSits) {
    GameHarness g(1);
    Player p(g);
    // Another row, as a later menu entry would bring: a button between ONLINE SCORES and RESUME.
    engine::GameObject& row = engine::createUiObject(g.world(), "ExtraRow", g.ui().SettingMenu);
    bool pressed = false;
    row.addComponent<engine::Button>().onClick.add([&] { pressed = true; });
    auto& rows = g.ui().SettingMenu->getComponent<SettingsMenuLayout>()->rows;
    const auto resume = std::find_if(rows.begin(), rows.end(),
                                     [](const auto& r) { return r.row->name == "ResumeButton"; });
    // Inserting before RESUME puts the row just above it. The insertion invalidates the resume
    // iterator, so it must not be used afterwards.
    rows.insert(resume, {&row, true, nullptr});
    // The list was changed from outside, so the layout has to be applied again for the new row to
    // get its place.
    g.find("Canvas")->getComponent<ScreenLayout>()->apply();
    p.frame();
    p.key(SDL_SCANCODE_ESCAPE);
    p.key(SDL_SCANCODE_UP);
    // One step up from RESUME now lands on the new row, where it would otherwise reach the online
    // scores switch.
    EXPECT_EQ(focusedName(g), "ExtraRow");
    EXPECT_TRUE(markSurroundsFocus(g));
    p.key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(pressed);
    p.key(SDL_SCANCODE_UP);
    EXPECT_EQ(focusedName(g), "OnlineScoresToggle");
    // Focus is on the online scores switch at this point, so the step down has to pass over the
    // hidden row to reach RESUME.
    row.setActive(false);  // a row hidden is skipped
    p.key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focusedName(g), "ResumeButton");
}

TEST(MenuKeys, ThePointerHidesTheMarkAndAPressFirstBringsItBack) {
    GameHarness g(1);
    Player p(g);
    p.frame();
    p.key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(markSurroundsFocus(g));
    // Player::frame accepts SDL events only, so its steps are repeated here by hand with a pointer
    // added directly. The order is the same: open the frame, add the input, run the world.
    p.input().beginFrame();
    p.input().addPointer({1, engine::PointerPhase::Down, {5, 5}});
    g.world().runFrame(flagrunner::testing::kFrame);
    EXPECT_FALSE(menuFocus(g).markShown());
    EXPECT_FALSE(menuFocus(g).mark()->activeSelf());
    p.key(SDL_SCANCODE_RETURN);  // shows the mark on RESUME, presses nothing yet
    EXPECT_TRUE(markSurroundsFocus(g));
    EXPECT_TRUE(g.ui().isMenuOpen());
    p.key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(g.ui().isMenuOpen());
}

TEST(MenuKeys, AGamepadUnpluggedInPlayOpensTheMenu) {
    GameHarness g(1);
    Player p(g);
    p.input().setPadConnected(true);  // as SDL_CONTROLLERDEVICEADDED does for a real pad
    p.frame();
    ASSERT_FALSE(g.ui().isMenuOpen());
    // The zeroed event names device 0 and no real pad was opened, so the test relies on the
    // removal clearing the connected state set above.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 0;
    p.frame({removed});
    EXPECT_TRUE(g.ui().isMenuOpen());
    EXPECT_EQ(g.world().time().timeScale, 0);
    // A second frame without events shows that the loss is acted on once: the menu is not toggled
    // shut again while the pad stays away.
    p.frame();
    EXPECT_TRUE(g.ui().isMenuOpen()) << "and it stays open";
}

}  // namespace
