/*
 * Builds the title scene: the camera and music, the title's pictures and high score, two ways to
 * start a game, a notice line, a loading bar and the panels of other builders. Each widget is
 * created through the ui helpers and then handed by pointer to the component that works with it:
 * TitleLayout, StartControl, TitleMotion or TitleNotice. Clicks run through startFrom to
 * StartControl, and DAILY RUN arms the day's run first. The order matters where one component
 * copies a pointer that another has just been given.
 */
#include "scenes/start_scene.h"

#include <string>

#include "daily/daily_run.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "leaderboard/online_scores.h"
#include "platform/device.h"
#include "scenes/daily_builder.h"
#include "scenes/leaderboard_builder.h"
#include "scenes/moments_builder.h"
#include "scenes/ui_builder.h"
#include "scenes/watch_builder.h"
#include "shell/ad_control.h"
#include "shell/ad_shelter.h"
#include "shell/attract_mode.h"
#include "shell/screen_capture.h"
#include "shell/start_control.h"
#include "shell/start_keys.h"
#include "shell/title_layout.h"
#include "shell/title_motion.h"
#include "shell/title_notice.h"

namespace flagrunner {

namespace {
using ui::Place;
constexpr float kBackgroundScale = 4;  // 480 x 270 art on the 1920 x 1080 canvas
// Length of the loading bar's inside. The frame is 845 + 24 = 869 wide and the fill begins 12 in,
// so a full fill ends at 857 and leaves the same 12 on the right.
constexpr float kBarWidth = 845;

// One of the title's big buttons (START, DAILY RUN): its label fills it; TitleLayout sizes both.
engine::Button& titleButton(engine::World& w, engine::GameObject* canvas, const char* name,
                            const char* labelName, const char* text, engine::Color color,
                            engine::Text*& label) {
    engine::Button& button =
        ui::slicedButton(w, name, canvas, Place{{0.5f, 0}, {0.5f, 0}, {0, 200}, {560, 130}}, 1);
    label = &ui::text(w, labelName, &button.gameObject(),
                      Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {520, 64}}, text, 64, color);
    ui::fillParent(*label);
    return button;
}

// Starts a game from the title; in the browser a game is best played filling the screen (the
// page may refuse).
void startFrom(engine::World& w, StartControl& start) {
    // Outside a browser, or in a world with no Screen service, the game simply starts in the
    // window it has. The request's result is not waited for, since the start must not depend on
    // it.
    if (auto* screen = w.service<engine::Screen>();
        screen && platform::isBrowserPlatform(screen->platform))
        screen->requestFullscreen(true);
    start.StartGame();
}

}  // namespace

