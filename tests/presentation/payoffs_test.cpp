// The payoffs drawn and heard around the rules: a stun's sound, flash and stars, a flag's
// sparkles and score swell, EXTRA CAR, the game-over jingle, and the buzz of each event, which
// only the player's own game makes and only with VIBRATION on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/play_options.h"
#include "enemies/red_car.h"
#include "engine/audio/audio_source.h"
#include "engine/input/haptics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "presentation/extra_car_callout.h"
#include "presentation/flag_sparkle.h"
#include "presentation/haptic_cues.h"
#include "presentation/sound_manager.h"
#include "presentation/stun_stars.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// One request to the motor, kept exactly as it was passed so that it can be compared with the
// pattern of a cue.
struct Buzz {
    int milliseconds;
    float strength;
};

// Stands in for a real motor: each call is appended and nothing vibrates, so the list's length is
// the number of buzzes since it was last cleared, in the order they came.
class RecordingMotor : public engine::Haptics::Motor {
  public:
    std::vector<Buzz> buzzes;
    void vibrate(int milliseconds, float strength) override {
        buzzes.push_back({milliseconds, strength});
    }
};

class Payoffs : public ::testing::Test {
  protected:
    // The play options outlive a single test, so they are copied before anything changes them. The
    // motor is made before the harness because the setup lambda hands it to the haptics service.
    Payoffs() : saved_(playOptions()) {
        motor = std::make_shared<RecordingMotor>();
        g = std::make_unique<GameHarness>(1, 638'000'000'000'000'000, [this](engine::World& w) {
            auto haptics = std::make_shared<engine::Haptics>();
            haptics->addMotor(motor);
            w.setService<engine::Haptics>(haptics);
        });
        // As the tests below use them, the first value is vibration and the second reduced motion.
        setPlayOptions({true, false, false, false});  // over what the scene's binding read
        g->frames(2);
    }
    // Puts the options back so that the next test in the same process does not inherit this one's.
    ~Payoffs() override { setPlayOptions(saved_); }

    // Puts the round's first flag under the car (with the game's time held for a frame, so
    // the flag is seen standing there first, as a flag driven into is), and takes it.
    void takeAFlag() {
        g->find("Flag1")->setPosition(g->car()->gameObject().position());
        g->world().setTimeScale(0);
        g->frames(1);
        g->world().setTimeScale(1);
        g->frames(2);
    }
    // Sets the stunned state directly, so no smoke has to be laid; the frame lets whatever watches
    // the car see the change.
    void stunACar() {
        g->find("RedCar1")->getComponent<RedCar>()->isFaint = true;
        g->frames(1);
    }
    void crash() {
        g->settings().die(g->find("RedCar1"));
        g->frames(2);
    }
    // Counts by the renderer's visible flag, not by whether the object is active. The name is
    // compared first, so only children with that name need a SpriteRenderer.
    int visible(const char* name) {
        int n = 0;
        for (engine::GameObject* child : g->find("Moments")->children())
            if (child->name == name && child->getComponent<engine::SpriteRenderer>()->visible) ++n;
        return n;
    }
    // An object that does not exist counts as not shown, and one under an inactive parent does
    // too.
    bool shown(const char* name) {
        engine::GameObject* o = g->find(name);
        return o && o->activeInHierarchy();
    }
    bool playing(const char* sound) { return SoundManager::control->source(sound)->isPlaying(); }

    // Shared with the haptics service, so a test reads and clears the same list that the game's
    // buzzes go into.
    std::shared_ptr<RecordingMotor> motor;
    std::unique_ptr<GameHarness> g;

  private:
    PlayOptions saved_;
};

// Exactly one buzz must be in the list, so a test that checks several events clears it between
// them. A failed ASSERT here leaves only this helper, and the test goes on.
void expectBuzz(const std::vector<Buzz>& got, HapticCue cue) {
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].milliseconds, hapticPattern(cue).milliseconds);
    EXPECT_FLOAT_EQ(got[0].strength, hapticPattern(cue).strength);
}

TEST_F(Payoffs, EachEventBuzzesOnceAndACrashLongest) {
    takeAFlag();
    expectBuzz(motor->buzzes, HapticCue::Flag);
    motor->buzzes.clear();
    stunACar();
    g->frames(30);  // still stunned: one stun, one buzz
    expectBuzz(motor->buzzes, HapticCue::Stun);
    motor->buzzes.clear();
    crash();
    expectBuzz(motor->buzzes, HapticCue::Crash);
    EXPECT_GT(hapticPattern(HapticCue::Crash).milliseconds,
              2 * std::max(hapticPattern(HapticCue::Flag).milliseconds,
                           hapticPattern(HapticCue::Stun).milliseconds));
}

TEST_F(Payoffs, NoBuzzWithVibrationOffNorInTheTitlesDemo) {
    setPlayOptions({false, false, false, false});
    takeAFlag();
    stunACar();
    EXPECT_TRUE(motor->buzzes.empty()) << "vibration off";
    // Vibration goes back on before the crash, so the silence that follows can only come from the
    // Demo object.
    setPlayOptions({true, false, false, false});
    g->world().createObject("Demo");
    crash();
    EXPECT_TRUE(motor->buzzes.empty()) << "the demo plays itself";
}

