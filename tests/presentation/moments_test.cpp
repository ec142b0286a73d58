// The moments drawn around the rules: the crash's shake moves the picture and never the camera
// object, the high-score moment comes once a game, the fade-in holds up none of the round's
// waits, and the READY card fills the wait between cars.
#include <gtest/gtest.h>

#include <vector>

#include "controls/play_options.h"
#include "enemies/red_car.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "presentation/high_score_moment.h"
#include "presentation/scene_fade.h"
#include "presentation/screen_flash.h"
#include "presentation/screen_shake.h"
#include "presentation/sound_manager.h"
#include "presentation/stun_stars.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// Plays the game through GameHarness by frames or seconds and reads objects, sounds and settings
// back to see what each moment shows. Many of the tests start a crash with die and then follow the
// picture, the cards or the sounds through the wait for the next car. The effects are reached
// through shared pointers such as ScreenShake::control and SoundManager::control, so a harness has
// to exist before they are used. The drawn picture's centre is viewCentre, which may differ from
// the camera object's position.
engine::Camera& camera(GameHarness& g) {
    return *g.find("Main Camera")->getComponent<engine::Camera>();
}

// False for an object that does not exist as well as for one switched off, itself or through a
// parent, so callers need no null check.
bool shown(GameHarness& g, const char* name) {
    engine::GameObject* o = g.find(name);
    return o && o->activeInHierarchy();
}

TEST(CrashShake, MovesThePictureAndNeverTheCameraObject) {
    GameHarness g(1);
    g.frames(30);
    // In play, the camera object is exactly where the rules put it while the picture shakes.
    ScreenShake::control->kick();
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        g.frames(1);
        const engine::Vec3 car = g.car()->gameObject().position();
        const engine::Vec3 cam = g.find("Main Camera")->position();
        // Compared exactly, so even a tiny part of the shake leaking into the camera object would
        // show.
        EXPECT_EQ(cam.x, car.x + 1.25f);
        EXPECT_EQ(cam.y, car.y);
        // A single frame of a shake may fall on the resting position, so one moved frame out of
        // the twenty is enough.
        moved = moved || camera(g).viewCentre() != cam.xy();
    }
    EXPECT_TRUE(moved) << "the picture shook";

    // A crash shakes the picture too; the camera object stays where it stopped.
    g.settings().die(g.find("RedCar1"));
    // Read before another frame runs, which gives the later comparison the position from before
    // the crash's shake was drawn.
    const engine::Vec3 stopped = g.find("Main Camera")->position();
    g.frames(1);
    EXPECT_NE(camera(g).viewCentre(), stopped.xy()) << "the crash shakes the picture";
    // Slightly longer than the shake, so that it is over however its length falls on whole frames.
    g.seconds(ScreenShake::kSeconds + 0.05f);
    EXPECT_EQ(g.find("Main Camera")->position(), stopped);
    EXPECT_EQ(camera(g).viewCentre(), stopped.xy()) << "the shake has died away";
}

TEST(CrashShake, HoldsStillUnderTheMenuAndGoesOnAfter) {
    GameHarness g(1);
    g.frames(30);
    g.settings().die(g.find("RedCar1"));
    g.frames(3);
    // The shifted centre is what must hold under the menu. Returning to the resting position would
    // be wrong there, and the ASSERT makes sure the two differ.
    const engine::Vec2 held = camera(g).viewCentre();
    const engine::Vec2 still = g.find("Main Camera")->position().xy();
    ASSERT_NE(held, still) << "shaking when the menu opens";
    g.ui().openSettingMenu();
    for (int i = 0; i < 90; ++i) {  // longer than the whole shake
        g.frames(1);
        EXPECT_EQ(camera(g).viewCentre(), held) << "frame " << i << " under the menu";
    }
    g.ui().closeSettingMenu();
    g.frames(1);
    EXPECT_NE(camera(g).viewCentre(), held) << "the rest of the shake plays out";
    // The view also changes when a shake ends and the picture goes back to rest, so the shake
    // itself has to be asked whether it is still running.
    EXPECT_TRUE(ScreenShake::control->shaking());
}

TEST(CrashShake, ReducedMotionDrawsNoShakeAndNoFlash) {
    GameHarness g(1);
    // The options are reached through free functions and do not belong to the harness, so they are
    // saved here and put back at the end. Otherwise later tests in the same process would run with
    // reduced motion.
    const PlayOptions before = playOptions();
    PlayOptions reduced = before;
    reduced.reducedMotion = true;
    setPlayOptions(reduced);  // as the menu's row sets it
    {
        g.frames(30);
        g.settings().die(g.find("RedCar1"));
        bool exploded = false;
        for (int i = 0; i < 30; ++i) {
            g.frames(1);
            // Gathered over all thirty frames, because the explosion need not be there in the
            // first or the last of them.
            exploded = exploded || g.world().findWithTag("Bang");
            EXPECT_EQ(camera(g).viewCentre(), g.find("Main Camera")->position().xy())
                << "frame " << i;
            EXPECT_FALSE(ScreenShake::control->shaking());
            EXPECT_FALSE(ScreenFlash::control->gameObject().activeSelf()) << "frame " << i;
        }
        EXPECT_TRUE(exploded) << "the crash itself still shows";
    }
    setPlayOptions(before);
}

