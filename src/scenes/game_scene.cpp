/*
 * Builds the scene a round is played in and registers it under the name "Game" with the steps that
 * load it. The builders run in a fixed order and share three objects: UI gets what input and
 * messages act on, Settings gets the radar markers and spare-car icons, and ScreenLayout gets the
 * pieces whose places it decides. Many pieces are therefore made with an empty Place. Later
 * builders read pointers that earlier ones stored, and the order of creation under the canvas also
 * decides what lies over what, so calls cannot be moved freely.
 */
#include "scenes/game_scene.h"

#include <iterator>
#include <memory>
#include <string>

#include "controls/change_size.h"
#include "controls/control_setup.h"
#include "controls/controls_fade.h"
#include "controls/fullscreen_switch.h"
#include "controls/keyboard_controls.h"
#include "controls/online_scores_switch.h"
#include "controls/play_option_switch.h"
#include "controls/play_options.h"
#include "controls/settings_menu_layout.h"
#include "controls/ui.h"
#include "engine/app/device_abilities.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "flow/flag_kinds.h"
#include "flow/settings.h"
#include "platform/joystick_control.h"
#include "platform/stick_zone.h"
#include "presentation/camera_pos.h"
#include "presentation/change_sound_icon.h"
#include "presentation/flash_car.h"
#include "presentation/flash_special_flag.h"
#include "presentation/fuel_bar.h"
#include "presentation/game_layout.h"
#include "presentation/offscreen_arrows.h"
#include "presentation/radar_marker.h"
#include "presentation/radar_maze.h"
#include "presentation/screen_layout.h"
#include "presentation/show_challenge_stage.h"
#include "presentation/sound_manager.h"
#include "scenes/moments_builder.h"
#include "scenes/prefabs.h"
#include "scenes/ui_builder.h"
#include "scenes/watch_builder.h"
#include "shell/screen_capture.h"

