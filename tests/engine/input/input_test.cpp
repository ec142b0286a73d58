// Input: key edges, pointers, focus, the gamepad, SDL events translated into all of these, and
// pointer events reaching the interface.
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/input/pointer_forwarding.h"
#include "engine/input/sdl_input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Feeds key, pointer, focus and gamepad changes into Input and reads back what one frame of a game
// would see. The first tests call its setters directly. The fixture in the middle sends hand-built
// SDL events through SdlInputSource, which translates them into the same setters using the window
// size held by Screen. The last test passes pointer events on to interface buttons. Throughout,
// beginFrame marks a new frame: it clears the edges and events of the previous one but keeps what
// is still held.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

// Lets GoogleTest print the three flags by name when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

Edges edges(const Input& in, Key k) {
    return {in.keyDown(k), in.keyHeld(k), in.keyUp(k)};
}

TEST(InputKeys, DownAndUpAreEdgesOfOneFrameAndRepeatsDoNothing) {
    Input in;
    struct Step {
        const char* what;
        std::vector<bool> presses;  // this frame's key events for I, in order
        Edges expected;
    };
    // The rows share one Input and run in order, so each depends on the state left by the row
    // before; a new row in the middle can change what later rows should expect. In the tap row
    // both edges are set although the key is no longer held, so a press shorter than a frame is
    // not lost.
    const Step steps[] = {
        {"nothing yet", {}, {false, false, false}},
        {"pressed", {true}, {true, true, false}},
        {"still held: no second down", {}, {false, true, false}},
        {"a repeat is no new press", {true}, {false, true, false}},
        {"released", {false}, {false, false, true}},
        {"released again: nothing", {false}, {false, false, false}},
        {"tapped within one frame", {true, false}, {true, false, true}},
        {"quiet", {}, {false, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Must come before the row's key events, or edges from the previous row would still be
        // set.
        in.beginFrame();
        for (bool down : s.presses) in.setKey(Key::I, down);
        EXPECT_EQ(edges(in, Key::I), s.expected);
        EXPECT_EQ(edges(in, Key::P), (Edges{false, false, false})) << "other keys untouched";
    }
    in.setKey(Key::Unknown, true);  // keys the engine does not name are ignored
    EXPECT_FALSE(in.keyHeld(Key::Unknown));
}

TEST(InputPointers, WidgetsAlwaysSeeDownMovesThenUpPerFinger) {
    Input in;
    in.beginFrame();
    in.addPointer({7, PointerPhase::Move, {1, 1}});  // never went down: dropped
    in.addPointer({7, PointerPhase::Down, {10, 10}});
    in.addPointer({8, PointerPhase::Down, {500, 20}});  // a second finger
    in.addPointer({7, PointerPhase::Down, {11, 11}});   // already down: dropped
    in.addPointer({7, PointerPhase::Move, {12, 14}});
    in.addPointer({9, PointerPhase::Up, {0, 0}});  // never went down: dropped
    // Six events went in and three remain: the two first presses and the one move by a finger that
    // is down.
    ASSERT_EQ(in.pointerEvents().size(), 3u);
    EXPECT_EQ(in.pointerEvents()[2].position, (Vec2{12, 14}));
    EXPECT_EQ(in.pointersDown().size(), 2u);
    // The position follows the last accepted move. The dropped second press at (11, 11) left no
    // mark.
    EXPECT_EQ(in.pointersDown().at(7), (Vec2{12, 14}));

    in.beginFrame();
    // Only the event list is emptied by a new frame; both fingers still count as down, so the
    // release below is accepted.
    EXPECT_TRUE(in.pointerEvents().empty());
    in.addPointer({7, PointerPhase::Up, {12, 14}});
    EXPECT_EQ(in.pointersDown().size(), 1u);
    EXPECT_EQ(in.pointersDown().count(8), 1u);
}

TEST(InputFocus, LosingFocusReleasesEverythingOnceAndFlagsTheFrame) {
    Input in;
    in.beginFrame();
    in.setKey(Key::Left, true);
    in.setPadConnected(true);
    in.setPadButton(PadButton::South, true);
    in.setPadStick({0, 1});
    in.addPointer({3, PointerPhase::Down, {100, 100}});

    // Starting a new frame removes the press edges and the pointer's Down event, so what is read
    // below comes from the loss of focus alone.
    in.beginFrame();
    in.loseFocus();
    EXPECT_TRUE(in.focusLostThisFrame());
    EXPECT_FALSE(in.hasFocus());
    EXPECT_TRUE(in.keyUp(Key::Left));
    EXPECT_FALSE(in.keyHeld(Key::Left));
    EXPECT_TRUE(in.padUp(PadButton::South));
    EXPECT_EQ(in.padStick(), (Vec2{0, 0}));
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    // A held finger ends with Cancel and not Up, so a widget can tell an interruption from a
    // finished tap.
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Cancel);
    EXPECT_EQ(in.pointerEvents()[0].pointerId, 3);
    EXPECT_TRUE(in.pointersDown().empty());
    in.loseFocus();  // said twice: still one loss
    // The pointer was already removed from the set by the first call, so there is nothing left to
    // cancel.
    EXPECT_EQ(in.pointerEvents().size(), 1u);

    in.beginFrame();
    // The flag lasts one frame, while the missing focus itself lasts until gainFocus.
    EXPECT_FALSE(in.focusLostThisFrame());
    in.gainFocus();
    EXPECT_TRUE(in.focusGainedThisFrame());
    EXPECT_TRUE(in.hasFocus());

    in.beginFrame();
    in.setKey(Key::Space, true);
    in.enterBackground();
    EXPECT_TRUE(in.wentToBackground());
    EXPECT_TRUE(in.inBackground());
    // Going to the background lets go of held keys just as losing focus does.
    EXPECT_TRUE(in.keyUp(Key::Space));
    in.beginFrame();
    in.enterForeground();
    EXPECT_TRUE(in.cameToForeground());
    EXPECT_FALSE(in.inBackground());
    EXPECT_FALSE(in.quitRequested());
    in.requestQuit();
    // A new frame is begun on purpose, to show that the request outlives the clearing of one-frame
    // flags.
    in.beginFrame();
    EXPECT_TRUE(in.quitRequested()) << "a quit request stays";
}

TEST(InputGamepad, StickDeadZoneAndDirectionsFromEverySource) {
    Input in;
    in.setPadConnected(true);
    struct StickCase {
        Vec2 raw;
        Vec2 expected;
    };
    // With halfway at 0.625, the dead zone ends at 0.25, and travel beyond it is stretched to the
    // full range: (0.625 - 0.25) / (1 - 0.25) = 0.5. The diagonal (0.15, -0.15) has a length of
    // about 0.21 and so also reads as zero.
    const StickCase sticks[] = {
        {{0.2f, 0}, {0, 0}},  // inside the dead zone
        {{0.15f, -0.15f}, {0, 0}},  {{1, 0}, {1, 0}},
        {{0, -0.625f}, {0, -0.5f}},  // halfway between the dead zone and full travel
        {{2, 0}, {1, 0}},            // clamped
    };
    for (const StickCase& c : sticks) {
        in.setPadStick(c.raw);
        EXPECT_NEAR(in.padStick().x, c.expected.x, 1e-5);
        EXPECT_NEAR(in.padStick().y, c.expected.y, 1e-5);
    }

    struct DirectionCase {
        const char* what;
        std::function<void(Input&)> act;
        Direction direction;
    };
    const DirectionCase directions[] = {
        {"arrow", [](Input& i) { i.setKey(Key::Up, true); }, Direction::Up},
        {"WASD", [](Input& i) { i.setKey(Key::A, true); }, Direction::Left},
        {"d-pad", [](Input& i) { i.setPadButton(PadButton::DpadDown, true); }, Direction::Down},
        {"stick",
         [](Input& i) {
             i.setPadStick({0.9f, 0.1f});
         },
         Direction::Right},
    };
    for (const DirectionCase& c : directions) {
        SCOPED_TRACE(c.what);
        // A new Input for each case, so a direction held by an earlier source cannot make a later
        // one pass.
        Input fresh;
        fresh.setPadConnected(true);
        c.act(fresh);
        // All four directions are checked, so a source that sets a second one fails too. The stick
        // case is tilted slightly upward and must still count only as Right.
        for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
            EXPECT_EQ(fresh.directionHeld(d), d == c.direction);
    }

    in.setPadButton(PadButton::Start, true);
    in.setPadConnected(false);
    EXPECT_FALSE(in.padHeld(PadButton::Start)) << "an unplugged pad lets go";
    // Unplugging gives a normal release edge, so code that waits for the button to come up is not
    // left hanging.
    EXPECT_TRUE(in.padUp(PadButton::Start));
    EXPECT_EQ(in.padStick(), (Vec2{0, 0}));
}

// SDL events as they arrive, without a window: the Screen says how big the window is.
class SdlEventsTest : public ::testing::Test {
  protected:
    // Begins a frame, so each test can send events straight away.
    SdlEventsTest() {
        // A 960 x 600 window: the canvas at half size, 30-point bars above and below.
        screen.windowWidth = 960;
        screen.windowHeight = 600;
        in.beginFrame();
    }
    // Every event takes the same route as in a running program, through handle, so the tests cover
    // the translation as well as the state.
    void send(const SDL_Event& e) { source.handle(e, in, screen); }
    void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        send(e);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep their id and coordinates in
        // different members, so the right one must be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            // Motion is sent with the left button held, as in a drag. Only the missing press can
            // then explain why a move is dropped.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        send(e);
    }

    Screen screen;
    Input in;
    SdlInputSource source;
};