TEST(HighScoreMoment, ComesOnceAGameWhenTheStoredHighScoreIsPassed) {
    GameHarness g(1);
    // Stored before the first frame runs, so that 500 is the record to pass.
    g.prefs().setInt(Settings::kHighScoreKey, 500);
    g.frames(2);
    auto* moment = g.find("Moments")->getComponent<HighScoreMoment>();
    engine::AudioSource* sound = SoundManager::control->highScore;
    auto& label = *g.find("HighScoreLabel")->getComponent<engine::Text>();
    // Kept from before the flash, first to notice a change and at the end to check that the label
    // gets its colour back.
    const engine::Color colour = label.color;

    // Writes the score directly, so checkScores has to be called by hand. The frame after it lets
    // the moment react.
    auto score = [&](int points) {
        g.settings().Scores = points;
        g.settings().checkScores();
        g.frames(1);
    };
    score(500);
    EXPECT_FALSE(moment->fired()) << "equalling the record does not pass it";
    EXPECT_FALSE(sound->isPlaying());
    score(600);
    EXPECT_TRUE(moment->fired());
    EXPECT_TRUE(sound->isPlaying());
    bool flashed = false;
    // One differing frame is enough, as a flashing label may show its own colour in part of the
    // frames.
    for (int i = 0; i < 30; ++i, g.frames(1)) flashed = flashed || label.color != colour;
    EXPECT_TRUE(flashed) << "the HI-SCORE label flashes";

    // The score keeps passing the (now rising) high score, and a car is lost: nothing again.
    sound->stop();
    // The sound was stopped just before, so hearing it from here on could only mean a second
    // start.
    score(900);
    g.settings().die(g.find("RedCar1"));
    g.seconds(3.5f);
    score(1500);
    EXPECT_FALSE(sound->isPlaying()) << "once a game";
    g.seconds(HighScoreMoment::kFlashSeconds + 0.1f);
    EXPECT_EQ(label.color, colour) << "the label ends in its own colour";
}

// The gate of the round, frame by frame, from the scene's first frame.
struct Gate {
    bool started, redCarsMove;
    // Lets EXPECT_EQ compare whole vectors of gates, frame against frame.
    bool operator==(const Gate&) const = default;
};

// Records both flags after each of the first 180 frames, long enough to take in the red cars'
// release about 2.5 seconds into the round. For the run without a fade the fade's object is
// destroyed before the first frame, and nothing else differs between the two. fadeSeconds grows by
// one frame's length for each frame in which the fade is shown.
std::vector<Gate> firstSeconds(bool withFade, float& fadeSeconds) {
    GameHarness g(1);
    if (!withFade) g.world().destroy(g.find("SceneFade"));
    std::vector<Gate> gates;
    fadeSeconds = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        g.frames(1);
        gates.push_back({g.settings().isGameStart, g.settings().isRedCarMove});
        if (shown(g, "SceneFade")) fadeSeconds += flagrunner::testing::kFrame;
    }
    return gates;
}

TEST(SceneFade, IsShortAndHoldsUpNoWaitOfTheRound) {
    float fadeSeconds = 0, none = 0;
    const std::vector<Gate> faded = firstSeconds(true, fadeSeconds);
    const std::vector<Gate> plain = firstSeconds(false, none);
    EXPECT_GT(fadeSeconds, 0) << "the scene fades in";
    EXPECT_LE(fadeSeconds, 0.3f);
    EXPECT_TRUE(faded.front().started) << "the round runs under the fade from the first frame";
    // A wait ending even one frame later under the fade would make the two lists differ.
    EXPECT_EQ(faded, plain) << "the round's waits end on the same frames with and without it";
}