namespace flagrunner {

namespace {
using engine::Vec2;
using ui::Place;

constexpr float kUnitsPerCell = 64;  // at first; the screen's layout sets the view
// 1080 / 64 / 2 = 8.4375, so the view starts 16.875 units high. The division stays fractional
// because kUnitsPerCell is a float; with integers it would come to 8.
constexpr float kCameraHalfHeight = 1080 / kUnitsPerCell / 2;
constexpr engine::Color kMazeBackground{0.05f, 0.05f, 0.08f, 1};

constexpr float kKnobShare = 0.45f;  // of the base's width

// Tenths of the drawn size; from the smallest every control is still a thumb's size.
constexpr float kMinControlSize = 8, kMaxControlSize = 15;

constexpr float kMarkerScale = 2;  // 8-pixel markers, 16 units: as the sprites, 2x
// The hunters in red, as everywhere; the markers' dark outline keeps them clear of the radar's
// panel and walls (tools/gen_radar.py) whatever their tint.
constexpr engine::Color kMarkerRedCar{1, 0.2f, 0.16f, 1};
constexpr engine::Color kMarkerCar{1, 1, 1, 1};

// Makes one child object with an AudioSource for each entry of kSounds, so a new sound needs a
// table entry and a matching member in SoundManager, not more code here.
void buildSounds(engine::World& w) {
    engine::GameObject& root = w.createObject("SoundManager");
    auto& manager = root.addComponent<SoundManager>();
    engine::AudioSystem* audio = w.service<engine::AudioSystem>();
    for (const SoundSpec& s : kSounds) {
        engine::GameObject& o = w.createObject(s.name, &root);
        auto& source = o.addComponent<engine::AudioSource>();
        // Without an audio system the sources are still made, with a null clip, so the manager's
        // pointers are set either way.
        source.clip = audio ? audio->clip(std::string("Sounds/") + s.name) : nullptr;
        source.loop = s.loop;
        source.volume = s.volume;
        // `s.source` is a pointer to a member of SoundManager: the table entry itself says which
        // of the manager's fields receives this source.
        manager.*s.source = &source;
    }
}

engine::Camera& buildCamera(engine::World& w) {
    engine::GameObject& o = w.createObject("Main Camera");
    o.setPosition(Settings::kCameraStart);
    auto& cam = o.addComponent<engine::Camera>();
    cam.orthographicSize = kCameraHalfHeight;
    cam.fillCanvas = false;
    cam.backgroundColor = kMazeBackground;
    o.addComponent<engine::Interpolated>();  // cameraPos has it follow the car's drawn place
    o.addComponent<cameraPos>();
    o.addComponent<screenCapture>();
    return cam;
}

// A marker knows its target by name, not by pointer, so it can be made without the target at hand.
// The name passed in has to match that object's name exactly. The Place has no size because
// kMarkerScale sizes the picture.
engine::Image& marker(engine::World& w, engine::GameObject* radar, const std::string& target,
                      const char* picture, engine::Color tint) {
    engine::Image& m =
        ui::picture(w, "map " + target, radar, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {}},
                    std::string("Sprites/") + picture, kMarkerScale);
    m.color = tint;
    m.raycastTarget = false;
    m.gameObject().addComponent<map>().targetName = target;
    return m;
}

// The HUD's pieces, made at a size the screen's layout then changes.
void buildHud(engine::World& w, engine::GameObject* canvas, Settings& settings, UI& input,
              ScreenLayout& layout) {
    engine::GameObject& hud = ui::panel(w, "HUD", canvas, Place{}, ui::kPanel).gameObject();
    layout.hudPanel = &hud;
    const Place line{{0, 0}, {0, 0}, {}, {200, 30}};
    layout.highScoreLabel = &ui::text(w, "HighScoreLabel", &hud, line, "HI-SCORE", 20, ui::kRed);
    // One Text is handed to two owners here and for the score and round below: `input` and
    // `layout` hold the same pointer, so replacing the object means updating both.
    input.HighScore = layout.highScore = &ui::text(w, "HighScore", &hud, line, "0", 30, ui::kWhite);
    layout.scoreLabel = &ui::text(w, "ScoreLabel", &hud, line, "SCORE", 20, ui::kCyan);
    input.Score = layout.score = &ui::text(w, "Score", &hud, line, "0", 30, ui::kWhite);
    input.RoundText = layout.round =
        &ui::text(w, "RoundText", &hud, line, Settings::roundText(1), 30, ui::kYellow);

    // Fuel gauge: the bar is one unit wide per unit of fuel and shrinks toward its left end.
    engine::GameObject& gauge =
        ui::node(w, "FuelGauge", &hud, Place{{0, 0}, {0, 0}, {}, {260, 36}});
    layout.fuelGauge = &gauge;
    ui::image(w, "FuelFrame", &gauge, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {260, 36}},
              "UI/FuelFrame");
    engine::Image& bar = ui::image(w, "FuelBar", &gauge,
                                   Place{{0, 0.5f}, {0, 0.5f}, {10, 0}, {Settings::kFullTank, 24}},
                                   "UI/FuelBar", kFuelYellow);
    bar.gameObject().addComponent<FuelBar>();
    layout.fuelLabel = &ui::text(w, "FuelLabel", &hud, line, "FUEL", 20, ui::kYellow);

    // Spare cars.
    for (int i = 0; i < 6; ++i) {
        engine::Image& icon = ui::image(w, "Life" + std::to_string(i), &hud,
                                        Place{{0, 0}, {0, 0}, {}, {32, 32}}, "Sprites/SpareCar");
        icon.raycastTarget = false;
        // Both lists receive the icons in the same order, Life0 to Life5, so an index means the
        // same icon in each. Settings holds refs, the layout plain pointers.
        settings.CarLivesImages.push_back(icon.gameObject().ref());
        layout.lives.push_back(&icon.gameObject());
    }

    // Radar: eight units per maze cell, its local origin on the world origin.
    const Vec2 origin{(15.5f * kRadarUnitsPerCell + 8) / kRadarSize.x,
                      (27.5f * kRadarUnitsPerCell + 8) / kRadarSize.y};
    // `origin` is used as the pivot, as a share of the picture's size. At eight units per cell it
    // lies 15.5 * 8 + 8 = 132 units from the left and 27.5 * 8 + 8 = 228 from the bottom; changing
    // the picture's margin or scale means changing this sum too.
    engine::Image& radar = ui::image(w, "Radar", &hud, Place{{0, 0}, origin, {}, kRadarSize},
                                     RadarMaze::picturePath(settings.Round));
    radar.gameObject().addComponent<RadarMaze>();
    layout.radar = &radar.gameObject();
    engine::GameObject* r = &radar.gameObject();
    for (const FlagKind& kind : kFlagKinds)
        for (int n = 1; n <= kind.perRound; ++n) {
            // Flags are numbered from 1 within their kind, and the same n goes into the target's
            // name and into the lookup of the Settings slot, so marker and slot stay paired.
            engine::Image& m = marker(w, r, flagName(kind, n), kind.radarPicture, kind.radarColour);
            if (kind.radarBlinks) m.gameObject().addComponent<flashSFlag>();
            settings.flagMarker(kind, n) = m.gameObject().ref();
        }
    // Names count from 1 and slots from 0: RedCar1 goes to slot 0 and RedCar5 to slot 4.
    for (int n = 1; n <= 5; ++n)
        settings.mapRedCar[static_cast<std::size_t>(n - 1)] =
            marker(w, r, "RedCar" + std::to_string(n), "MarkerRedCar", kMarkerRedCar)
                .gameObject()
                .ref();
    // Made after the flags' and red cars' markers, which puts it last among the radar's children.
    engine::Image& player = marker(w, r, "Car", "MarkerCar", kMarkerCar);
    player.gameObject().addComponent<flashCar>();
    settings.mapCar = player.gameObject().ref();
}