TEST_F(SdlEventsTest, KeysMapByPlaceAndRepeatsAreIgnored) {
    // AC_BACK is the code SDL gives for the Android back button, so back and Escape reach the game
    // as one key. Left shift stands for the keys that have no name here.
    const std::pair<SDL_Scancode, Key> map[] = {
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_I, Key::I},
        {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_LSHIFT, Key::Unknown},
    };
    for (auto [code, expected] : map) EXPECT_EQ(SdlInputSource::keyFor(code), expected) << code;

    key(SDL_SCANCODE_P, true);
    EXPECT_TRUE(in.keyDown(Key::P));
    in.beginFrame();
    // Flagged as a repeat, as SDL does while a key is held down: the key stays held, but no second
    // press edge appears.
    key(SDL_SCANCODE_P, true, /*repeat=*/true);
    EXPECT_FALSE(in.keyDown(Key::P));
    EXPECT_TRUE(in.keyHeld(Key::P));
    key(SDL_SCANCODE_P, false);
    EXPECT_TRUE(in.keyUp(Key::P));
}

TEST_F(SdlEventsTest, MouseAndFingersBecomePointersInCanvasUnits) {
    mouse(SDL_MOUSEMOTION, 5, 5);        // a drag begun outside the window: no press, so nothing
    mouse(SDL_MOUSEBUTTONDOWN, 0, 30);   // the canvas's top-left corner
    mouse(SDL_MOUSEMOTION, 480, 300);    // its centre
    mouse(SDL_MOUSEBUTTONUP, 960, 570);  // its bottom-right corner
    // SDL can report a touch a second time as a mouse event carrying this id. Accepting it would
    // count one finger as two pointers.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);  // a touch SDL echoed as a mouse
    ASSERT_EQ(in.pointerEvents().size(), 3u);
    // The reference points into the event list, so it is used only before the next beginFrame
    // empties that list.
    const PointerEvent& down = in.pointerEvents()[0];
    EXPECT_EQ(down.pointerId, PointerEvent::kMousePointer);
    EXPECT_EQ(down.phase, PointerPhase::Down);
    // Window y grows downward and canvas y upward. At half size, the point (0, 30) gives x = 0 * 2
    // = 0 and y = (570 - 30) * 2 = 1080, where 570 is the lower edge of the canvas in the window.
    EXPECT_EQ(down.position, (Vec2{0, 1080}));
    EXPECT_EQ(in.pointerEvents()[1].position, (Vec2{960, 540}));
    EXPECT_EQ(in.pointerEvents()[2].phase, PointerPhase::Up);
    EXPECT_EQ(in.pointerEvents()[2].position, (Vec2{1920, 0}));

    in.beginFrame();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 4;
    f.tfinger.x = 0.25f;  // fractions of the window
    f.tfinger.y = 0.5f;
    send(f);
    f.tfinger.fingerId = 5;
    f.tfinger.x = 0.75f;
    send(f);
    // The event is reused, so finger 4 is released with the x left over from finger 5. Its release
    // is therefore checked by id and not by position.
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 4;
    send(f);
    ASSERT_EQ(in.pointerEvents().size(), 3u);
    EXPECT_EQ(in.pointerEvents()[0].pointerId, 4);
    // A quarter of 960 is 240, doubled to 480. Half of 600 is 300, and (570 - 300) * 2 = 540.
    EXPECT_EQ(in.pointerEvents()[0].position, (Vec2{480, 540}));
    EXPECT_EQ(in.pointerEvents()[1].pointerId, 5);
    EXPECT_EQ(in.pointerEvents()[1].position, (Vec2{1440, 540}));
    EXPECT_EQ(in.pointersDown().count(5), 1u);
    EXPECT_EQ(in.pointersDown().count(4), 0u);
}

