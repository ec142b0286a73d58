// Flag pickup and its pop-ups, extra lives, the high score, and the two fuel counts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "presentation/sound_manager.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// A long corridor up from the start; flags placed on it are taken one after another.
std::vector<std::string> corridor() {
    // Rows go from the top down, one per unit of y. The open cell is character 8, and with the
    // left edge at -8 that is x = 0, the car's column.
    std::vector<std::string> rows = {"#########"};  // y = -4
    for (int y = -5; y >= -22; --y) rows.push_back("########.");
    rows.push_back("#########");  // y = -23: the red cars stay below
    rows.push_back("....#....");
    return rows;  // top-left is world (-8, -4)
}

class Pickup : public ::testing::Test {
  protected:
    Pickup() {
        g.useAsciiLevel("Levels/Level-p1", -8, -4, corridor());
        g.frames(2);
        // The round's own flags go, so that the tests know the order and number of those the car
        // meets.
        for (const char* tag : {"Flag", "FlagS", "FlagL"})
            for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
        g.frames(1);
    }
    // Puts flags of the given kinds on the corridor, from the cell above the car upward, and a
    // spare normal flag at the top so that the round goes on.
    void lay(const std::string& kinds) {
        // Only normal flags use up a number: "FFSF" gives Flag1, Flag2, FlagS and Flag3. The i-th
        // kind stands at y = -21 + i and the spare at -5, so at most 16 kinds fit before one lands
        // on the spare.
        int n = 1;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const char* templ = kinds[i] == 'S'   ? "Prefabs/FlagS"
                                : kinds[i] == 'L' ? "Prefabs/FlagL"
                                                  : "Prefabs/Flag";
            engine::GameObject* f =
                g.world().instantiate(templ, {0, -21.0f + static_cast<float>(i), 0});
            f->name = kinds[i] == 'S'   ? "FlagS"
                      : kinds[i] == 'L' ? "FlagL"
                                        : "Flag" + std::to_string(n++);
        }
        g.world().instantiate("Prefabs/Flag", {0, -5, 0})->name = "Flag8";
    }
    // Drives until the car has taken `n` flags; returns the pop-ups seen, in order.
    std::vector<std::pair<std::string, Vec3>> take(int n) {
        std::vector<std::pair<std::string, Vec3>> popUps;
        g.until(
            [&] {
                // Pop-ups carry no tag, so the untagged objects are searched by name. The search
                // comes before the flag count is tested, so the call that ends the drive has
                // looked for the last flag's pop-up too.
                for (engine::GameObject* o : g.world().findAllWithTag("")) {
                    if (o->name.rfind("Scores_", 0) != 0) continue;
                    // A pop-up stays for two seconds and is met on many calls. Name and rounded
                    // height together identify it, so two of equal value in different cells both
                    // count. x is stored unrounded because a test checks its offset of -0.2.
                    bool seen = false;
                    for (auto& p : popUps)
                        seen |= p.first == o->name && p.second.y == std::round(o->position().y);
                    if (!seen)
                        popUps.push_back(
                            {o->name, {o->position().x, std::round(o->position().y), 0}});
                }
                // The car is tested for null first, since a crash removes it.
                return g.car() && g.car()->flagsTaken() >= n;
            },
            2000);
        g.frames(1);
        return popUps;
    }
    GameHarness g{1};
};

TEST_F(Pickup, FlagsScoreMoreEachAndTheSpecialFlagDoublesItselfAndLaterOnes) {
    lay("FFSF");
    const auto popUps = take(4);
    // The k-th flag is worth k * 100. The special one is third and doubles itself, 2 * 300 = 600,
    // and the fourth after it, 2 * 400 = 800, which makes 1700 in all.
    EXPECT_EQ(g.settings().Scores, 100 + 200 + 600 + 800);
    ASSERT_EQ(popUps.size(), 4u);
    EXPECT_EQ(popUps[0].first, "Scores_100");
    EXPECT_FLOAT_EQ(popUps[0].second.x, 0);
    EXPECT_EQ(popUps[2].first, "Scores_300x2");
    EXPECT_NEAR(popUps[2].second.x, -0.2f, 1e-5) << "a doubled pop-up stands 0.2 to the left";
    EXPECT_EQ(popUps[3].first, "Scores_400x2");
    EXPECT_EQ(g.prefs().getInt("HighScores"), 2000) << "stored at each pickup, still below 2000";
    EXPECT_EQ(g.settings().HighScores, 2000);
}

