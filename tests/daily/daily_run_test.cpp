// The daily run: one layout for everyone each day, counted once a day, remembered on the device.

#include "daily/daily_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "daily/daily_day.h"
#include "daily/daily_record.h"
#include "engine/ui/text.h"
#include "scenes/game_harness.h"

namespace flagrunner {
namespace {

using testing::GameHarness;

// The tests drive a whole game through GameHarness: a setup callback attaches a DailyRun, replaces
// its utcSeconds clock and, for a daily game, calls arm(). Loading Game after arm() gives an
// attempt, loading Start leaves it, and results are read from the attached object or from the
// harness's preferences. UTC time chooses the day while the harness's tick value stands for the
// device's local clock, so each can be varied without the other. The last two tests use
// DailyRecord and DailyDay directly, with no game running.
constexpr std::int64_t kDay = 20'821;                     // 2027-01-03
constexpr std::int64_t kMorning = kDay * 86'400 + 3'600;  // 01:00 UTC
constexpr std::int64_t kNight = kDay * 86'400 + 86'000;   // 23:53 UTC
// Two devices' local clocks, hours apart and in different time zones.
constexpr std::int64_t kClockA = 638'712'000'000'000'000;
constexpr std::int64_t kClockB = 638'712'300'123'456'789;

using Cell = std::tuple<float, float>;
using Layout = std::vector<Cell>;  // the rocks' and flags' cells of one round, by kind

// Sorting within a tag makes the result independent of the order objects are found in, and the
// marker after each tag keeps kinds apart. One rock at (2, 3) and no flags gives the cell followed
// by four markers; one Flag there and no rocks gives a marker, the cell, then three markers, so
// the two compare unequal.
Layout layoutNow(GameHarness& g) {
    Layout out;
    for (const char* tag : {"Rock", "Flag", "FlagS", "FlagL"}) {
        Layout kind;
        for (const engine::Vec3& p : g.positionsOf(tag)) kind.emplace_back(p.x, p.y);
        std::sort(kind.begin(), kind.end());
        out.insert(out.end(), kind.begin(), kind.end());
        out.emplace_back(-1000.0f, -1000.0f);  // between kinds
    }
    return out;
}

// Lays out rounds 1 to 16 one after another, as a game that clears each one does.
std::vector<Layout> sixteenRounds(std::int64_t utcSeconds, std::int64_t clockTicks, bool daily) {
    GameHarness g(1, clockTicks, [&](engine::World& w) {
        DailyRun& run = DailyRun::attach(w);
        run.utcSeconds = [utcSeconds] { return utcSeconds; };
        if (daily) run.arm();
    });
    std::vector<Layout> rounds;
    for (int round = 1; round <= 16; ++round) {
        // EXPECT rather than ASSERT, since ASSERT needs a function returning void. A round that
        // never starts is reported and the loop goes on, so the result still has sixteen entries
        // for callers to index.
        EXPECT_TRUE(
            g.until([&] { return g.settings().Round == round && g.settings().isGameStart; }, 3000))
            << "round " << round;
        // Taken before the flags are destroyed below, or the layout would hold rocks alone.
        rounds.push_back(layoutNow(g));
        for (const char* tag : {"Flag", "FlagS", "FlagL"})
            for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
        // The wait above needs both the new round number and this flag, so the flag is lowered
        // here for the next round to raise again.
        g.settings().isGameStart = false;
        g.settings().Fuel = 0;
        g.settings().startLevelCompleted = true;
    }
    return rounds;
}

TEST(DailyRun, EveryDeviceGetsTheDaysSixteenRoundsAndTheNextDayOthers) {
    // The two runs differ in both the time of day and the device clock, so equal layouts show that
    // neither affects a daily game.
    const auto a = sixteenRounds(kMorning, kClockA, true);
    const auto b = sixteenRounds(kNight, kClockB, true);
    ASSERT_EQ(a.size(), 16u);
    for (std::size_t r = 0; r < a.size(); ++r) EXPECT_EQ(a[r], b[r]) << "round " << r + 1;

    // Same device clock and same hour as the first run; only the day number moves, from 20821 to
    // 20822.
    const auto tomorrow = sixteenRounds(kMorning + 86'400, kClockA, true);
    int differ = 0;
    // Each differing round adds one, so the bound of 12 lets up to four of the sixteen coincide by
    // chance.
    for (std::size_t r = 0; r < a.size(); ++r) differ += a[r] != tomorrow[r];
    EXPECT_GE(differ, 12) << "the next day's rounds are laid out anew";

    // Ordinary games on the same two devices are laid out from their own clocks.
    EXPECT_NE(sixteenRounds(kMorning, kClockA, false)[0], sixteenRounds(kNight, kClockB, false)[0]);
}

TEST(DailyRun, TheFirstRunOfADayCountsAndLaterOnesArePractice) {
    GameHarness g(1, kClockA, [](engine::World& w) {
        DailyRun& run = DailyRun::attach(w);
        run.utcSeconds = [] { return kMorning; };
        run.arm();
    });
    DailyRun& run = *DailyRun::of(g.world());
    ASSERT_TRUE(run.attempt());
    EXPECT_FALSE(run.attempt()->practice);
    EXPECT_EQ(run.attempt()->day.text(), "2027-01-03");
    EXPECT_TRUE(g.world().clock().overridden());

    g.world().loadScene("Start");
    EXPECT_FALSE(g.world().clock().overridden()) << "the title draws from the real clock again";
    // Arming covers a single game: it is needed again here for the second attempt, and its absence
    // before the last load of Game below is what makes that an ordinary one.
    run.arm();
    g.world().loadScene("Game");
    ASSERT_TRUE(run.attempt());
    EXPECT_TRUE(run.attempt()->practice) << "the day was played on this device already";

    g.world().loadScene("Start");
    g.world().loadScene("Game");
    EXPECT_FALSE(run.attempt()) << "START plays an ordinary game";
    EXPECT_FALSE(g.world().clock().overridden());
}

TEST(DailyRun, TheRunSaysAtItsStartWhetherItCountsOrIsPractice) {
    GameHarness g(1, kClockA, [](engine::World& w) {
        DailyRun& run = DailyRun::attach(w);
        run.utcSeconds = [] { return kMorning; };
        run.arm();
    });
    // Gives a fixed word when the label isn't found, so a hidden label can be compared like any
    // other text.
    const auto label = [&]() -> std::string {
        engine::GameObject* o = g.find("DemoLabel");
        return o ? o->getComponent<engine::Text>()->text : "(hidden)";
    };
    g.frames(2);
    // The whole text is compared, so a practice suffix on a first run would fail here.
    EXPECT_EQ(label(), "DAILY RUN");
    g.seconds(5);
    EXPECT_EQ(label(), "(hidden)") << "out of the way once the run is under way";

    g.world().loadScene("Start");
    DailyRun::of(g.world())->arm();
    g.world().loadScene("Game");
    g.frames(2);
    EXPECT_EQ(label(), "DAILY RUN - PRACTICE");
}

TEST(DailyRun, AGameOverStoresTheDaysScoreAndTheRoundsItPlayed) {
    GameHarness g(1, kClockA, [](engine::World& w) {
        DailyRun& run = DailyRun::attach(w);
        run.utcSeconds = [] { return kMorning; };
        run.arm();
    });
    g.frames(2);
    g.settings().Scores = 4321;
    // Two lives go in one step and the last in another, with a frame after each for the run to
    // notice. A drop of two has to count as two, which makes three in all.
    g.settings().Lives = 1;
    g.frames(1);
    g.settings().Lives = 0;  // the last car lost
    g.frames(1);
    g.world().loadScene("Start");
    const DailyRun& run = *DailyRun::of(g.world());
    ASSERT_TRUE(run.ending());
    EXPECT_EQ(run.ending()->score, 4321);
    ASSERT_EQ(run.rounds().size(), 1u);
    EXPECT_EQ(run.rounds()[0].livesLost, 1 + 2);  // from three lives
    EXPECT_FALSE(run.rounds()[0].cleared);

    // Read afresh from the preferences, which shows the score was stored and not just held by the
    // run.
    const DailyRecord record = DailyRecord::load(g.prefs(), DailyDay{kDay});
    EXPECT_EQ(record.streak, 1);
    ASSERT_EQ(record.recent.size(), 1u);
    EXPECT_EQ(record.recent[0].score, 4321);
}

TEST(DailyRecord, StreaksRunOnConsecutiveDaysAndHistoryKeepsThirtyDays) {
    engine::Prefs prefs("/nonexistent-folder/prefs.txt");  // kept in memory only
    DailyRecord r = DailyRecord::load(prefs, DailyDay{100});
    EXPECT_TRUE(r.begin(DailyDay{100}));
    EXPECT_FALSE(r.begin(DailyDay{100})) << "once a day";
    EXPECT_TRUE(r.begin(DailyDay{101}));
    EXPECT_EQ(r.streak, 2);
    EXPECT_TRUE(r.begin(DailyDay{103}));
    EXPECT_EQ(r.streak, 1) << "a day missed starts again";
    // Forty-four days, 60 to 103, are finished and thirty kept: 60 to 73 fall away, leaving 74 at
    // the front and day 103 with score 1030 at the back. Finishing days leaves the streak alone.
    for (int d = 60; d < 104; ++d) r.finish(DailyDay{d}, d * 10);
    // The best rank is the lowest, and it comes in the middle so that keeping the first or the
    // last would fail.
    r.rank(7);
    r.rank(3);
    r.rank(9);
    r.save(prefs);
    const DailyRecord back = DailyRecord::load(prefs, DailyDay{103});
    ASSERT_EQ(back.recent.size(), 30u);
    EXPECT_EQ(back.recent.front().day.number, 74);
    EXPECT_EQ(back.recent.back().score, 1030);
    EXPECT_EQ(back.bestRank, 3);
    EXPECT_EQ(back.streak, 1);
    EXPECT_EQ(DailyRecord::load(prefs, DailyDay{110}).streak, 0) << "over once a day is missed";
}

TEST(DailyDay, TextParseAndLayoutTicksRoundTrip) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"1970-01-01", true},  {"2027-01-03", true},  {"2028-02-29", true},
                 {"2027-02-29", false}, {"2027-13-01", false}, {"2027-1-03", false},
                 {"27-01-03xx", false}, {"1969-12-31", false}, {"2027-01-3 ", false}};
    // The refused texts include some of the full ten characters, such as "27-01-03xx", so length
    // alone doesn't decide. 29 February passes in 2028, a leap year, and fails in 2027.
    for (const Case& c : cases) {
        const auto day = DailyDay::parse(c.text);
        EXPECT_EQ(day.has_value(), c.ok) << c.text;
        if (!day) continue;
        EXPECT_EQ(day->text(), c.text);
        EXPECT_EQ(DailyDay::ofLayoutTicks(day->layoutTicks()), day);
        // Only a tick value that stands exactly for a day converts back; one tick more gives
        // nothing.
        EXPECT_FALSE(DailyDay::ofLayoutTicks(day->layoutTicks() + 1));
    }
    EXPECT_EQ(DailyDay::parse("2027-01-03")->number, kDay);
    EXPECT_EQ(DailyDay::containing(kNight).number, kDay);
    // Needs division that rounds down: -1 / 86400 is 0 in C++, which would put the second before
    // 1970 in day 0.
    EXPECT_EQ(DailyDay::containing(-1).number, -1);
}

}  // namespace
}  // namespace flagrunner