void buildControls(engine::World& w, engine::GameObject* canvas, UI& input, ScreenLayout& layout) {
    // The two schemes share a layer of their own under the panels, so that the joystick coming
    // to the front of its siblings never covers the menu or a message. The screen's layout puts
    // the layer where the thumbs are.
    engine::GameObject& layer = ui::node(w, "Controls", canvas, Place{});
    layout.controls = &layer;
    engine::GameObject& pad = ui::node(
        w, "ControlPad", &layer, Place{{0, 0}, {0, 0}, kControlCorner, {kStickSide, kStickSide}});
    input.ControlPad = &pad;
    // The two member pointers name the UI methods for press and release, so the loop below can
    // wire the four directions alike.
    struct PadButton {
        const char* name;
        Vec2 at;  // the button's centre, in shares of the pad's side
        void (UI::*down)();
        void (UI::*up)();
    };
    // Centres that put a button's outer edge on the pad's edge: half a button in from either side.
    // A share of 0.4, for instance, would give 0.2 and 0.8, with the button reaching from 0 to 0.4
    // or from 0.6 to 1.
    constexpr float kNear = kPadButtonShare / 2, kFar = 1 - kNear;
    const PadButton buttons[] = {
        {"PadUp", {0.5f, kFar}, &UI::UpButtonDown, &UI::UpButtonUp},
        {"PadDown", {0.5f, kNear}, &UI::DownButtonDown, &UI::DownButtonUp},
        {"PadLeft", {kNear, 0.5f}, &UI::LeftButtonDown, &UI::LeftButtonUp},
        {"PadRight", {kFar, 0.5f}, &UI::RightButtonDown, &UI::RightButtonUp}};
    const float side = kStickSide * kPadButtonShare;
    for (const PadButton& b : buttons) {
        engine::Button& button = ui::button(
            w, b.name, &pad,
            Place{{0, 0}, {0.5f, 0.5f}, {b.at.x * kStickSide, b.at.y * kStickSide}, {side, side}},
            std::string("UI/") + b.name, true);
        // The handlers outlive this function but `buttons` does not, so the member pointers are
        // copied out of the table and captured by value. Capturing `b` by reference would leave
        // the handlers reading a dead array.
        UI* target = &input;
        auto down = b.down, up = b.up;
        button.onPress.add([target, down] { (target->*down)(); });
        button.onRelease.add([target, up] { (target->*up)(); });
    }
    // Under both: the zone that takes a thumb's touch for the stick.
    engine::GameObject& zone = ui::node(w, "StickZone", &layer, Place{{0, 0}, {0, 0}, {}, {}});
    // Its `stick` is filled in at the end of the joystick's setup below, because the joystick does
    // not exist yet.
    auto& zoneTouch = zone.addComponent<platform::StickZone>();
    input.StickZone = layout.stickZone = &zone;
    // The joystick sits where the pad does; one of the two is shown at a time.
    engine::Image& base = ui::image(w, "Joystick", &layer,
                                    Place{{0, 0}, {0, 0}, kControlCorner, {kStickSide, kStickSide}},
                                    "UI/JoystickBase");
    ui::image(
        w, "JoystickKnob", &base.gameObject(),
        Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kStickSide * kKnobShare, kStickSide * kKnobShare}},
        "UI/JoystickKnob")
        .raycastTarget = false;
    input.Joystick = &base.gameObject();
    auto& stick = base.gameObject().addComponent<platform::JoystickControl>();
    // The input and the touch zone both refer to this one JoystickControl, so a touch in the zone
    // and a touch on the base drive the same stick.
    input.singleJoystick = engine::refTo(&stick);
    zoneTouch.stick = engine::refTo(&stick);

    engine::Button& smoke =
        ui::button(w, "SmokeButton", canvas, Place{{0, 0}, {0, 0}, {}, {kSmokeSide, kSmokeSide}},
                   "UI/SmokeButton", true);
    // Capturing a reference parameter by reference binds to the UI component itself, not to this
    // call's stack. The handler stays valid as long as that component lives, which holds for the
    // similar lambdas in the menu as well.
    smoke.onPress.add([&input] { input.FartButtonDown(); });
    smoke.onRelease.add([&input] { input.FartButtonUp(); });
    // The smoke button is a child of the canvas, not of the layer, so it has to be listed
    // separately to fade with the stick and pad.
    layer.addComponent<ControlsFade>().controls = {&layer, &smoke.gameObject()};
    layout.smoke = &smoke.gameObject();
}

