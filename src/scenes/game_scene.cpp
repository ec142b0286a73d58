#include "scenes/game_scene.h"

#include <string>

#include "controls/change_size.h"
#include "controls/control_setup.h"
#include "controls/controls_fade.h"
#include "controls/keyboard_controls.h"
#include "controls/ui.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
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
#include "presentation/camera_pos.h"
#include "presentation/change_sound_icon.h"
#include "presentation/flash_car.h"
#include "presentation/flash_special_flag.h"
#include "presentation/fuel_bar.h"
#include "presentation/radar_marker.h"
#include "presentation/radar_maze.h"
#include "presentation/show_challenge_stage.h"
#include "presentation/sound_manager.h"
#include "scenes/moments_builder.h"
#include "scenes/prefabs.h"
#include "scenes/ui_builder.h"
#include "shell/screen_capture.h"

namespace flagrunner {

namespace {
using engine::Vec2;
using ui::Place;

// The maze view fills the canvas left of the HUD panel.
constexpr float kHudWidth = 420;
constexpr float kMazeViewWidth = 1920 - kHudWidth;
constexpr float kUnitsPerCell = 64;  // 32-pixel art at a whole 2x on the 1080-unit canvas
constexpr float kCameraHalfHeight = 1080 / kUnitsPerCell / 2;
constexpr engine::Color kMazeBackground{0.05f, 0.05f, 0.08f, 1};

constexpr float kStickSize = 300;    // the pad's square too
constexpr float kKnobShare = 0.45f;  // of the base's width

constexpr float kMinControlSize = 5, kMaxControlSize = 15;  // tenths of the drawn size
constexpr float kMenuButtonWidth = 420;

constexpr float kMarkerScale = 2;  // 8-pixel markers, 16 units: as the sprites, 2x
// At least 3:1 contrast against the radar's panel and its walls (tools/gen_radar.py), as the
// flag kinds' colours have.
constexpr engine::Color kMarkerRedCar{1, 0.69f, 0.627f, 1};
constexpr engine::Color kMarkerCar{1, 1, 1, 1};

void buildSounds(engine::World& w) {
    engine::GameObject& root = w.createObject("SoundManager");
    auto& manager = root.addComponent<SoundManager>();
    engine::AudioSystem* audio = w.service<engine::AudioSystem>();
    for (const SoundSpec& s : kSounds) {
        engine::GameObject& o = w.createObject(s.name, &root);
        auto& source = o.addComponent<engine::AudioSource>();
        source.clip = audio ? audio->clip(std::string("Sounds/") + s.name) : nullptr;
        source.loop = s.loop;
        source.volume = s.volume;
        manager.*s.source = &source;
    }
}

void buildCamera(engine::World& w) {
    engine::GameObject& o = w.createObject("Main Camera");
    o.setPosition(Settings::kCameraStart);
    auto& cam = o.addComponent<engine::Camera>();
    cam.orthographicSize = kCameraHalfHeight;
    cam.viewport = {0, 0, kMazeViewWidth, 1080};
    cam.backgroundColor = kMazeBackground;
    o.addComponent<cameraPos>();
    o.addComponent<screenCapture>();
}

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

void buildHud(engine::World& w, engine::GameObject* canvas, Settings& settings, UI& input) {
    engine::GameObject& hud =
        ui::panel(w, "HUD", canvas, Place{{1, 0.5f}, {1, 0.5f}, {0, 0}, {kHudWidth, 1080}},
                  ui::kPanel)
            .gameObject();
    auto top = [](float y) { return Place{{0.5f, 1}, {0.5f, 1}, {0, -y}, {380, 40}}; };
    ui::text(w, "HighScoreLabel", &hud, top(28), "HI-SCORE", 32, ui::kRed);
    input.HighScore = &ui::text(w, "HighScore", &hud, top(72), "0", 40, ui::kWhite);
    ui::text(w, "ScoreLabel", &hud, top(130), "SCORE", 32, ui::kCyan);
    input.Score = &ui::text(w, "Score", &hud, top(174), "0", 40, ui::kWhite);
    input.RoundText =
        &ui::text(w, "RoundText", &hud, top(236), Settings::roundText(1), 40, ui::kYellow);

    // Fuel gauge: the bar is one unit wide per unit of fuel and shrinks toward its left end.
    engine::GameObject& gauge =
        ui::node(w, "FuelGauge", &hud, Place{{0.5f, 1}, {0.5f, 1}, {0, -300}, {260, 36}});
    gauge.getComponent<engine::RectTransform>()->localScale = {1.4f, 1.4f};
    ui::image(w, "FuelFrame", &gauge, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {260, 36}},
              "UI/FuelFrame");
    engine::Image& bar = ui::image(w, "FuelBar", &gauge,
                                   Place{{0, 0.5f}, {0, 0.5f}, {10, 0}, {Settings::kFullTank, 24}},
                                   "UI/FuelBar", kFuelYellow);
    bar.gameObject().addComponent<FuelBar>();
    ui::text(w, "FuelLabel", &hud, Place{{0.5f, 1}, {0.5f, 1}, {0, -352}, {380, 30}}, "FUEL", 24,
             ui::kYellow);

