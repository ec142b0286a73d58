// A whole game, headless, from round 1 through the challenging stage of round 4 into round 5,
// then to game over and the title scene. The mazes are rings the car drives round by itself;
// in round 5 the red cars' pen is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// A ring x -6 .. 6, y -11 .. -20 joined to the car's start below it; the red cars' row under it.
std::vector<std::string> ring(bool penOpen) {
    std::vector<std::string> rows = {"#############"};  // y = -10
    rows.push_back(".............");                    // y = -11
    for (int y = -12; y >= -19; --y) rows.push_back(".###########.");
    rows.push_back(".............");  // y = -20
    rows.push_back("######.######");  // y = -21
    rows.push_back("######.######");  // y = -22: the car's start
    rows.push_back(penOpen ? "######.######" : "#############");
    rows.push_back("##.........##");  // y = -24: the red cars
    return rows;                      // top-left is world (-6, -10)
}

// Watches the game as a score keeper would: every pop-up's points, and every fuel count.
struct ScoreKeeper : engine::Component {
    int expected = 0;
    int flags = 0;
    int luckyCounts = 0;
    int roundClears = 0;
    std::vector<engine::Ref<engine::GameObject>> seen;  // refs: a freed pop-up's address may return
    bool counting = false;
    float fuelAtStart = 0;

    static int countPoints(float fuel) {
        const int units = static_cast<int>(fuel);
        return units > 0 ? 10 * (units + 1) : 0;
    }

    void lateUpdate() override {
        for (engine::GameObject* o : world().findAllWithTag("")) {
            if (o->name.rfind("Scores_", 0) != 0) continue;
            if (std::any_of(seen.begin(), seen.end(), [o](const auto& r) { return r.get() == o; }))
                continue;
            std::erase_if(seen, [](const auto& r) { return !r; });
            seen.push_back(o->ref());
            std::string value = o->name.substr(7);
            const bool doubled = value.size() > 2 && value.substr(value.size() - 2) == "x2";
            if (doubled) value.resize(value.size() - 2);
            expected += std::stoi(value) * (doubled ? 2 : 1);
            ++flags;
        }
        if (!Settings::control) return;  // back on the title screen
        const Settings& s = *Settings::control;
        if (s.isBonusTime && !counting) fuelAtStart = s.Fuel;  // a round clear counts this
        if (!s.isBonusTime && counting) {
            if (s.isGameStart) {  // the lucky count gives the fuel back as it ends
                expected += countPoints(s.Fuel);
                ++luckyCounts;
            } else {
                expected += countPoints(fuelAtStart);
                ++roundClears;
            }
        }
        counting = s.isBonusTime;
    }
};

TEST(ScriptedGame, FromRoundOneToGameOverWithTheExpectedScore) {
    GameHarness g(1);
    for (int round = 1; round <= 4; ++round)
        g.useAsciiLevel(Settings::levelPath(round), -6, -10, ring(false));
    g.useAsciiLevel(Settings::levelPath(5), -6, -10, ring(true));
    auto& keeper = g.world().createObject("keeper").addComponent<ScoreKeeper>();
    keeper.gameObject().keepOnSceneLoad = true;

    int frame = 0;
    int highestRound = 1;
    int lastScore = 0;
    bool sawBanner = false;
    while (g.world().activeScene() == "Game" && frame < 60 * 600) {
        Settings& s = g.settings();
        highestRound = std::max(highestRound, s.Round);
        sawBanner |= s.Round == 4 && g.ui().MsgChalleng->activeSelf();
        // The player's inputs: a smoke screen now and then in round 5, and a turn back
        // toward the red cars every few seconds there.
        if (s.Round == 5 && frame % 240 == 0) g.ui().FartButtonDown();
        if (s.Round == 5 && frame % 240 == 10) g.ui().FartButtonUp();
        if (s.Round == 5 && frame % 300 == 0) g.ui().DownButtonDown();
        if (s.Round == 5 && frame % 300 == 30) g.ui().DownButtonUp();
        g.frames(1);
        ++frame;
        if (Settings::control) lastScore = Settings::control->Scores;
    }
    ASSERT_EQ(g.world().activeScene(), "Start") << "the game ended and went back to the title";
    EXPECT_GE(highestRound, 5);
    EXPECT_TRUE(sawBanner);
    EXPECT_GE(keeper.roundClears, 4) << "rounds 1 to 4 cleared";
    EXPECT_GE(keeper.luckyCounts, 3) << "the lucky flag paid its bonus in most rounds";
    EXPECT_GE(keeper.flags, 40);
    EXPECT_EQ(lastScore, keeper.expected);
    EXPECT_GT(lastScore, 10000);
    const int stored = g.prefs().getInt("HighScores", 0);
    EXPECT_EQ(stored, std::max(2000, keeper.expected)) << "the high score kept is the game's score";
}

}  // namespace