// A menu row's pieces, placed inside the row: its label on the left, its control after it.
constexpr float kControlAt = SettingsMenuLayout::kLabelShare;

// `at` is a share of the row's width, where the toggle's left edge goes. A null `label` makes a
// bare toggle, for rows whose own text already says what it switches.
engine::Toggle& toggle(engine::World& w, engine::GameObject* row, const char* name,
                       const char* label, float at) {
    engine::Image& img = ui::image(
        w, name, row, Place{{at, 0.5f}, {0, 0.5f}, {}, {kMenuControlSide, kMenuControlSide}},
        "UI/ToggleOff");
    auto& t = img.gameObject().addComponent<engine::Toggle>();
    t.onSprite = ui::sprite(w, "UI/ToggleOn");
    t.offSprite = ui::sprite(w, "UI/ToggleOff");
    if (label)
        ui::text(w, std::string(name) + "Label", &img.gameObject(),
                 Place{{1, 0.5f}, {0, 0.5f}, {8, 0}, {100, 40}}, label, 20, ui::kWhite, -1);
    return t;
}

void buildSizeSlider(engine::World& w, engine::GameObject* row) {
    // The slider takes presses over the row's full height; the track is only its picture.
    const float handleSide = kMenuControlSide;
    engine::GameObject& hit = ui::node(w, "SizeSlider", row, Place{});
    auto* hitRect = hit.getComponent<engine::RectTransform>();
    hitRect->setAnchors({kControlAt, 0}, {1, 1});
    hitRect->setPivot({0, 0.5f});
    // The area is one handle narrower than its anchors span and moved right by half a handle, so
    // it is inset by half a handle at both ends. A handle centred on either end then stays inside
    // the row instead of sticking out.
    hitRect->anchoredPosition = {handleSide / 2, 0};
    hitRect->sizeDelta = {-handleSide, 0};
    engine::Image& track = ui::image(w, "SizeTrack", &hit,
                                     Place{{0, 0.5f}, {0, 0.5f}, {}, {100, 24}}, "UI/SliderTrack");
    track.type = engine::ImageType::Sliced;
    track.border = {8, 4, 8, 4};
    track.borderScale = 1;
    track.raycastTarget = false;
    auto* trackRect = track.gameObject().getComponent<engine::RectTransform>();
    trackRect->setAnchors({0, 0.5f}, {1, 0.5f});
    trackRect->sizeDelta = {0, 24};
    engine::Image& fill = ui::image(w, "SizeFill", &track.gameObject(),
                                    Place{{0, 0}, {0, 0.5f}, {}, {0, 12}}, "", ui::kYellow);
    fill.raycastTarget = false;
    auto* fillRect = fill.gameObject().getComponent<engine::RectTransform>();
    // Both x anchors start at 0, so the fill has no width until the slider sets it. In height it
    // covers the middle half of the track, 0.25 to 0.75 of 24 units, which is 12.
    fillRect->anchorMin = {0, 0.25f};
    fillRect->anchorMax = {0, 0.75f};
    fillRect->sizeDelta = {0, 0};
    engine::Image& handle =
        ui::image(w, "SizeHandle", &hit,
                  Place{{0, 0.5f}, {0.5f, 0.5f}, {}, {handleSide, handleSide}}, "UI/SliderHandle");
    handle.raycastTarget = false;
    auto& slider = hit.addComponent<engine::Slider>();
    slider.setRange(kMinControlSize, kMaxControlSize);
    slider.setWholeNumbers(true);
    // Values are tenths, so 10 is the drawn size itself and the range 8 to 15 means 0.8 to 1.5
    // times it. The value is set silently, since building the menu is not the player choosing a
    // size.
    slider.setValueWithoutNotify(10);
    slider.setFill(fillRect);
    slider.setHandle(handle.gameObject().getComponent<engine::RectTransform>());
    auto& resize = hit.addComponent<changeSize>();
    // The new value is dropped here: changeSize is only told that something changed. It is hooked
    // up after the range and starting value are set, so those calls cannot reach it.
    slider.onValueChanged.add([&resize](float) { resize.changeJoystickSize(); });
}