    // Spare cars.
    for (int i = 0; i < 6; ++i) {
        engine::Image& icon = ui::picture(
            w, "Life" + std::to_string(i), &hud,
            Place{{0.5f, 1}, {0.5f, 1}, {-150.0f + 60.0f * i, -410}, {}}, "Sprites/SpareCar", 2);
        icon.raycastTarget = false;
        settings.CarLivesImages.push_back(icon.gameObject().ref());
    }

    // Radar: eight units per maze cell, its local origin on the world origin.
    const float width = 32 * kRadarUnitsPerCell + 16, height = 56 * kRadarUnitsPerCell + 16;
    const Vec2 origin{(15.5f * kRadarUnitsPerCell + 8) / width,
                      (27.5f * kRadarUnitsPerCell + 8) / height};
    engine::Image& radar =
        ui::image(w, "Radar", &hud, Place{{0.5f, 0}, {0.5f, 0}, {0, 36}, {width, height}},
                  RadarMaze::picturePath(settings.Round));
    radar.gameObject().addComponent<RadarMaze>();
    radar.gameObject().getComponent<engine::RectTransform>()->setPivot(origin, true);
    engine::GameObject* r = &radar.gameObject();
    for (const FlagKind& kind : kFlagKinds)
        for (int n = 1; n <= kind.perRound; ++n) {
            engine::Image& m = marker(w, r, flagName(kind, n), kind.radarPicture, kind.radarColour);
            if (kind.radarBlinks) m.gameObject().addComponent<flashSFlag>();
            settings.flagMarker(kind, n) = m.gameObject().ref();
        }
    for (int n = 1; n <= 5; ++n)
        settings.mapRedCar[static_cast<std::size_t>(n - 1)] =
            marker(w, r, "RedCar" + std::to_string(n), "MarkerRedCar", kMarkerRedCar)
                .gameObject()
                .ref();
    engine::Image& player = marker(w, r, "Car", "MarkerCar", kMarkerCar);
    player.gameObject().addComponent<flashCar>();
    settings.mapCar = player.gameObject().ref();
}

void buildControls(engine::World& w, engine::GameObject* canvas, UI& input) {
    // The two schemes share a layer of their own under the panels, so that the joystick coming
    // to the front of its siblings never covers the menu or a message.
    engine::GameObject& layer = ui::node(w, "Controls", canvas, Place{});
    auto* layerRect = layer.getComponent<engine::RectTransform>();
    layerRect->setAnchors({0, 0}, {1, 1});
    layerRect->sizeDelta = {0, 0};
    engine::GameObject& pad = ui::node(w, "ControlPad", &layer,
                                       Place{{0, 0}, {0, 0}, {30, 30}, {kStickSize, kStickSize}});
    input.ControlPad = &pad;
    struct PadButton {
        const char* name;
        Vec2 at;
        void (UI::*down)();
        void (UI::*up)();
    };
    const PadButton buttons[] = {
        {"PadUp", {150, 250}, &UI::UpButtonDown, &UI::UpButtonUp},
        {"PadDown", {150, 50}, &UI::DownButtonDown, &UI::DownButtonUp},
        {"PadLeft", {50, 150}, &UI::LeftButtonDown, &UI::LeftButtonUp},
        {"PadRight", {250, 150}, &UI::RightButtonDown, &UI::RightButtonUp}};
    for (const PadButton& b : buttons) {
        engine::Button& button =
            ui::button(w, b.name, &pad, Place{{0, 0}, {0.5f, 0.5f}, b.at, {100, 100}},
                       std::string("UI/") + b.name, true);
        UI* target = &input;
        auto down = b.down, up = b.up;
        button.onPress.add([target, down] { (target->*down)(); });
        button.onRelease.add([target, up] { (target->*up)(); });
    }
    // The joystick sits where the pad does; one of the two is shown at a time.
    engine::Image& base =
        ui::image(w, "Joystick", &layer, Place{{0, 0}, {0, 0}, {30, 30}, {kStickSize, kStickSize}},
                  "UI/JoystickBase");
    ui::image(
        w, "JoystickKnob", &base.gameObject(),
        Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kStickSize * kKnobShare, kStickSize * kKnobShare}},
        "UI/JoystickKnob")
        .raycastTarget = false;
    input.Joystick = &base.gameObject();
    input.singleJoystick =
        engine::refTo(&base.gameObject().addComponent<platform::JoystickControl>());

    engine::Button& smoke = ui::button(w, "SmokeButton", canvas,
                                       Place{{0, 0}, {1, 0}, {kMazeViewWidth - 40, 40}, {170, 170}},
                                       "UI/SmokeButton", true);
    smoke.onPress.add([&input] { input.FartButtonDown(); });
    smoke.onRelease.add([&input] { input.FartButtonUp(); });
    layer.addComponent<ControlsFade>().controls = {&layer, &smoke.gameObject()};
}

