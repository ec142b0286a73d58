// The advertising controller through the real title and play scenes with the offline provider:
// the event cycle and its log lines, failures, game overs with and without a loaded interstitial,
// the title scene loaded again, the overlay's drawing and touches, and the configuration file.
#include "shell/ad_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/assets_fixtures.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "leaderboard/initials_entry.h"
#include "platform/ads/ads_config.h"
#include "platform/ads/offline_ads.h"
#include "scenes/game_harness.h"
#include "shell/start_control.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

constexpr float kLoadSeconds = 0.5f;
// 0.5 s is 30 frames; the two more leave room for a load that starts or answers a frame late.
constexpr int kLoadFrames = 32;  // a little over kLoadSeconds at 60 frames a second
const std::string kLoaded = "HandleAdLoaded event received";
const std::string kFailedPrefix = "HandleFailedToReceiveAd event received with message: ";
const std::string kOpened = "HandleAdOpened event received";
const std::string kClosed = "HandleAdClosed event received";
const std::string kLeaving = "HandleAdLeavingApplication event received";
// Where the title scene's start button sits, left of DAILY RUN.
const engine::Vec2 kStartButton{762, 200};
// The middle of the 1920 by 1080 canvas, away from the close control.
const engine::Vec2 kAdBody{960, 540};
// (1848, 1008), in the upper right corner: y grows upwards, as the banner's place at the bottom (y
// 60) shows.
const engine::Vec2 kAdClose{1920 - 24 - 48, 1080 - 24 - 48};

// The real title scene with an offline provider the test controls.
struct AdsGame {
    // Declared before `sdk`, and so built first: the provider is made with this world.
    GameHarness g;
    std::shared_ptr<ads::OfflineAds> sdk;

    AdsGame() {
        sdk =
            std::make_shared<ads::OfflineAds>(g.world(), ads::OfflineAdsOptions{kLoadSeconds, ""});
        // Must be set before the title loads. The controller wakes with that scene and sets up a
        // provider of its own when it finds none, and the test would then hold one that nobody
        // uses.
        g.world().setService<ads::AdsSdk>(sdk);
        g.world().loadScene("Start");
    }
    // Only for tests in which the title has loaded and woken the controller; there is no check for
    // null.
    AdControl& ads() { return *AdControl::control; }
    // Presses and releases at one point, straight through the UI system and without running a
    // frame, so what a tap does at once can be checked on the next line.
    void tap(engine::Vec2 at) {
        auto* ui = g.world().service<engine::UiSystem>();
        ui->dispatch({1, engine::PointerPhase::Down, at});
        ui->dispatch({1, engine::PointerPhase::Up, at});
    }
    // Null when the active scene has no StartControl, as during play.
    StartControl* start() {
        engine::GameObject* o = g.find("StartControl");
        return o ? o->getComponent<StartControl>() : nullptr;
    }
    // Counts the components in the world, since AdControl::control names one controller even where
    // a second copy is alive beside it.
    int controllers() {
        int n = 0;
        for (engine::GameObject* o : g.world().findAllWithTag(""))
            if (o->getComponent<AdControl>()) ++n;
        return n;
    }
    // Needs the title to be up, since start() is used unchecked. Loading may take up to 600 frames
    // (10 s). The wait asks for Settings::control as well as the scene's name, because the callers
    // go on to use the settings. A failed ASSERT leaves only this method, not the test that called
    // it.
    void startGameAndWait() {
        start()->StartGame();
        ASSERT_TRUE(
            g.until([&] { return g.world().activeScene() == "Game" && Settings::control; }, 600));
        g.frames(2);
    }
    // Takes the last life; the game-over routine then runs.
    void loseLastLife() {
        // One life left makes the next crash the last, without playing the others.
        g.settings().Lives = 1;
        g.settings().die(g.world().findWithTag("Rock"));
    }
};