void buildMenu(engine::World& w, engine::GameObject* canvas, UI& input, Settings& settings,
               ScreenLayout& layout) {
    engine::Button& open =
        ui::button(w, "MenuButton", canvas, Place{{0, 0}, {0, 0}, {}, {kGearSide, kGearSide}},
                   "UI/Settings", false);
    open.onClick.add([&input] { input.openSettingMenu(); });
    layout.gear = &open.gameObject();
    // Copies the pointers as they are now, so buildControls must already have set `controls` and
    // `smoke`, and the gear has to be stored on the line above first.
    input.PlayControls = {layout.controls, layout.smoke, layout.gear};

    engine::GameObject& menu =
        ui::panel(w, "SettingMenu", canvas, Place{}, ui::kPanel).gameObject();
    input.SettingMenu = &menu;
    layout.menu = &menu;
    auto& rows = menu.addComponent<SettingsMenuLayout>();
    rows.title = &ui::text(w, "MenuTitle", &menu, Place{}, "PAUSED", 40, ui::kYellow);

    // Adds a row with a label on its left part and returns it for the caller to put a control in.
    // Rows are appended in call order, which is their order in the menu. Callers adjust the new
    // entry through rows.rows.back(), so nothing may be appended between the two steps.
    auto settingRow = [&](const char* name, const char* label) -> engine::GameObject& {
        engine::GameObject& row = ui::node(w, name, &menu, Place{});
        engine::Text& text =
            ui::text(w, std::string(name) + "Label", &row, Place{}, label, 20, ui::kWhite, -1);
        auto* r = text.gameObject().getComponent<engine::RectTransform>();
        r->setAnchors({0, 0}, {kControlAt, 1});
        r->sizeDelta = {0, 0};
        rows.rows.push_back({&row, false, &text});
        return row;
    };
    // The whole row is the button here, with its label filling it; the `true` in the entry tells
    // such rows from the setting rows, which pass `false`.
    auto buttonRow = [&](const char* name, const char* label) -> engine::Button& {
        engine::Button& b = ui::slicedButton(w, name, &menu, Place{}, 1);
        engine::Text& text =
            ui::text(w, std::string(name) + "Label", &b.gameObject(), Place{}, label, 20);
        ui::fillParent(text);
        rows.rows.push_back({&b.gameObject(), true, &text});
        return b;
    };

    // The rows, top to bottom.
    engine::Button& sound =
        ui::button(w, "SoundIcon", &settingRow("SoundRow", "SOUND"),
                   Place{{kControlAt, 0.5f}, {0, 0.5f}, {}, {kMenuControlSide, kMenuControlSide}},
                   "UI/SoundOn", false);
    sound.gameObject().addComponent<changeSoundIcon>();
    sound.onClick.add([&input] { input.clickSoundIcon(); });

    engine::GameObject& schemes = settingRow("ControlRow", "CONTROL");
    rows.rows.back().labelGivesWay = true;  // STICK and PAD say what they are
    auto& group = schemes.addComponent<engine::ToggleGroup>();
    engine::Toggle& stick = toggle(w, &schemes, "JoystickToggle", "STICK", kControlAt);
    // kSecondControl is a share of the space right of the label, so it is converted to a share of
    // the whole row. With the controls starting at 0.4 and a share of 0.5, for example, the toggle
    // would start at 0.4 + 0.6 * 0.5 = 0.7.
    engine::Toggle& pad =
        toggle(w, &schemes, "ControlPadToggle", "PAD",
               kControlAt + (1 - kControlAt) * SettingsMenuLayout::kSecondControl);
    stick.setGroup(&group);
    pad.setGroup(&group);
    auto& setup = stick.gameObject().addComponent<ControlSetup>();
    // Only the stick's toggle is listened to. The two share a group, so choosing the pad is
    // expected to switch the stick off, and that change arrives here too. The bool is ignored;
    // ControlSetup is just told to set up again.
    stick.onValueChanged.add([&setup](bool) { setup.setupControl(); });
    input.JoystickToggle = &stick;
    input.ControlPadToggle = &pad;

    buildSizeSlider(w, &settingRow("SizeRow", "SIZE"));

    // The on/off switches sit at the row's end, leaving their labels the rest of it.
    auto switchRow = [&](const char* rowName, const char* label,
                         const char* name) -> engine::GameObject& {
        engine::GameObject& row = settingRow(rowName, label);
        auto* text = rows.rows.back().label->gameObject().getComponent<engine::RectTransform>();
        // Replaces the anchors settingRow gave the label. It now spans the row less the toggle's
        // width and a gap of 8 units, so a long label such as REDUCED MOTION has room without
        // running under the switch.
        text->setAnchors({0, 0}, {1, 1});
        text->setPivot({0, 0.5f});
        text->sizeDelta = {-(kMenuControlSide + 8), 0};
        engine::GameObject& on = toggle(w, &row, name, nullptr, 1).gameObject();
        auto* rect = on.getComponent<engine::RectTransform>();
        // toggle() puts the pivot at the left edge, which at a position of 1 would place the
        // switch wholly outside the row. Moving the pivot to the right edge brings it back inside,
        // flush with the row's end.
        rect->setPivot({1, 0.5f});
        return on;
    };
    struct OptionRow {
        const char* row;
        const char* label;
        const char* toggle;
        bool PlayOptions::*option;
    };
    // The order here is the order in the menu. Each entry ties a row to one bool of PlayOptions
    // through a member pointer, so a further on/off option needs only an entry here and its field.
    const OptionRow options[] = {
        {"FloatingStickRow", "FLOATING STICK", "FloatingStickToggle", &PlayOptions::floatingStick},
        {"LeftHandedRow", "LEFT-HANDED", "LeftHandedToggle", &PlayOptions::leftHanded},
        {"VibrationRow", "VIBRATION", "VibrationToggle", &PlayOptions::vibration},
        {"ReducedMotionRow", "REDUCED MOTION", "ReducedMotionToggle", &PlayOptions::reducedMotion},
    };
    // `option` is assigned after addComponent returns, so PlayOptionSwitch cannot rely on it in
    // code that runs while it is being added.
    for (const OptionRow& o : options)
        switchRow(o.row, o.label, o.toggle).addComponent<PlayOptionSwitch>().option = o.option;
    switchRow("FullscreenRow", "FULLSCREEN", "FullscreenToggle").addComponent<FullscreenSwitch>();
    switchRow("OnlineScoresRow", "ONLINE SCORES", "OnlineScoresToggle")
        .addComponent<OnlineScoresSwitch>();

    // On a small screen the settings come a page at a time; this button turns the page.
    engine::Button& more = buttonRow("MoreButton", "MORE");
    // buttonRow has just appended the MORE button as an ordinary row. The entry is copied to
    // `pager` and then removed, so the button is not counted among the rows it pages through. The
    // copy must come before the pop.
    rows.pager = rows.rows.back();
    rows.rows.pop_back();
    more.onClick.add([&rows] { rows.turnPage(); });
    engine::Button& resume = buttonRow("ResumeButton", "RESUME");
    resume.onClick.add([&input] { input.closeSettingMenu(); });
    buttonRow("ExitButton", "EXIT").onClick.add([&settings] { settings.exit(); });
#ifndef __EMSCRIPTEN__
    // A desktop game can be left from inside it; a browser tab is closed by the browser.
    buttonRow("QuitButton", "QUIT").onClick.add([&w] {
        // The input service is looked up when the button is clicked, not when the menu is built,
        // and a world without one simply ignores the click.
        if (auto* in = w.service<engine::Input>()) in->requestQuit();
    });
#endif
    // Keys and a gamepad drive the menu; the pause menu's first choice is to play on.
    auto& focus = menu.addComponent<engine::FocusGroup>();
    focus.markColor = ui::kYellow;
    focus.setPreferred(&resume);
    addClickSounds(open.gameObject());
    // Comes after the last row is built, so the whole menu is in place by then; a button added
    // further down would come too late for it.
    addClickSounds(menu);
    // Hidden only now, once its contents are complete; the menu button opens it through the UI.
    menu.setActive(false);
}