TEST_F(Pickup, PopUpsLeaveAfterTwoSeconds) {
    lay("F");
    take(1);
    EXPECT_NE(g.find("Scores_100"), nullptr);
    g.seconds(2.05f);
    EXPECT_EQ(g.find("Scores_100"), nullptr);
}

TEST_F(Pickup, HighScoreFollowsTheScoreAndIsStoredAtEachPickup) {
    // The two flags bring 100 and 200, so the score passes the starting high score of 2000 at the
    // first and ends at 2250.
    g.settings().Scores = 1950;
    lay("FF");
    take(2);
    EXPECT_EQ(g.settings().HighScores, 2250);
    EXPECT_EQ(g.prefs().getInt("HighScores"), 2250);
}

TEST_F(Pickup, LuckyFlagCountsTheFuelIntoTheScoreAndGivesItBack) {
    // Holds the fuel at 100.5 until the count begins; it updates after the controller's drain.
    struct FuelPin : engine::Component {
        void update() override {
            if (!Settings::control->isBonusTime) Settings::control->Fuel = 100.5f;
        }
    };
    g.world().createObject("pin").addComponent<FuelPin>();
    lay("L");
    // The lucky flag is the car's first and pays 100 like any first flag. With that taken off, the
    // difference below is the fuel count alone.
    const int before = g.settings().Scores + 100;  // the flag itself
    ASSERT_TRUE(g.until([&] { return g.settings().isBonusTime; }, 500));
    EXPECT_FALSE(g.settings().isGameStart);
    EXPECT_TRUE(SoundManager::control->fuelBonus->isPlaying());
    ASSERT_TRUE(g.until([&] { return !g.settings().isBonusTime; }, 1000));
    // The count pays 10 for each whole unit and one step more: 100.5 gives 101 steps, just as 1.0
    // gives 20 points and 240 gives 2410 in the round clear cases.
    EXPECT_EQ(g.settings().Scores - before, 1010) << "101 steps of 10";
    EXPECT_FLOAT_EQ(g.settings().Fuel, 100.5f) << "the fuel comes back";
    EXPECT_TRUE(g.settings().isGameStart);
    EXPECT_FALSE(SoundManager::control->fuelBonus->isPlaying());
}

TEST_F(Pickup, TakingTheLastFlagClearsTheRoundAndALastLuckyFlagCountsNoBonus) {
    lay("L");
    // Without the spare, the lucky flag is the last one, so two counts could start and the round
    // clear has to win.
    g.world().destroy(g.find("Flag8"));
    ASSERT_TRUE(g.until([&] { return g.car()->flagsTaken() == 1; }, 500));
    g.frames(2);
    EXPECT_FALSE(g.settings().isGameStart);
    EXPECT_TRUE(g.settings().isBonusTime) << "the round clear's count, not the lucky bonus";
    EXPECT_TRUE(SoundManager::control->roundClear->isPlaying());
    ASSERT_TRUE(g.until([&] { return g.settings().Round == 2; }, 2000));
}