// The canvas quad drawn with a picture, or nullptr.
const engine::DrawQuad* quadOf(const engine::DrawList& list, const std::string& picture) {
    // Quads without a texture are passed over. The pointer leads into the list itself, so it must
    // not be used after the list is cleared; the tests look the quad up again after each new
    // collect.
    for (const auto& q : list.quads())
        if (q.texture && q.texture->path == picture) return &q;
    return nullptr;
}

// The highest drawing order, that is, what lies in front of everything else; -1 for an empty list.
int topOrder(const engine::DrawList& list) {
    int top = -1;
    for (const auto& q : list.quads()) top = std::max(top, q.order);
    return top;
}

TEST(AdControl, LoadOpenTapCloseAndReloadWithTheirLogLines) {
    AdsGame t;
    // One frame is enough for the controller to start its loads and far too short for the 0.5 s
    // they take.
    t.g.frames(1);
    ASSERT_TRUE(AdControl::control);
    EXPECT_TRUE(t.ads().gameObject().keepOnSceneLoad);
    EXPECT_EQ(t.sdk->initializations(), 1);
    EXPECT_EQ(t.sdk->appId(), "ca-app-pub-0000000000000000~0000000000");
    EXPECT_EQ(t.g.count(kLoaded), 0) << "loads answer later, not at once";
    EXPECT_FALSE(t.sdk->bannerShowing());

    t.g.frames(kLoadFrames);
    EXPECT_EQ(t.g.count(kLoaded), 2) << "the banner and the first interstitial";
    EXPECT_TRUE(t.sdk->bannerShowing()) << "a loaded banner shows by itself";
    ASSERT_TRUE(t.ads().interstitial);
    EXPECT_TRUE(t.ads().interstitial->isLoaded());

    t.ads().showGoogleAd();
    EXPECT_EQ(t.g.count(kOpened), 1);
    EXPECT_TRUE(t.sdk->interstitialShowing());
    EXPECT_EQ(t.g.world().time().timeScale, 0) << "the game waits behind a full-screen ad";

    // The full-screen ad also covers the place of the start button, so this one touch shows both
    // that the title does not get it and that the ad does.
    t.tap(kStartButton);
    EXPECT_FALSE(t.start()->isLoading()) << "the ad takes the touches meant for the title";
    EXPECT_EQ(t.g.count(kLeaving), 1) << "that touch landed on the ad's body";
    t.tap(kAdBody);
    EXPECT_EQ(t.g.count(kLeaving), 2);
    EXPECT_TRUE(t.sdk->interstitialShowing()) << "a tap on the body does not close it";

    // Kept from before the close, to be compared with the one that takes its place.
    const auto shown = t.ads().interstitial;
    t.tap(kAdClose);
    EXPECT_EQ(t.g.count(kClosed), 1);
    EXPECT_FALSE(t.sdk->interstitialShowing());
    EXPECT_EQ(t.g.world().time().timeScale, 1);
    ASSERT_TRUE(t.ads().interstitial);
    EXPECT_NE(t.ads().interstitial, shown) << "closing loads a fresh interstitial";
    // The new ad has only begun to load; it is ready after another kLoadFrames, which brings the
    // loaded lines from 2 to 3.
    EXPECT_FALSE(t.ads().interstitial->isLoaded());
    t.g.frames(kLoadFrames);
    EXPECT_EQ(t.g.count(kLoaded), 3);
    EXPECT_TRUE(t.ads().interstitial->isLoaded());

    // The banner stands at the bottom middle and takes taps again once the full-screen ad is gone:
    // the third leaving line, after the two taps on the ad.
    t.tap({960, 60});  // the banner
    EXPECT_EQ(t.g.count(kLeaving), 3);
    t.tap(kStartButton);
    EXPECT_TRUE(t.start()->isLoading()) << "with the ad gone the title takes touches again";
}