// Red arrows at the maze view's edge for red cars just beyond it.
void buildOffscreenArrows(engine::World& w, engine::GameObject* canvas, engine::Camera& camera,
                          const ScreenLayout& layout) {
    engine::GameObject& holder = ui::node(w, "OffscreenArrows", canvas, Place{});
    auto& arrows = holder.addComponent<OffscreenArrows>();
    arrows.camera = &camera;
    // The arrows keep a pointer to the layout, not a copy of its values, so they can follow later
    // changes of the screen. The layout must live as long as they do.
    arrows.layout = &layout;
    constexpr const char* kPointing[] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    // Checks the number of names, not their order. The list runs counterclockwise from east in
    // steps of 45 degrees, so index 2 is north and index 6 south; a reordered list would still
    // compile but give arrows the wrong pictures.
    static_assert(std::size(kPointing) == OffscreenArrows::kDirections);
    for (std::size_t d = 0; d < arrows.pointing.size(); ++d)
        arrows.pointing[d] = ui::sprite(w, std::string("Sprites/MarkerArrow") + kPointing[d]);
    for (std::size_t i = 0; i < arrows.arrows.size(); ++i) {
        // Every arrow starts with the east picture and hidden. The arrows are children of the
        // canvas itself, so switching off the holder would not hide them.
        engine::Image& arrow = ui::image(w, "OffscreenArrow" + std::to_string(i + 1), canvas,
                                         Place{}, "Sprites/MarkerArrowE", kMarkerRedCar);
        arrow.raycastTarget = false;
        arrow.gameObject().setActive(false);
        arrows.arrows[i] = &arrow;
    }
}