TEST_F(Payoffs, AStunSoundsFlashesTheCarWhiteAndPutsStarsOverTheSmoke) {
    EXPECT_EQ(visible(StunStars::kStarsObject), 0);
    stunACar();
    EXPECT_TRUE(playing("stunHit"));
    EXPECT_EQ(visible(StunStars::kStarsObject), 1);
    EXPECT_EQ(visible(StunStars::kFlashObject), 1);
    const engine::GameObject* car = g->find("RedCar1");
    const int carOrder = car->getComponent<engine::SpriteRenderer>()->sortingOrder;
    for (engine::GameObject* child : g->find("Moments")->children()) {
        auto* r = child->getComponent<engine::SpriteRenderer>();
        // Hidden children have no say in order or place. The counts above leave one flash and one
        // set of stars, which is why the else branch below can speak of stars.
        if (!r->visible) continue;
        EXPECT_GT(r->sortingOrder, carOrder) << child->name;
        if (child->name == StunStars::kFlashObject) {
            EXPECT_EQ(child->position(), car->position());
            EXPECT_EQ(child->rotation(), car->rotation()) << "the flash turns with the car";
        } else {
            EXPECT_GT(child->position().y, car->position().y) << "the stars ride over the car";
        }
    }
    // The order is read from a fresh puff, so the check follows the prefab if its sorting order
    // changes.
    const int puffOrder = g->world()
                              .instantiate("Prefabs/Fart")
                              ->getComponent<engine::SpriteRenderer>()
                              ->sortingOrder;
    for (engine::GameObject* child : g->find("Moments")->children()) {
        if (child->name == StunStars::kStarsObject) {
            EXPECT_GT(child->getComponent<engine::SpriteRenderer>()->sortingOrder, puffOrder);
        }
    }
    g->seconds(StunStars::kFlashSeconds + 0.05f);
    EXPECT_EQ(visible(StunStars::kFlashObject), 0) << "the flash is a moment";
    EXPECT_EQ(visible(StunStars::kStarsObject), 1) << "the stars last the stun";
}

TEST_F(Payoffs, ReducedMotionDrawsNoFlashAndNoSwell) {
    setPlayOptions({true, true, false, false});
    stunACar();
    EXPECT_EQ(visible(StunStars::kFlashObject), 0);
    EXPECT_EQ(visible(StunStars::kStarsObject), 1) << "the stars say the car is stunned";
    takeAFlag();
    // A pulse of 1 leaves the score at its resting size, even though a flag has just been taken.
    EXPECT_FLOAT_EQ(g->find("Moments")->getComponent<FlagSparkle>()->pulse(), 1);
}

TEST_F(Payoffs, AFlagBurstsIntoSparklesWhereItStoodAndTheScoreSwellsAndSettles) {
    auto& sparkle = *g->find("Moments")->getComponent<FlagSparkle>();
    engine::Text& score = *g->find("Score")->getComponent<engine::Text>();
    // The resting size and the car's position are both read before the pickup, since the swell
    // changes the one and driving on may change the other.
    const float rest = score.fontSize;
    const engine::Vec3 at = g->car()->gameObject().position();
    takeAFlag();
    g->frames(6);
    EXPECT_TRUE(sparkle.bursting());
    EXPECT_EQ(visible("FlagSparkle"), FlagSparkle::kSparkles);
    for (engine::GameObject* child : g->find("Moments")->children()) {
        if (child->name != "FlagSparkle") continue;
        const engine::Vec3 p = child->position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        EXPECT_GT(d, 0.05f) << "flying out";
        EXPECT_LT(d, 1.0f) << "a small burst, about the flag's own cell";
    }
    EXPECT_GT(score.fontSize, rest);
    // A whole sparkle life on top of the frames already run, so every sparkle has ended and the
    // score is back at rest.
    g->seconds(FlagSparkle::kLife);
    EXPECT_EQ(visible("FlagSparkle"), 0);
    EXPECT_FLOAT_EQ(score.fontSize, rest);
}

TEST_F(Payoffs, ClearingAwayTheRoundsFlagsIsNoPickup) {
    // The round moves on before the flags go, and no frame runs in between, so the game sees both
    // changes together.
    g->settings().Round = 2;  // as the round's clean-up comes with the next round
    for (const char* tag : {"Flag", "FlagS", "FlagL"})
        for (engine::GameObject* f : g->world().findAllWithTag(tag)) g->world().destroy(f);
    g->frames(2);
    EXPECT_FALSE(g->find("Moments")->getComponent<FlagSparkle>()->bursting());
    EXPECT_TRUE(motor->buzzes.empty());
}

TEST_F(Payoffs, AnExtraCarIsCalledOutAndALostOneIsNot) {
    EXPECT_FALSE(shown("ExtraCarCallout"));
    Settings& s = g->settings();
    // Both start at 19990 and only Scores gets the 10, so checkScores finds 20000 against an
    // earlier 19990: a step that earns a car.
    s.Scores = s.preScores = 19990;
    s.Scores += 10;
    s.checkScores();
    g->frames(2);
    EXPECT_TRUE(shown("ExtraCarCallout"));
    EXPECT_TRUE(playing("extendSound"));
    g->seconds(ExtraCarCallout::kSeconds + 0.3f);
    EXPECT_FALSE(shown("ExtraCarCallout"));
    crash();
    g->seconds(4);
    EXPECT_FALSE(shown("ExtraCarCallout"));
}

TEST_F(Payoffs, TheGameOverPanelComesWithItsJingle) {
    // With one life left, the crash ends the game instead of starting another try.
    g->settings().Lives = 1;
    crash();
    // The jingle waits for the panel, so it must still be silent just after the crash. The later
    // check follows as soon as the panel shows, so the two have to come together.
    EXPECT_FALSE(playing("gameOver"));
    ASSERT_TRUE(g->until([&] { return shown("MsgGameOver"); }, 600));
    EXPECT_TRUE(playing("gameOver"));
}

}  // namespace