TEST(AdControl, ABannerClosedEventAlsoLoadsAFreshInterstitial) {
    AdsGame t;
    t.g.frames(1 + kLoadFrames);
    const auto before = t.ads().interstitial;
    const int created = t.sdk->interstitialsCreated();
    // Raised by hand, with the banner as the sender, to reach the controller's handler without any
    // ad having been open. It is expected to log the close and to load a new interstitial, as
    // after a full-screen ad.
    t.ads().bannerView->events.onClosed.invoke(t.ads().bannerView.get(), {});
    EXPECT_EQ(t.g.count(kClosed), 1);
    EXPECT_EQ(t.sdk->interstitialsCreated(), created + 1);
    EXPECT_NE(t.ads().interstitial, before);
    t.g.frames(kLoadFrames);
    EXPECT_TRUE(t.ads().interstitial->isLoaded());
}

TEST(AdControl, AFailedLoadLogsTheMessageAndShowsNothing) {
    AdsGame t;
    t.sdk->failLoadsWith(
        "No fill");  // the banner's load started on waking; the interstitial's has not
    // The failure was set after the scene woke but before its first frame, so it falls between the
    // two loads: one line for the loaded banner and one for the failed interstitial.
    t.g.frames(1 + kLoadFrames);
    EXPECT_EQ(t.g.count(kFailedPrefix + "No fill"), 1);
    EXPECT_EQ(t.g.count(kLoaded), 1) << "the banner, loaded before the failures began";
    EXPECT_FALSE(t.ads().interstitial->isLoaded());
    // Ten seconds, twenty times the length of a load: a retry would have logged a second failure
    // by now.
    t.g.frames(600);
    EXPECT_EQ(t.g.count(kFailedPrefix + "No fill"), 1) << "no timer and no retry";

    t.ads().RemoveBannerAD();
    EXPECT_FALSE(t.ads().bannerView);
    EXPECT_FALSE(t.sdk->bannerShowing());
    // The view was dropped above, so this makes a new banner. Its load begins while failures are
    // still on, which gives the second failure line and no banner.
    t.ads().ShowBannerAD();
    t.g.frames(kLoadFrames);
    EXPECT_EQ(t.g.count(kFailedPrefix + "No fill"), 2);
    EXPECT_FALSE(t.sdk->bannerShowing());
}

TEST(AdControl, GameOverWithoutALoadedAdLoadsOneAndTheNextGameOverShowsIt) {
    AdsGame t;
    t.sdk->failLoadsWith("Network error");
    t.g.frames(1 + kLoadFrames);
    ASSERT_EQ(t.g.count(kFailedPrefix + "Network error"), 1);
    // An empty message makes loads succeed again. The interstitial that has already failed is not
    // loaded anew, so the game starts without one, which is the case under test.
    t.sdk->failLoadsWith("");

    t.startGameAndWait();
    EXPECT_FALSE(t.sdk->bannerShowing()) << "hidden during play";
    const int created = t.sdk->interstitialsCreated();
    t.loseLastLife();
    // 302 frames: 300 for the five seconds and two to spare.
    t.g.frames(5 * 60 + 2);  // the ad is asked for 5 s after the crash
    EXPECT_EQ(t.g.count(kOpened), 0);
    EXPECT_EQ(t.sdk->interstitialsCreated(), created + 1) << "a fresh load instead";
    // With no ad to wait for, the game over goes on to the title by itself; the ad asked for at
    // the crash finishes loading on the way.
    ASSERT_TRUE(t.g.until([&] { return t.g.world().activeScene() == "Start"; }, 120));
    t.g.frames(1);
    EXPECT_TRUE(t.sdk->bannerShowing()) << "back on the title, the banner shows again";
    EXPECT_TRUE(t.ads().interstitial->isLoaded());

    t.startGameAndWait();
    t.loseLastLife();
    t.g.frames(5 * 60 + 2);
    // The first of the two game overs left this at 0, so the one opening belongs to the second,
    // with the ad loaded after the first.
    EXPECT_EQ(t.g.count(kOpened), 1);
    // Keys under the ad leave the menu shut, so nothing lets the game's time run on; Escape
    // closes the ad as its close control does, and only the ad.
    auto& input = t.g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    // Press and release each get a world frame of their own, with beginFrame before each, so the
    // game sees a key going down and then up. The last beginFrame puts the release behind it, so
    // that it is not seen again in the frames that follow.
    auto key = [&](engine::Key k) {
        for (bool down : {true, false}) {
            input.beginFrame();
            input.setKey(k, down);
            t.g.world().runFrame(flagrunner::testing::kFrame);
        }
        input.beginFrame();
    };
    key(engine::Key::Return);
    key(engine::Key::Space);
    EXPECT_FALSE(UI::control->isMenuOpen());
    EXPECT_EQ(t.g.world().time().timeScale, 0);
    // Ten seconds of frames, but with the time scale at 0 no game time passes, so the rest of the
    // game-over routine cannot run out behind the ad.
    t.g.frames(600);
    EXPECT_EQ(t.g.world().activeScene(), "Game") << "the game over waits while the ad is open";
    EXPECT_FALSE(t.sdk->bannerShowing());
    key(engine::Key::Escape);
    EXPECT_EQ(t.g.count(kClosed), 1);
    EXPECT_FALSE(UI::control->isMenuOpen());
    // Closing the ad lets time run again, and the routine finishes its way to the title.
    ASSERT_TRUE(t.g.until([&] { return t.g.world().activeScene() == "Start"; }, 120));
    t.g.frames(kLoadFrames);
    EXPECT_TRUE(t.sdk->bannerShowing());
    EXPECT_TRUE(t.ads().interstitial->isLoaded()) << "the one loaded after the close";
    EXPECT_EQ(t.controllers(), 1);
}