// Makes a hidden panel with one centred line. Its position is left at the canvas's corner because
// buildGameScene passes it on to the layout through `panels`.
engine::GameObject& messagePanel(engine::World& w, engine::GameObject* canvas,
                                 const std::string& name, const std::string& title,
                                 engine::Color color) {
    engine::GameObject& p =
        ui::panel(w, name, canvas, Place{{0, 0}, {0.5f, 0.5f}, {}, {760, 180}}, ui::kPanel)
            .gameObject();
    ui::text(w, name + "Text", &p, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {700, 80}}, title, 72,
             color);
    p.setActive(false);
    return p;
}

engine::GameObject& challengeBanner(engine::World& w, engine::GameObject* canvas) {
    engine::GameObject& p = ui::panel(w, "MsgChalleng", canvas,
                                      Place{{0, 0}, {0.5f, 0.5f}, {}, {1000, 640}}, ui::kPanel)
                                .gameObject();
    auto& banner = p.addComponent<showChallengeStage>();
    // Here y is given as a positive distance down from the panel's top and negated for the Place.
    // The first line, at 60 and 64 high, ends at 124, above the next at 150; the last ends at 550
    // + 40 = 590 of the panel's 640.
    auto line = [&](const char* name, float y, float size, engine::Color c, float x = 0,
                    int align = 0) {
        return &ui::text(w, name, &p, Place{{0.5f, 1}, {0.5f, 1}, {x, -y}, {900, size}}, "", size,
                         c, align);
    };
    banner.text00 = line("text00", 60, 64, ui::kYellow);
    banner.text0 = line("text0", 150, 48, ui::kWhite);
    // Each picture shares its height with the text beside it: both are centred 280 down, and the
    // text begins 80 units right of the picture's centre (-70 against -150). The second pair
    // repeats this at 390, so moving one of a pair means moving the other.
    banner.image1 = &ui::picture(w, "image1", &p, Place{{0.5f, 1}, {0.5f, 0.5f}, {-150, -280}, {}},
                                 "Sprites/BannerRock", 2)
                         .gameObject();
    banner.text1 = &ui::text(w, "text1", &p, Place{{0.5f, 1}, {0, 0.5f}, {-70, -280}, {300, 48}},
                             "", 48, ui::kWhite, -1);
    banner.image2 = &ui::picture(w, "image2", &p, Place{{0.5f, 1}, {0.5f, 0.5f}, {-150, -390}, {}},
                                 "Sprites/BannerRedCar", 2)
                         .gameObject();
    banner.text2 = &ui::text(w, "text2", &p, Place{{0.5f, 1}, {0, 0.5f}, {-70, -390}, {300, 48}},
                             "", 48, ui::kWhite, -1);
    banner.text3 = line("text3", 490, 40, ui::kCyan);
    banner.text4 = line("text4", 550, 40, ui::kCyan);
    // Must follow the assignments above, so that the banner has its texts and pictures before it
    // is asked to clear its message.
    banner.cleanMessage();
    p.setActive(false);
    return p;
}

}  // namespace