TEST(ReadyCard, FillsTheWaitBetweenCarsWithTheCarsLeft) {
    GameHarness g(1);
    g.frames(30);
    EXPECT_FALSE(shown(g, "ReadyCard"));
    g.settings().die(g.find("RedCar1"));
    g.seconds(0.5f);
    EXPECT_FALSE(shown(g, "ReadyCard")) << "the explosion has its moment first";
    g.seconds(1.0f);
    ASSERT_TRUE(shown(g, "ReadyCard"));
    EXPECT_EQ(g.find("ReadyCarsLeft")->getComponent<engine::Text>()->text, "CARS LEFT 2");
    // There is no car between the crash and the next start, so this waits for the new one. The
    // extra frame gives the card time to go.
    ASSERT_TRUE(g.until([&] { return g.car() != nullptr; }));
    g.frames(1);
    EXPECT_FALSE(shown(g, "ReadyCard")) << "gone with the new car";

    // The last car lost: game over follows, not READY.
    g.settings().Lives = 1;
    g.settings().die(g.find("RedCar1"));
    // After the earlier crash the card was up at 1.5 seconds, so by 2.5 its absence comes from the
    // last car being lost and not from looking too early.
    g.seconds(2.5f);
    EXPECT_FALSE(shown(g, "ReadyCard"));
}

TEST(RoundCard, MarksANormalRoundWithItsSoundButNotAChallengingStage) {
    {
        GameHarness g(1);
        g.frames(2);
        EXPECT_TRUE(shown(g, "RoundCard"));
        EXPECT_EQ(g.find("RoundCardText")->getComponent<engine::Text>()->text, "ROUND  1");
        EXPECT_FALSE(SoundManager::control->serviceSwitch->isPlaying())
            << "setting up the controls clicks nothing";
        EXPECT_TRUE(SoundManager::control->roundStart->isPlaying());
        g.seconds(2);
        EXPECT_FALSE(shown(g, "RoundCard"));
    }
    {
        // Round 4 is a challenging stage. Each block has its own harness, and the first is gone by
        // now, so SoundManager::control belongs to this game.
        GameHarness g(4);
        g.seconds(9);  // the banner has typed its message and the stage runs
        ASSERT_TRUE(g.settings().isGameStart);
        EXPECT_FALSE(shown(g, "RoundCard")) << "the banner announces a challenging stage";
        EXPECT_FALSE(SoundManager::control->roundStart->isPlaying());
    }
}

TEST(RoundCard, ItsSoundWaitsForNoEffectButTheCardShows) {
    GameHarness g(1);
    g.frames(1);
    // Silenced first, so that if it plays at the end it can only have been started by round 2.
    SoundManager::control->roundStart->stop();
    // The next round starts while the crash sound still rings (a crash in the same frame).
    SoundManager::control->carCrash->play();
    // Changing the number is enough to bring up the card, which appears within the next frame.
    g.settings().Round = 2;
    g.frames(1);
    EXPECT_TRUE(shown(g, "RoundCard"));
    EXPECT_FALSE(SoundManager::control->roundStart->isPlaying());
}

TEST(ServiceSwitch, ClicksOnTheMenusButtonsAndToggles) {
    GameHarness g(1);
    g.frames(2);
    engine::AudioSource* click = SoundManager::control->serviceSwitch;
    EXPECT_FALSE(click->isPlaying()) << "setting the scheme up is no click";
    g.ui().openSettingMenu();
    g.frames(1);
    g.find("ControlPadToggle")->getComponent<engine::Toggle>()->activate();
    EXPECT_TRUE(click->isPlaying()) << "a toggle";
    // Stopped so that the check on the button cannot be met by the rest of the toggle's click.
    click->stop();
    g.find("ResumeButton")->getComponent<engine::Button>()->activate();
    EXPECT_TRUE(click->isPlaying()) << "a button";
}

TEST(StunStars, CircleOverAStunnedRedCarOnly) {
    GameHarness g(1);
    g.frames(2);
    // The stars' objects can exist while hidden, so only those whose renderer is visible are
    // counted.
    auto visibleStars = [&] {
        int n = 0;
        for (engine::GameObject* child : g.find("Moments")->children())
            if (child->name == StunStars::kStarsObject &&
                child->getComponent<engine::SpriteRenderer>()->visible)
                ++n;
        return n;
    };
    EXPECT_EQ(visibleStars(), 0);
    auto* red = g.find("RedCar1")->getComponent<RedCar>();
    // The flag alone brings the stars out, with no collision needed. They appear within a frame of
    // its being set and are gone within a frame of its being cleared.
    red->isFaint = true;
    g.frames(1);
    ASSERT_EQ(visibleStars(), 1);
    const engine::Vec3 car = g.find("RedCar1")->position();
    // The ASSERT above guarantees one visible match, without which this loop could end having
    // checked nothing.
    for (engine::GameObject* child : g.find("Moments")->children()) {
        if (child->name != StunStars::kStarsObject ||
            !child->getComponent<engine::SpriteRenderer>()->visible)
            continue;
        EXPECT_EQ(child->position().x, car.x);
        EXPECT_GT(child->position().y, car.y) << "over the car";
    }
    red->isFaint = false;
    g.frames(1);
    EXPECT_EQ(visibleStars(), 0);
}

}  // namespace