// Fuel at the clear, the points it must bring, and whether the counting sound is heard.
struct ClearCase {
    float fuel;
    int points;
    bool countSound;
};
class RoundClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(RoundClear, CountsTheFuelThenLaysOutTheNextRound) {
    const ClearCase c = GetParam();
    GameHarness g(1);
    g.frames(2);
    for (const char* tag : {"Flag", "FlagS", "FlagL"})  // as when the last flag has been taken
        for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
    g.settings().Fuel = c.fuel;
    g.settings().isGameStart = false;  // hold the fuel where it is
    const int before = g.settings().Scores;
    // Raised by hand in place of the last pickup. It has to be lowered again within a frame, or
    // the clear could start twice.
    g.settings().startLevelCompleted = true;
    g.frames(1);
    EXPECT_FALSE(g.settings().startLevelCompleted) << "consumed at once";
    EXPECT_TRUE(g.ui().MsgWin->activeSelf());
    EXPECT_TRUE(SoundManager::control->roundClear->isPlaying());
    EXPECT_FALSE(SoundManager::control->mainMusic->isPlaying());
    // The count begins about 1 s into the clear, so this looks just after its start. With less
    // than one unit there is no count and no sound.
    g.seconds(1.05f);
    EXPECT_EQ(SoundManager::control->fuelBonus->isPlaying(), c.countSound);
    ASSERT_TRUE(g.until([&] { return g.settings().Round == 2; }, 2000));
    EXPECT_FALSE(g.ui().MsgWin->activeSelf());
    EXPECT_EQ(g.settings().Scores - before, c.points);
    // 2000 is the high score a new device starts with. Of the three cases only the one worth 2410
    // gets past it.
    EXPECT_EQ(g.prefs().getInt("HighScores"), std::max(2000, g.settings().Scores));
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 10));
    EXPECT_FLOAT_EQ(g.settings().Fuel, 240);
    EXPECT_EQ(g.positionsOf("Flag").size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Fuel, RoundClear,
                         ::testing::Values(ClearCase{0.9f, 0, false}, ClearCase{1.0f, 20, true},
                                           ClearCase{240, 2410, true}),
                         [](const auto& info) {  // tenths of a unit of fuel left
                             // A dot is not allowed in a test name, so 0.9 becomes Fuel9Tenths.
                             // Rounding is needed because 0.9 has no exact float value.
                             return "Fuel" + std::to_string(std::lround(info.param.fuel * 10)) +
                                    "Tenths";
                         });

TEST(RoundClear, NoFuelMeansTheNextMazeAfterThreeSeconds) {
    GameHarness g(1);
    g.frames(2);
    g.settings().Fuel = 0.9f;
    g.settings().isGameStart = false;
    g.settings().startLevelCompleted = true;
    g.frames(1);
    // Measured on the world's clock, one frame after the clear was asked for; the tolerance of
    // 0.05 covers that frame.
    const double start = g.world().time().time;
    ASSERT_TRUE(g.until([&] { return g.settings().Round == 2; }, 1000));
    EXPECT_NEAR(g.world().time().time - start, 3.0, 0.05);
}

TEST(ExtraLife, AtEachMultipleOfTwentyThousandInsideTheWindowAndNeverAboveSix) {
    GameHarness g(1);
    g.frames(2);
    Settings& s = g.settings();
    auto add = [&](int points) {
        s.Scores += points;
        s.checkScores();
    };
    // preScores is the score at the previous check. Setting both together makes the added points
    // the whole step that is judged. 19990 + 10 lands exactly on 20000, which already earns the
    // life.
    s.Scores = s.preScores = 19990;
    add(10);
    EXPECT_EQ(s.Lives, 4);
    EXPECT_TRUE(SoundManager::control->extendSound->isPlaying());
    // 39900 + 200 = 40100 jumps over 40000 without touching it and still earns one.
    s.Scores = s.preScores = 39900;
    add(200);
    EXPECT_EQ(s.Lives, 5);
    // 56900 + 3200 = 60100 passes 60000, but from 3100 below it, which is too far away to count.
    s.Scores = s.preScores = 60000 - 3100;  // starts outside the window
    add(3200);
    EXPECT_EQ(s.Lives, 5);
    s.Lives = 6;
    s.Scores = s.preScores = 79990;
    add(20);
    EXPECT_EQ(s.Lives, 6) << "no seventh car";
    EXPECT_EQ(s.preScores, 80010) << "and that multiple is gone for good";
    // There is room for a car again, but preScores already stands at 80010, so going on to 80020
    // crosses no multiple.
    s.Lives = 5;
    add(10);
    EXPECT_EQ(s.Lives, 5);
}

}  // namespace