void buildGameScene(engine::World& w) {
    engine::Camera& camera = buildCamera(w);
    buildSounds(w);

    engine::GameObject& canvasObject = ui::node(w, "Canvas", nullptr, Place{});
    canvasObject.addComponent<engine::Canvas>();
    engine::GameObject* canvas = &canvasObject;

    // UI and Settings are made before the HUD, controls and menu, since those builders take
    // references to them and bind handlers to them.
    engine::GameObject& inputObject = w.createObject("UI");
    UI& input = inputObject.addComponent<UI>();

    engine::GameObject& controller = w.createObject("GameController");
    Settings& settings = controller.addComponent<Settings>();

    auto& layout = canvasObject.addComponent<ScreenLayout>();
    layout.camera = &camera;
    buildHud(w, canvas, settings, input, layout);
    buildControls(w, canvas, input, layout);
    input.MsgWin = &messagePanel(w, canvas, "MsgWin", "ROUND CLEAR!", ui::kYellow);
    input.MsgGameOver = &messagePanel(w, canvas, "MsgGameOver", "GAME OVER", ui::kRed);
    // Needs the panel from the line above, as it dereferences the pointer just stored;
    // buildMoments below likewise takes MsgWin.
    addGameOverScores(w, *input.MsgGameOver);
    input.MsgChalleng = &challengeBanner(w, canvas);
    // The list copies the pointers, so it is filled only after the three panels exist.
    layout.panels = {input.MsgWin, input.MsgGameOver, input.MsgChalleng};
    // The moments' cards lie over the maze view, under the menu.
    engine::GameObject& overlay = ui::node(w, "MazeOverlay", canvas, Place{});
    layout.mazeOverlay = &overlay;
    buildMoments(w, &overlay, input.MsgWin);
    buildOffscreenArrows(w, canvas, camera, layout);
    buildMenu(w, canvas, input, settings, layout);
    inputObject.addComponent<KeyboardControls>();
    buildWatchBar(w, canvas);
    // Added last, so the fade is the final thing built on the canvas and lies over the menu and
    // the messages.
    buildSceneFade(w, canvas);
}

void registerGameScene(engine::World& world) {
    registerPrefabs(world);
    // The defaults depend on what the device can do, so they are worked out here and handed over
    // together with the world's saved preferences, before a scene with option switches is built.
    world.setService(std::make_shared<PlayOptionsBinding>(
        world.prefs(), defaultPlayOptions(engine::probeDeviceAbilities())));
    // Loading in steps lets the title screen's bar grow: the sixteen mazes, then the sounds.
    // Each maze is built once here, out of sight, and checked by the game's rules, so that a
    // broken maze for a later round stops the game before it starts, not in the middle of it.
    engine::SceneDef def{{}, buildGameScene};
    for (int round = 1; round <= 16; ++round) {
        // The step runs long after this loop has ended, so `round` is captured by value; by
        // reference, it would refer to a variable that is gone.
        def.loadSteps.push_back([round](engine::World& w) {
            // Without an Assets service the step does nothing, so the maze check is skipped and
            // not reported as a failure.
            if (!w.service<engine::Assets>()) return;
            engine::GameObject* level = w.instantiate(Settings::levelPath(round));
            if (!level) {
                w.stopWithError("cannot build the maze of round " + std::to_string(round) + ": " +
                                w.lastError());
                return;
            }
            // Switched off before it is destroyed, so that the maze stays inactive even if the
            // removal is not immediate.
            level->setActive(false);
            w.destroy(level);
        });
    }
    // Of the sounds, only those a round opens with: the rest are read when first played.
    def.loadSteps.push_back([](engine::World& w) {
        // A missing audio system or clip is passed over quietly: unlike a broken maze, a missing
        // sound does not stop the game.
        if (auto* audio = w.service<engine::AudioSystem>())
            for (const char* name : {"roundStart", "mainMusic"})
                if (engine::AudioClip* clip = audio->clip(std::string("Sounds/") + name))
                    audio->load(*clip);
    });
    world.registerScene("Game", std::move(def));
}

}  // namespace flagrunner