engine::Toggle& schemeToggle(engine::World& w, engine::GameObject* menu, const char* name,
                             const char* label, float x, float y, engine::ToggleGroup& group) {
    engine::Image& img =
        ui::image(w, name, menu, Place{{0.5f, 1}, {0.5f, 0.5f}, {x, y}, {64, 64}}, "UI/ToggleOff");
    auto& toggle = img.gameObject().addComponent<engine::Toggle>();
    toggle.onSprite = ui::sprite(w, "UI/ToggleOn");
    toggle.offSprite = ui::sprite(w, "UI/ToggleOff");
    toggle.setGroup(&group);
    ui::text(w, std::string(name) + "Label", &img.gameObject(),
             Place{{1, 0.5f}, {0, 0.5f}, {16, 0}, {160, 40}}, label, 36, ui::kWhite, -1);
    return toggle;
}

void buildSizeSlider(engine::World& w, engine::GameObject* menu) {
    engine::Image& track =
        ui::image(w, "SizeSlider", menu, Place{{0.5f, 1}, {0.5f, 0.5f}, {90, -380}, {340, 24}},
                  "UI/SliderTrack");
    track.type = engine::ImageType::Sliced;
    track.border = {8, 4, 8, 4};
    track.borderScale = 1;
    engine::GameObject* t = &track.gameObject();
    engine::Image& fill =
        ui::image(w, "SizeFill", t, Place{{0, 0}, {0, 0.5f}, {}, {0, 12}}, "", ui::kYellow);
    fill.raycastTarget = false;
    auto* fillRect = fill.gameObject().getComponent<engine::RectTransform>();
    fillRect->anchorMin = {0, 0.25f};
    fillRect->anchorMax = {0, 0.75f};
    fillRect->sizeDelta = {0, 0};
    engine::Image& handle = ui::image(
        w, "SizeHandle", t, Place{{0, 0.5f}, {0.5f, 0.5f}, {}, {56, 56}}, "UI/SliderHandle");
    handle.raycastTarget = false;
    auto& slider = t->addComponent<engine::Slider>();
    slider.setRange(kMinControlSize, kMaxControlSize);
    slider.setWholeNumbers(true);
    slider.setValueWithoutNotify(10);
    slider.setFill(fillRect);
    slider.setHandle(handle.gameObject().getComponent<engine::RectTransform>());
    auto& resize = t->addComponent<changeSize>();
    slider.onValueChanged.add([&resize](float) { resize.changeJoystickSize(); });
}