// The click handlers below hold StartControl, the click sound and the world by reference, so those
// must live as long as the buttons do.
void buildStartScene(engine::World& w) {
    engine::GameObject& camera = w.createObject("Main Camera");
    camera.addComponent<engine::Camera>().backgroundColor = {0.03f, 0.03f, 0.08f, 1};
    camera.addComponent<screenCapture>();

    engine::GameObject& music = w.createObject("TitleMusic");
    auto& source = music.addComponent<engine::AudioSource>();
    // Without an audio system the source stays, only with no clip set here.
    if (auto* audio = w.service<engine::AudioSystem>())
        source.clip = audio->clip("Sounds/titleMusic");
    source.loop = true;
    source.playOnAwake = true;

    engine::GameObject& canvasObject = ui::node(w, "Canvas", nullptr, Place{});
    canvasObject.addComponent<engine::Canvas>();
    engine::GameObject* canvas = &canvasObject;
    auto& layout = canvasObject.addComponent<TitleLayout>();
    // The size in the Place is left empty for the pictures, as ui::picture replaces it with the
    // art's own size times the scale: 480 x 270 at 4 gives 1920 x 1080.
    engine::Image& background =
        ui::picture(w, "Background", canvas, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {}},
                    "Title/Background", kBackgroundScale);
    // The background, logo and rock are only looked at, so they are kept out of pointer hits.
    background.raycastTarget = false;
    layout.background = &background.gameObject();
    engine::Image& logo = ui::picture(w, "Logo", canvas, Place{{0.5f, 1}, {0.5f, 1}, {0, -60}, {}},
                                      "Title/Logo", 1.5f);
    logo.raycastTarget = false;
    layout.logo = &logo.gameObject();

    // Two cases fall back to the default: no stored score at all, by value_or, and a stored score
    // of zero or less, by the test where the text is made. A stored 0 therefore shows the default,
    // not "HI-SCORE 0".
    const int best = Settings::storedHighScore(w.prefs()).value_or(Settings::kDefaultHighScore);
    layout.highScore =
        &ui::text(w, "HighScore", canvas, Place{{0.5f, 1}, {0.5f, 1}, {0, -390}, {900, 50}},
                  "HI-SCORE " + std::to_string(best > 0 ? best : Settings::kDefaultHighScore), 48,
                  ui::kYellow);

    engine::GameObject& controller = w.createObject("StartControl");
    // Kept by reference: the rock, the loading bar and both buttons' clicks are tied to it as they
    // are built further down.
    auto& start = controller.addComponent<StartControl>();
    controller.addComponent<AttractMode>();
    controller.addComponent<AdShelter>();
    controller.addComponent<StartKeys>();
    // The advertising controller wakes in the first scene and stays for the app's life; the copy
    // a later title scene brings removes itself.
    w.createObject("AdControl").addComponent<AdControl>();
    w.createObject(OnlineScores::kObjectName).addComponent<OnlineScores>();  // likewise

    engine::Image& rock = ui::picture(
        w, "Rock", canvas, Place{{0.5f, 0}, {0.5f, 0}, {-560, 150}, {}}, "Title/TitleRock", 2);
    rock.raycastTarget = false;
    start.Rock = &rock.gameObject();
    layout.rock = &rock.gameObject();

    // The label's pointer is written straight into layout.startLabel through the reference
    // parameter, so it is set once this call returns.
    engine::Button& button =
        titleButton(w, canvas, "StartButton", "StartLabel", "START", ui::kWhite, layout.startLabel);
    layout.startButton = &button.gameObject();
    // Added only now because it copies the logo and the START label out of the layout; before the
    // button is built there is no label to copy.
    auto& motion = controller.addComponent<TitleMotion>();
    motion.logo = layout.logo;
    motion.startLabel = layout.startLabel;
    button.onClick.add([&start, &w] { startFrom(w, start); });
    // DAILY RUN beside START: the same game, laid out as everyone's is today.
    engine::Button& daily = titleButton(w, canvas, "DailyButton", "DailyLabel", "DAILY RUN",
                                        ui::kYellow, layout.dailyLabel);
    layout.dailyButton = &daily.gameObject();
    daily.onClick.add([&start, &w] {
        // A click while a game is already loading must not arm the daily run, or the game chosen
        // with START could be affected by it.
        if (start.isLoading()) return;
        // Armed before the start, so that the choice is in place when StartGame runs.
        if (DailyRun* run = DailyRun::of(w)) run->arm();
        startFrom(w, start);
    });
    // The click sound has an object of its own and is added as a second handler on both buttons,
    // after the one that starts the game.
    engine::GameObject& click = w.createObject("ServiceSwitch");
    auto& clickSound = click.addComponent<engine::AudioSource>();
    if (auto* audio = w.service<engine::AudioSystem>())
        clickSound.clip = audio->clip("Sounds/serviceSwitch");
    button.onClick.add([&clickSound] { clickSound.play(); });
    daily.onClick.add([&clickSound] { clickSound.play(); });

    // A word on what happened to the last game's score, or on a window that keeps none.
    engine::Text& notice = ui::text(w, "TitleNotice", canvas, Place{}, "", 20, ui::kCyan);
    controller.addComponent<TitleNotice>().text = &notice;
    layout.notice = &notice;

    engine::Image& bar = ui::image(w, "StatusBar", canvas,
                                   Place{{0.5f, 0}, {0.5f, 0.5f}, {0, 90}, {kBarWidth + 24, 48}},
                                   "UI/ProgressFrame");
    bar.type = engine::ImageType::Sliced;
    bar.border = {12, 12, 12, 12};
    start.StatusBar = &bar.gameObject();
    layout.statusBar = &bar.gameObject();
    // A child of the frame, anchored and pivoted at its left middle with width 0, so that a
    // growing width extends it to the right only.
    engine::Image& fill =
        ui::image(w, "StatusPrecess", &bar.gameObject(),
                  Place{{0, 0.5f}, {0, 0.5f}, {12, 0}, {0, 24}}, "UI/ProgressFill", ui::kYellow);
    start.StatusPrecess = &fill.gameObject();
    // Hidden until a load needs it. The fill is its child, so hiding the frame hides both, and
    // StartControl already holds pointers to the two.
    bar.gameObject().setActive(false);
    buildLeaderboard(w, canvas);
    buildDailyResult(w, canvas);
    buildWatchBar(w, canvas);
    buildSceneFade(w, canvas);
}

// Only hands over the builder; the title's objects come into being when buildStartScene is called.
void registerStartScene(engine::World& world) {
    world.registerScene("Start", engine::SceneDef{{}, buildStartScene});
}

}  // namespace flagrunner