TEST(AdControl, TheTitleLoadedAgainKeepsOneControllerOneBannerOneInitialisation) {
    AdsGame t;
    t.g.frames(1 + kLoadFrames);
    // Compared by address after the title has loaded again: it must be the same controller, not an
    // equal one in its place.
    AdControl* first = &t.ads();
    t.startGameAndWait();
    t.g.settings().exit();
    t.g.frames(1);
    EXPECT_TRUE(t.sdk->bannerShowing()) << "leaving through the menu shows the banner";
    t.g.world().loadScene("Game");  // not through the start button: play hides the banner itself
    t.g.frames(2);
    EXPECT_FALSE(t.sdk->bannerShowing());
    // This load brings the scene's own controller a second time. The checks below show that the
    // copy goes away without initialising the provider, creating a banner or adding an overlay.
    t.g.world().loadScene("Start");
    t.g.frames(1);
    EXPECT_EQ(&t.ads(), first);
    EXPECT_EQ(t.controllers(), 1);
    EXPECT_EQ(t.sdk->initializations(), 1);
    EXPECT_EQ(t.sdk->bannersCreated(), 1);
    int initLines = 0;
    // rfind from position 0 tests whether the line begins with this text, and the result adds 1 or
    // 0.
    for (const auto& line : t.g.log())
        initLines += line.rfind("Advertising SDK initialised", 0) == 0;
    EXPECT_EQ(initLines, 1);
    int overlays = 0;
    // The comparison adds 1 for each object of that name, so a second overlay left behind would be
    // counted.
    for (engine::GameObject* o : t.g.world().findAllWithTag(""))
        overlays += o->name == "AdsOverlay";
    EXPECT_EQ(overlays, 1);
}

TEST(AdControl, StartGameWithoutAControllerStillLoadsTheGame) {
    GameHarness g(1);
    g.world().registerScene("BareTitle",
                            {{}, [](engine::World& w) {
                                 w.createObject("StartControl").addComponent<StartControl>();
                             }});
    g.world().loadScene("BareTitle");
    g.frames(1);
    // The pointer is static and shared by all tests of the process, so this also makes sure that
    // no controller of an earlier test is still in it; the test would otherwise prove nothing.
    ASSERT_FALSE(AdControl::control);
    // StartGame has a banner to hide when there is a controller; here it must go on to load the
    // game without one.
    g.find("StartControl")->getComponent<StartControl>()->StartGame();
    ASSERT_TRUE(g.until([&] { return g.world().activeScene() == "Game"; }, 600));
    g.frames(2);
    EXPECT_TRUE(Settings::control && Settings::control->isGameStart);
}

