// Laying out a round: maze, rocks, cars, flags, round text and music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemies/red_car.h"
#include "engine/audio/audio_source.h"
#include "engine/core/tilemap.h"
#include "engine/ui/text.h"
#include "presentation/sound_manager.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// The player's start and the five red car starts. Flags are kept away from all six, even in a
// round with fewer red cars, so the order does not matter here.
const std::vector<Vec3> kCarStarts = {{0, -22, 0},  {0, -24, 0}, {2, -24, 0},
                                      {-2, -24, 0}, {4, -24, 0}, {-4, -24, 0}};
// Here the order does matter: entry i is the start of the red car numbered i + 1, so RedCar2
// stands at x = -2 and RedCar3 at x = 2.
const Vec3 kRedCarStarts[] = {{0, -24, 0}, {-2, -24, 0}, {2, -24, 0}, {-4, -24, 0}, {4, -24, 0}};

// The distance is the sum of the steps in x and y. A neighbour at (1, 0) gives 1 and is near; a
// diagonal one at (1, 1) gives 2 and is not. The z coordinate is ignored.
bool near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) <= 1.0f;  // on or beside (4-neighbourhood)
}

// Tile indices are the world cell shifted by 22 and 32, so the car's start at (0, -22) is tile
// (22, 10). The casts cut toward zero before the shift, which is exact for whole cells; a fraction
// below zero would land one tile too high.
bool isWall(GameHarness& g, Vec3 p) {
    engine::Tilemap* map = g.settings().wallTilemap();
    return map->hasTile(static_cast<int>(p.x) + 22, static_cast<int>(p.y) + 32);
}

// Gives an empty name when there is no wall map, so a failed load shows as a wrong level name and
// not as a crash.
std::string levelName(GameHarness& g) {
    engine::Tilemap* map = g.settings().wallTilemap();
    return map ? map->gameObject().parent()->name : "";
}

// What a round must come out as; bonusCars tells whether its red cars carry the RedCarBonus
// component.
struct LayoutCase {
    int round;
    const char* level;
    int rocks;
    int redCars;
    bool bonusCars;
};

class RoundLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RoundLayout, MazeRocksCarsAndFlagsFollowTheRound) {
    const LayoutCase c = GetParam();
    GameHarness g(c.round);
    g.frames(1);
    Settings& s = g.settings();
    EXPECT_EQ(levelName(g), c.level);

    // Rocks: drawn from the round's table, named by draw index, on free cells.
    const auto rocks = g.world().findAllWithTag("Rock");
    // Both counts are asserted, not just expected, because the loop below uses one index for the
    // two lists.
    ASSERT_EQ(static_cast<int>(rocks.size()), c.rocks);
    ASSERT_EQ(static_cast<int>(s.CurrentRocksPosition.size()), c.rocks);
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        EXPECT_EQ(rocks[i]->name, "Rock" + std::to_string(i));
        // The world must return the rocks in the order they were drawn, as the position is matched
        // by index.
        EXPECT_EQ(rocks[i]->position(), s.CurrentRocksPosition[i]);
        EXPECT_FALSE(isWall(g, rocks[i]->position()));
    }
    // Red cars of the right kind and names at their starts.
    const auto reds = g.world().findAllWithTag("RedCar");
    // Stops the test on a wrong count, which also keeps the loop inside the five entries of
    // kRedCarStarts.
    ASSERT_EQ(static_cast<int>(reds.size()), c.redCars);
    for (std::size_t i = 0; i < reds.size(); ++i) {
        EXPECT_EQ(reds[i]->name, "RedCar" + std::to_string(i + 1));
        EXPECT_EQ(reds[i]->position(), kRedCarStarts[i]);
        EXPECT_EQ(reds[i]->getComponent<RedCarBonus>() != nullptr, c.bonusCars);
    }
    ASSERT_NE(g.find("Car"), nullptr);
    EXPECT_EQ(g.find("Car")->position(), (Vec3{0, -22, 0}));
    EXPECT_EQ(g.find("Main Camera")->position(), (Vec3{0, -22, -10}));

    // Ten flags with their names, on free cells, never on or beside a rock or a car start.
    EXPECT_EQ(s.totalFlags, 10);
    std::vector<engine::GameObject*> flags = g.world().findAllWithTag("Flag");
    ASSERT_EQ(flags.size(), 8u);
    for (int n = 1; n <= 8; ++n) EXPECT_NE(g.find("Flag" + std::to_string(n)), nullptr);
    // The lucky and special flags have tags of their own, so they are found by name and join the
    // eight normal ones. A missing one enters the list as null and is caught in the loop.
    flags.push_back(g.find("FlagL"));
    flags.push_back(g.find("FlagS"));
    for (engine::GameObject* f : flags) {
        ASSERT_NE(f, nullptr);
        const Vec3 p = f->position();
        EXPECT_FALSE(isWall(g, p));
        for (const Vec3& r : s.CurrentRocksPosition) EXPECT_FALSE(near(p, r)) << f->name;
        for (const Vec3& start : kCarStarts) EXPECT_FALSE(near(p, start)) << f->name;
    }
}