void buildMenu(engine::World& w, engine::GameObject* canvas, UI& input, Settings& settings) {
    engine::Button& open = ui::button(
        w, "MenuButton", canvas, Place{{0, 1}, {0, 1}, {24, -24}, {88, 88}}, "UI/Settings", false);
    open.onClick.add([&input] { input.openSettingMenu(); });

    engine::GameObject& menu =
        ui::panel(w, "SettingMenu", canvas,
                  Place{{0, 0.5f}, {0.5f, 0.5f}, {kMazeViewWidth / 2, 0}, {780, 760}}, ui::kPanel)
            .gameObject();
    input.SettingMenu = &menu;
    ui::text(w, "MenuTitle", &menu, Place{{0.5f, 1}, {0.5f, 1}, {0, -40}, {560, 60}}, "PAUSED", 64,
             ui::kYellow);
    auto rowLabel = [&](const char* name, const char* label, float y) {
        ui::text(w, name, &menu, Place{{0.5f, 1}, {0, 0.5f}, {-330, y}, {260, 40}}, label, 40,
                 ui::kWhite, -1);
    };

    rowLabel("SoundLabel", "SOUND", -170);
    engine::Button& sound =
        ui::button(w, "SoundIcon", &menu, Place{{0.5f, 1}, {0.5f, 0.5f}, {-40, -170}, {100, 100}},
                   "UI/SoundOn", false);
    sound.gameObject().addComponent<changeSoundIcon>();
    sound.onClick.add([&input] { input.clickSoundIcon(); });

    rowLabel("ControlLabel", "CONTROL", -275);
    auto& group = menu.addComponent<engine::ToggleGroup>();
    engine::Toggle& stick = schemeToggle(w, &menu, "JoystickToggle", "STICK", -50, -275, group);
    engine::Toggle& pad = schemeToggle(w, &menu, "ControlPadToggle", "PAD", 190, -275, group);
    auto& setup = stick.gameObject().addComponent<ControlSetup>();
    stick.onValueChanged.add([&setup](bool) { setup.setupControl(); });
    input.JoystickToggle = &stick;
    input.ControlPadToggle = &pad;

    rowLabel("SizeLabel", "SIZE", -380);
    buildSizeSlider(w, &menu);

    auto labelled = [&](const char* name, const char* label, float y, float x = 0,
                        float width = kMenuButtonWidth) -> engine::Button& {
        engine::Image& img = ui::image(
            w, name, &menu, Place{{0.5f, 0}, {0.5f, 0}, {x, y}, {width, 96}}, "UI/Button");
        img.type = engine::ImageType::Sliced;
        img.border = {16, 16, 16, 16};
        img.borderScale = 1;
        auto& b = img.gameObject().addComponent<engine::Button>();
        b.pressedSprite = ui::sprite(w, "UI/Button_pressed");
        ui::text(w, std::string(name) + "Label", &img.gameObject(),
                 Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {width - 20, 48}}, label, 44, ui::kWhite);
        return b;
    };
    engine::Button& resume = labelled("ResumeButton", "RESUME", 160);
    resume.onClick.add([&input] { input.closeSettingMenu(); });
#ifdef __EMSCRIPTEN__
    labelled("ExitButton", "EXIT", 40).onClick.add([&settings] { settings.exit(); });
#else
    // A desktop game can be left from inside it; a browser tab is closed by the browser.
    constexpr float kMenuButtonGap = 20;  // EXIT and QUIT share a row
    constexpr float kHalf = (kMenuButtonWidth - kMenuButtonGap) / 2,
                    kOffset = (kHalf + kMenuButtonGap) / 2;
    labelled("ExitButton", "EXIT", 40, -kOffset, kHalf).onClick.add([&settings] {
        settings.exit();
    });
    labelled("QuitButton", "QUIT", 40, kOffset, kHalf).onClick.add([&w] {
        if (auto* in = w.service<engine::Input>()) in->requestQuit();
    });