TEST(AdsOverlay, DrawsTheBannerAtTheBottomAndTheInterstitialOverEverything) {
    AdsGame t;
    t.g.frames(1 + kLoadFrames);
    auto* ui = t.g.world().service<engine::UiSystem>();
    engine::DrawList list;
    ui->collect(list);
    const engine::DrawQuad* banner = quadOf(list, "Ads/HouseBanner");
    ASSERT_NE(banner, nullptr);
    // Asked of the provider and not written as a number, so the test follows the height used for
    // the canvas's size.
    const float height = ads::OfflineAds::adaptiveBannerHeight(engine::Canvas::kReferenceSize);
    // The centre at half its height puts the lower edge at y 0.
    EXPECT_FLOAT_EQ(banner->centre.y, height / 2) << "resting on the bottom edge";
    EXPECT_FLOAT_EQ(banner->size.y, height);
    // The picture is 640 by 100, so the width must be 6.4 times the height: it is scaled, not
    // stretched over the whole strip.
    EXPECT_FLOAT_EQ(banner->size.x / banner->size.y, 640.0f / 100.0f) << "in its own proportions";
    EXPECT_EQ(banner->order, topOrder(list)) << "above the title's own interface";
    EXPECT_EQ(quadOf(list, "Ads/HouseInterstitial"), nullptr);

    t.ads().bannerView->hide();
    // Emptied before each new collect, so that a quad from the earlier drawing cannot be found in
    // its place.
    list.clear();
    ui->collect(list);
    EXPECT_EQ(quadOf(list, "Ads/HouseBanner"), nullptr);
    // Needed further down, where the interstitial's order is compared with that of the banner's
    // quad without a check for null.
    t.ads().bannerView->show();

    t.ads().showGoogleAd();
    list.clear();
    ui->collect(list);
    const engine::DrawQuad* full = quadOf(list, "Ads/HouseInterstitial");
    ASSERT_NE(full, nullptr);
    EXPECT_FLOAT_EQ(full->size.x, 1920);
    EXPECT_FLOAT_EQ(full->size.y, 1080);
    const engine::DrawQuad* close = quadOf(list, "UI/Close");
    ASSERT_NE(close, nullptr);
    // The banner is still drawn while the interstitial is up, but behind it; the close control has
    // to be in front of both, or it could not be seen.
    EXPECT_GT(full->order, quadOf(list, "Ads/HouseBanner")->order);
    EXPECT_EQ(close->order, topOrder(list));
}