// Round 17 gets the maze of round 1 again but keeps the nine rocks and five red cars of round 16,
// so the maze repeats while the difficulty does not fall back.
INSTANTIATE_TEST_SUITE_P(Rounds, RoundLayout,
                         ::testing::Values(LayoutCase{1, "Level-p1", 1, 1, false},
                                           LayoutCase{4, "Level-p4", 3, 2, true},
                                           LayoutCase{9, "Level-o1", 5, 5, false},
                                           LayoutCase{16, "Level-g4", 9, 5, true},
                                           LayoutCase{17, "Level-p1", 9, 5, false}),
                         [](const auto& info) {
                             return "Round" + std::to_string(info.param.round);
                         });

// Rocks are drawn without replacement from a table of twenty cells. Round 4 takes three and leaves
// 17, none of them a cell just used, while the table of another maze keeps all its 20.
TEST(RoundLayout, RocksComeFromTheRoundsTableAndLeaveIt) {
    GameHarness g(4);
    g.frames(1);
    Settings& s = g.settings();
    EXPECT_EQ(s.RockPosition4.size(), 17u);
    for (const Vec3& rock : s.CurrentRocksPosition) {
        EXPECT_EQ(std::count(s.RockPosition4.begin(), s.RockPosition4.end(), rock), 0);
    }
    EXPECT_EQ(s.RockPosition1.size(), 20u);
}