TEST_F(SdlEventsTest, ControllerAndWindowEvents) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    // No connect event is sent first; the button event by itself has to be enough.
    send(e);
    EXPECT_TRUE(in.padDown(PadButton::South));
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    send(e);
    EXPECT_TRUE(in.directionHeld(Direction::Left));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL counts the vertical axis as positive downward, so the sign is turned round to make up
    // positive, as on the canvas.
    axis.caxis.value = -32767;  // pushed away from the player: up
    send(axis);
    EXPECT_NEAR(in.padStick().y, 1, 1e-5);
    EXPECT_TRUE(in.directionHeld(Direction::Up));

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(w);
    EXPECT_TRUE(in.focusLostThisFrame());
    // Pressed at the start of this test and never released by an event, so only the loss of focus
    // can have let it go.
    EXPECT_FALSE(in.padHeld(PadButton::South));

    SDL_Event app{};
    app.type = SDL_APP_WILLENTERBACKGROUND;
    send(app);
    EXPECT_TRUE(in.inBackground());
    app.type = SDL_APP_DIDENTERFOREGROUND;
    send(app);
    EXPECT_FALSE(in.inBackground());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(in.quitRequested());
}

TEST(PointerForwarding, ReachesTheInterfaceSoTwoFingersHoldTwoButtons) {
    World world;
    // The forwarding call is given only a world and an input, so the interface has to be found as
    // a service of that world.
    world.setService<UiSystem>(std::make_shared<UiSystem>());
    GameObject& canvas = createUiObject(world, "Canvas");
    canvas.addComponent<Canvas>();
    auto makeButton = [&](const char* name, Vec2 at) -> Button& {
        GameObject& o = createUiObject(world, name, &canvas);
        auto* rect = o.getComponent<RectTransform>();
        // Anchored at the canvas's lower-left corner, so anchoredPosition uses the same units and
        // origin as pointer positions. The presses below can then reuse the same numbers.
        rect->setAnchors({0, 0});
        rect->anchoredPosition = at;
        rect->sizeDelta = {100, 100};
        o.addComponent<Image>();
        return o.addComponent<Button>();
    };
    Button& pad = makeButton("Pad", {200, 200});
    Button& smoke = makeButton("Smoke", {1700, 200});
    int clicks = 0;
    // Captures the counter by reference, so clicks must outlive every call that can fire the
    // button.
    smoke.onClick.add([&] { ++clicks; });

    Input in;
    in.beginFrame();
    in.addPointer({1, PointerPhase::Down, {200, 200}});
    in.addPointer({2, PointerPhase::Down, {1700, 200}});
    // Forwarded once per frame, after the frame's events are in and before beginFrame clears them.
    forwardPointerEvents(world, in);
    EXPECT_TRUE(pad.isPressed());
    EXPECT_TRUE(smoke.isPressed());

    in.beginFrame();
    in.addPointer({2, PointerPhase::Up, {1700, 200}});
    forwardPointerEvents(world, in);
    // Finger 2 went down and came up on the same button, which makes one click. Each finger is
    // followed separately, so pad is not affected.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(pad.isPressed()) << "the other finger still holds the pad";

    in.beginFrame();
    // Finger 1 is still down, so losing focus adds a Cancel for it, and forwarding that event
    // releases the button.
    in.loseFocus();
    forwardPointerEvents(world, in);
    EXPECT_FALSE(pad.isPressed()) << "focus lost: the held finger is cancelled";

    // The input still holds the Cancel event, so the call has something to forward and must cope
    // with having no receiver.
    World bare;  // no interface service: nothing to do, nothing breaks
    forwardPointerEvents(bare, in);
}

}  // namespace