TEST(AdsConfig, TheShippedFileReadsAndBrokenOnesSayWhatIsWrong) {
    std::string error;
    const std::string shipped = std::string(FLAGRUNNER_SOURCE_ASSETS) + "/Ads/ads.cfg";
    const auto config = ads::readAdsConfig(shipped, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->bannerUnit, "ca-app-pub-0000000000000000/0000000001");
    EXPECT_EQ(config->interstitialUnit, "ca-app-pub-0000000000000000/0000000002");
    EXPECT_TRUE(config->offline.failMessage.empty());

    const std::string ids =
        "app_id=ca-app-pub-1~2\nbanner_unit=ca-app-pub-1/3\ninterstitial_unit=ca-app-pub-1/4\n";
    // Comments, empty lines and leading spaces are passed over, and spaces around the key and the
    // value are taken off: " No fill " is read as "No fill".
    const auto extended = ads::parseAdsConfig(
        "# note\n\n  " + ids + "offline_load_seconds = 2.5\noffline_fail= No fill \n", "x.cfg",
        error);
    ASSERT_TRUE(extended) << error;
    EXPECT_EQ(extended->appId, "ca-app-pub-1~2");
    EXPECT_FLOAT_EQ(extended->offline.loadSeconds, 2.5f);
    EXPECT_EQ(extended->offline.failMessage, "No fill");

    struct Case {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"app_id=ca-app-pub-1~2\nbanner_unit=ca-app-pub-1/3\n",
         "x.cfg: interstitial_unit is missing"},
        {ids + "banner_unit=ca-app-pub-1/5\n", "x.cfg: line 4: 'banner_unit' is set twice"},
        {ids + "colour=red\n", "x.cfg: line 4: unknown key 'colour'"},
        {ids + "just words\n", "x.cfg: line 4: expected key=value"},
        {"app_id=pub-1~2\n" + ids.substr(ids.find('\n') + 1),
         "x.cfg: line 1: app_id must be an identifier"},
        {"app_id=ca-app-pub-\n" + ids.substr(ids.find('\n') + 1), "x.cfg: line 1: app_id must be"},
        {ids + "offline_load_seconds=soon\n", "x.cfg: line 4: offline_load_seconds must be"},
        {ids + "offline_load_seconds=-1\n", "x.cfg: line 4: offline_load_seconds must be"},
        {"", "x.cfg: app_id is missing"},
    };
    for (const Case& c : cases) {
        // Emptied so that the text checked comes from this case and not from the one before.
        error.clear();
        EXPECT_FALSE(ads::parseAdsConfig(c.text, "x.cfg", error)) << c.text;
        EXPECT_EQ(error.rfind(c.fault, 0), 0u) << "got: " << error;
    }
    // A file that is not there is reported through the same error string, with its path in front
    // and no line.
    EXPECT_FALSE(ads::readAdsConfig("/nonexistent/ads.cfg", error));
    EXPECT_EQ(error, "/nonexistent/ads.cfg: not found");
}

// A missing or broken file turns ads off with one clear line; the controller stays harmless.
TEST(AdsConfig, ABrokenOrMissingFileLeavesAdsOffAndTheGameRunning) {
    const std::string fixtures = ::fixtures::sourceRoot() + "/tests/fixtures/ads";
    struct Case {
        std::string root;
        std::string fault;
    };
    // The two cases fail at different points, one in reading a line of the file and one in finding
    // it, but must leave the controller in the same state.
    for (const Case& c : {Case{fixtures + "/broken", "/Ads/ads.cfg: line 3: expected key=value"},
                          Case{fixtures + "/absent", "/Ads/ads.cfg: not found"}}) {
        // A bare world instead of the harness: with only assets, a UI system and the controller in
        // it, the captured log can be expected to hold the one line and nothing else.
        engine::World world;
        world.log().setPrintNothing();
        world.log().startCapture();
        world.setService<engine::Assets>(std::make_shared<engine::Assets>(c.root, &world.log()));
        world.setService<engine::UiSystem>(std::make_shared<engine::UiSystem>());
        world.registerScene("Title", {{}, [](engine::World& w) {
                                          w.createObject("AdControl").addComponent<AdControl>();
                                      }});
        world.loadScene("Title");
        world.runFrame(flagrunner::testing::kFrame);
        ASSERT_EQ(world.log().captured().size(), 1u);
        const std::string& line = world.log().captured()[0];
        // The line starts with the full path of the file, which begins with the case's root, so
        // whoever reads the log can see which file is meant.
        EXPECT_EQ(line.rfind("Advertising is off: " + c.root, 0), 0u) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        ASSERT_TRUE(AdControl::control);
        EXPECT_FALSE(AdControl::control->adsOn());
        // With ads off these calls must come back without doing anything; the null banner and
        // interstitial below show that neither created one.
        AdControl::control->showGoogleAd();
        AdControl::control->ShowBannerAD();
        EXPECT_FALSE(AdControl::control->bannerView);
        EXPECT_FALSE(AdControl::control->interstitial);
        // The controller also leaves no provider behind, so other code that asks for the service
        // gets null.
        EXPECT_EQ(world.service<ads::AdsSdk>(), nullptr);
        world.loadScene("Title");
        world.runFrame(flagrunner::testing::kFrame);
        EXPECT_EQ(world.log().captured().size(), 1u)
            << "the copy the scene brings again stays quiet";
    }
}