// Plays the draws of rounds 4, 8, 12 and 16 on one table within one game. With five cells left for
// nine rocks, the table is filled up to 20 before the first draw, not midway: 20 - 9 leaves the 11
// checked below, where using up the five first would leave 16.
TEST(RoundLayout, AnExhaustedRockTableIsRefilledSoTheRoundGetsItsRocks) {
    GameHarness g(4);
    g.frames(1);
    Settings& s = g.settings();
    for (int round : {8, 12}) {  // 3 + 5 + 7 drawn: 5 entries left for round 16's nine
        s.Round = round;
        // setRock is called directly, without loading a scene. It also has to remove the rocks of
        // the round before, or the world would hold 3 + 5 + 7 + 9 = 24 at the end, not nine.
        s.setRock();
    }
    ASSERT_EQ(s.RockPosition4.size(), 5u);
    s.Round = 16;
    s.setRock();
    EXPECT_EQ(s.CurrentRocksPosition.size(), 9u);
    EXPECT_EQ(g.world().findAllWithTag("Rock").size(), 9u);
    EXPECT_EQ(s.RockPosition4.size(), 11u);
    // Sorting a copy by x and then y brings equal cells next to each other, so one pass over
    // neighbours finds a duplicate. The drawn list itself keeps its order.
    std::vector<Vec3> sorted = s.CurrentRocksPosition;
    std::sort(sorted.begin(), sorted.end(),
              [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "no two rocks on one cell";
}

TEST(RoundLayout, TheSameClockGivesTheSameLayoutAndTheGeneratorIsSeededPerDraw) {
    // The harness lives inside the lambda, so one game is gone before the next is built; only the
    // copied positions leave it. Rocks come first, then flags, so a change in either makes two
    // layouts differ.
    auto layout = [](std::int64_t ticks) {
        GameHarness g(5, ticks);
        g.frames(1);
        std::vector<Vec3> all = g.settings().CurrentRocksPosition;
        for (int n = 1; n <= 8; ++n) all.push_back(g.find("Flag" + std::to_string(n))->position());
        all.push_back(g.find("FlagL")->position());
        all.push_back(g.find("FlagS")->position());
        return all;
    };
    EXPECT_EQ(layout(1000), layout(1000));
    EXPECT_NE(layout(1000), layout(123457));
    // The clock stands still, so a generator seeded before every draw draws the same first value
    // each time: the three rocks take that index of a table one entry shorter each time.
    const std::int64_t ticks = 0x1234'5678'9abcLL;
    GameHarness g(5, ticks);
    g.frames(1);
    // The rock table of round 5 before any draw. The order of its entries counts, since a draw
    // picks by index.
    std::vector<Vec3> table = {{4, 14, 0},  {10, 19, 0},  {12, 24, 0},  {0, 26, 0},
                               {-7, 21, 0}, {-11, 10, 0}, {13, 10, 0},  {4, 7, 0},
                               {-6, 4, 0},  {15, -19, 0}, {2, -2, 0},   {10, 1, 0},
                               {16, -7, 0}, {7, -9, 0},   {-6, -7, 0},  {-14, -13, 0},
                               {3, -14, 0}, {-5, -15, 0}, {10, -22, 0}, {-6, -22, 0}};
    std::vector<Vec3> expected;
    for (int i = 0; i < 3; ++i) {
        // A new generator on each pass starts from the same seed, while the range shrinks from 20
        // to 19 to 18. Making it once outside the loop would give three different values and
        // another layout.
        engine::Random r(engine::truncateTicks(ticks));
        const int index = r.range(0, static_cast<int>(table.size()));
        expected.push_back(table[static_cast<std::size_t>(index)]);
        // Erasing moves the later entries down by one. If the index stayed 5, the three picks
        // would be entries 5, 6 and 7 of the full table.
        table.erase(table.begin() + index);
    }
    EXPECT_EQ(g.settings().CurrentRocksPosition, expected);
}

// Ten flags are wanted but nine cells can hold one: the open cells around the car starts are all
// on or beside a start. Eight normal flags and the lucky one use up the column, and the special
// flag, last in turn, is left out without a failure.
TEST(RoundLayout, FlagsNeverDrawFromAnEmptyList) {
    GameHarness g(1);
    // Nine cells where a flag may stand (x = -8, y = -10 .. -18), and the cars' start area.
    g.useAsciiLevel("Levels/Level-p1", -8, -10,
                    {".", ".", ".", ".", ".", ".", ".", ".", ".", "#", "#", "#", "########.",
                     "########.", "####........."});
    g.frames(1);
    // The total stays at ten although nine flags were placed: it is not a count of the flags in
    // the world.
    EXPECT_EQ(g.settings().totalFlags, 10);
    EXPECT_EQ(g.positionsOf("Flag").size(), 8u);
    EXPECT_NE(g.find("FlagL"), nullptr);
    EXPECT_EQ(g.find("FlagS"), nullptr) << "the list ran out before the special flag";
    EXPECT_TRUE(g.settings().flagCandidates().empty());
}

// Round 4 is a challenging stage: its banner and its own tune come first, and play has not begun
// after one frame. The other rounds start at once with the main music. The round number is padded
// to two places, so "ROUND  9" has two spaces and "ROUND 10" one.
TEST(RoundStart, TextMusicHighScoreAndLives) {
    struct Case {
        int round;
        const char* text;
        bool playing;
    } cases[] = {{1, "ROUND  1", true},
                 {9, "ROUND  9", true},
                 {10, "ROUND 10", true},
                 {4, "ROUND  4", false}};
    for (const Case& c : cases) {
        GameHarness g(c.round);  // one game at a time: the controllers are singletons
        g.frames(1);
        EXPECT_EQ(g.ui().RoundText->text, c.text);
        EXPECT_EQ(g.settings().isGameStart, c.playing) << c.round;
        // Fetched again on each pass, because the sound manager belongs to the game just built.
        SoundManager& sm = *SoundManager::control;
        EXPECT_EQ(sm.mainMusic->isPlaying(), c.playing);
        EXPECT_EQ(sm.challengingStageStart->isPlaying(), !c.playing);
        EXPECT_EQ(g.ui().MsgChalleng->activeSelf(), !c.playing);
    }
    GameHarness g(1);
    g.frames(1);
    EXPECT_EQ(g.settings().HighScores, 2000) << "a first game shows 2000";
    EXPECT_EQ(g.prefs().getInt("HighScores"), 2000) << "and stores it";
    // Two spare-car icons for three lives.
    int shown = 0;
    for (auto& icon : g.settings().CarLivesImages) shown += icon->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST(RoundStart, StoredZeroHighScoreIsTreatedAsMissing) {
    {
        // The block ends this game before the next one is built, as the controllers are
        // singletons.
        GameHarness g(1);
        // The value has to be stored before the first frame, which is when the game reads it.
        g.prefs().setInt("HighScores", 0);
        g.frames(1);
        EXPECT_EQ(g.settings().HighScores, 2000);
        EXPECT_EQ(g.prefs().getInt("HighScores"), 2000);
    }
    GameHarness h(1);
    h.prefs().setInt("HighScores", 31400);
    h.frames(1);
    EXPECT_EQ(h.settings().HighScores, 31400);
}

// One life is the car in play, so three lives show two icons. The ends are covered too: no lives
// gives -1, held at 0, and nine lives gives 8, held at the six icons there are.
TEST(RoundStart, LifeIconsShowTheSpareCars) {
    GameHarness g(1);
    g.frames(1);
    for (int lives : {0, 1, 2, 3, 6, 7, 9}) {
        g.settings().Lives = lives;
        g.settings().updateLivesImages();
        int shown = 0;
        for (std::size_t i = 0; i < 6; ++i)
            shown += g.settings().CarLivesImages[i]->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, std::clamp(lives - 1, 0, 6)) << lives;
    }
}

// Fuel falls by 2.4 a second, so ten seconds cost 24 and one frame costs 0.04. The cue looks at
// the fuel after the frame's drain and sounds between about 47.9 and 48. That window is wider than
// two frames' drain, so ordinary play cannot step over it.
TEST(RoundStart, FuelDrainsOnlyInPlayAndTheLowFuelCueFiresInsideItsWindow) {
    {
        GameHarness g(4);  // challenging stage: not in play during the banner
        g.frames(1);
        g.seconds(2);
        EXPECT_FLOAT_EQ(g.settings().Fuel, 240);
    }

    GameHarness h(1);
    // The car shut in on its start cell, away from flags and red cars.
    h.useAsciiLevel("Levels/Level-p1", -8, -10,
                    {".", ".", ".", ".", ".", ".", ".", ".", ".", "#", "#", "#", "########.", "#",
                     "####........."});
    h.frames(1);
    h.seconds(10);
    EXPECT_NEAR(h.settings().Fuel, 240 - 24, 0.1);
    SoundManager& sm = *SoundManager::control;
    for (float start : {48.02f, 47.99f}) {  // one frame drains 0.04: ends at 47.98, 47.95
        // Silences the cue of the pass before, so that isPlaying tells about the coming frame
        // alone.
        sm.emptyFuel->stop();
        h.settings().Fuel = start;
        h.frames(1);
        EXPECT_TRUE(sm.emptyFuel->isPlaying()) << start;
    }
    // The first start ends at 48.06, still above the window, and the second at 47.86, already past
    // it.
    for (float start : {48.1f, 47.9f}) {  // ends above 48, or below 47.9
        sm.emptyFuel->stop();
        h.settings().Fuel = start;
        h.frames(1);
        EXPECT_FALSE(sm.emptyFuel->isPlaying()) << start;
    }
}

}  // namespace