#endif
    // Keys and a gamepad drive the menu; the pause menu's first choice is to play on.
    auto& focus = menu.addComponent<engine::FocusGroup>();
    focus.markColor = ui::kYellow;
    focus.setPreferred(&resume);
    addClickSounds(open.gameObject());
    addClickSounds(menu);
    menu.setActive(false);
}

engine::GameObject& messagePanel(engine::World& w, engine::GameObject* canvas,
                                 const std::string& name, const std::string& title,
                                 engine::Color color) {
    engine::GameObject& p =
        ui::panel(w, name, canvas,
                  Place{{0, 0.5f}, {0.5f, 0.5f}, {kMazeViewWidth / 2, 120}, {760, 180}}, ui::kPanel)
            .gameObject();
    ui::text(w, name + "Text", &p, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {700, 80}}, title, 72,
             color);
    p.setActive(false);
    return p;
}

engine::GameObject& challengeBanner(engine::World& w, engine::GameObject* canvas) {
    engine::GameObject& p =
        ui::panel(w, "MsgChalleng", canvas,
                  Place{{0, 0.5f}, {0.5f, 0.5f}, {kMazeViewWidth / 2, 60}, {1000, 640}}, ui::kPanel)
            .gameObject();
    auto& banner = p.addComponent<showChallengeStage>();
    auto line = [&](const char* name, float y, float size, engine::Color c, float x = 0,
                    int align = 0) {
        return &ui::text(w, name, &p, Place{{0.5f, 1}, {0.5f, 1}, {x, -y}, {900, size}}, "", size,
                         c, align);
    };
    banner.text00 = line("text00", 60, 64, ui::kYellow);
    banner.text0 = line("text0", 150, 48, ui::kWhite);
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
    banner.cleanMessage();
    p.setActive(false);
    return p;
}

}  // namespace

void buildGameScene(engine::World& w) {
    buildCamera(w);
    buildSounds(w);

    engine::GameObject& canvasObject = ui::node(w, "Canvas", nullptr, Place{});
    canvasObject.addComponent<engine::Canvas>();
    engine::GameObject* canvas = &canvasObject;

    engine::GameObject& inputObject = w.createObject("UI");
    UI& input = inputObject.addComponent<UI>();

    engine::GameObject& controller = w.createObject("GameController");
    Settings& settings = controller.addComponent<Settings>();

    buildHud(w, canvas, settings, input);
    buildControls(w, canvas, input);
    input.MsgWin = &messagePanel(w, canvas, "MsgWin", "ROUND CLEAR!", ui::kYellow);
    input.MsgGameOver = &messagePanel(w, canvas, "MsgGameOver", "GAME OVER", ui::kRed);
    addGameOverScores(w, *input.MsgGameOver);
    input.MsgChalleng = &challengeBanner(w, canvas);
    // The moments' cards lie over the maze view, under the menu.
    buildMoments(w,
                 &ui::node(w, "MazeOverlay", canvas,
                           Place{{0, 0.5f}, {0, 0.5f}, {}, {kMazeViewWidth, 1080}}),
                 input.MsgWin);
    buildMenu(w, canvas, input, settings);
    inputObject.addComponent<KeyboardControls>();
    buildSceneFade(w, canvas);
}

void registerGameScene(engine::World& world) {
    registerPrefabs(world);
    // Loading in steps lets the title screen's bar grow: the sixteen mazes, then the sounds.
    engine::SceneDef def{{}, buildGameScene};
    for (int round = 1; round <= 16; ++round) {
        def.loadSteps.push_back([round](engine::World& w) {
            if (auto* assets = w.service<engine::Assets>())
                assets->tmxMap(Settings::levelPath(round));
        });
    }
    def.loadSteps.push_back([](engine::World& w) {
        if (auto* audio = w.service<engine::AudioSystem>())
            for (const SoundSpec& s : kSounds) audio->clip(std::string("Sounds/") + s.name);
    });
    world.registerScene("Game", std::move(def));
}

}  // namespace flagrunner