// Without a provider set by anyone, the controller sets up the offline one from the file.
TEST(AdsConfig, TheFileCanTellTheOfflineProviderToFail) {
    engine::World world;
    world.log().setPrintNothing();
    world.log().startCapture();
    const std::string root = ::fixtures::sourceRoot() + "/tests/fixtures/ads/failing";
    world.setService<engine::Assets>(std::make_shared<engine::Assets>(root, &world.log()));
    world.setService<engine::UiSystem>(std::make_shared<engine::UiSystem>());
    world.registerScene("Title", {{}, [](engine::World& w) {
                                      w.createObject("AdControl").addComponent<AdControl>();
                                  }});
    world.loadScene("Title");
    // Eight frames are about 0.13 s, just past the 0.1 s the loads take.
    for (int i = 0; i < 8; ++i) world.runFrame(flagrunner::testing::kFrame);
    // Nothing in this test sets a provider, so one found here was made by the controller, and the
    // cast shows that it is the offline one.
    ASSERT_NE(dynamic_cast<ads::OfflineAds*>(world.service<ads::AdsSdk>()), nullptr);
    int failures = 0;
    for (const auto& line : world.log().captured())
        failures += line == kFailedPrefix + "Request Error: No ad to show";
    EXPECT_EQ(failures, 2) << "the banner's load and the interstitial's, after 0.1 s";
}

}  // namespace

namespace {

// For objects that are there and have a RectTransform; neither is checked. The rectangle's x and y
// are its lower left corner, in the coordinates that tap() takes.
engine::RectF rectOf(GameHarness& g, const std::string& name) {
    return g.find(name)->getComponent<engine::RectTransform>()->worldRect();
}

TEST(AdBanner, OpensOnlyFromATapOnTheAdAndHidesUnderAPanelWithButtons) {
    AdsGame t;
    t.g.frames(1 + kLoadFrames);
    ASSERT_TRUE(t.sdk->bannerShowing());
    const engine::RectF strip = rectOf(t.g, "AdsBanner");
    const engine::RectF ad = rectOf(t.g, "AdsBannerPicture");
    // Makes sure there is bare strip to tap. The next tap lands halfway between the left edge of
    // the strip and that of the picture: with the strip from 0 and the picture from 400 it would
    // be at x 200.
    ASSERT_GT(strip.w, ad.w + 20) << "the strip is wider than its picture";
    // Beside the picture, on the strip: nothing opens, and the tap goes nowhere else.
    t.tap({(strip.x + ad.x) / 2, strip.y + strip.h / 2});
    t.g.frames(1);
    EXPECT_EQ(t.g.count(kLeaving), 0);
    // The middle of the picture itself. Only this tap may count, so the leaving line is expected
    // once and not twice.
    t.tap({ad.x + ad.w / 2, ad.y + ad.h / 2});
    t.g.frames(1);
    EXPECT_EQ(t.g.count(kLeaving), 1);

    // A panel with buttons over the title (here the initials entry's place) hides the banner
    // while it is up, and the banner comes back after.
    engine::GameObject& entry =
        engine::createUiObject(t.g.world(), InitialsEntry::kObjectName, t.g.find("Canvas"));
    // The object has just the panel's name, without an InitialsEntry component, and that is enough
    // to hide the banner. The change is seen when a frame runs, not at the moment the object is
    // made, so a frame is needed here and again after it is switched off.
    t.g.frames(1);
    EXPECT_FALSE(t.sdk->bannerShowing());
    EXPECT_FALSE(t.g.find("StartButton")) << "only the panel's buttons take presses";
    // Switched off, not destroyed: a panel that is present but inactive must no longer hold the
    // banner or the start button back.
    entry.setActive(false);
    t.g.frames(1);
    EXPECT_TRUE(t.sdk->bannerShowing());
    EXPECT_TRUE(t.g.find("StartButton"));
}

}  // namespace
