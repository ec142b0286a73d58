// After the player's game over the title asks for initials when the score enters the top ten,
// takes them from the keys, the pad or the on-screen arrows, and stores the row; a game the
// player did not play (demo, autopilot, replay) asks nothing.
#include "leaderboard/initials_entry.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "leaderboard/local_scores.h"
#include "leaderboard/record_celebration.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/start_control.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

struct GameOver {
    GameHarness g{1};
    InputDriver drive{g};

    // Ends the game with `score` and waits for the title.
    void endWith(int score) {
        EXPECT_TRUE(g.endGameWith(score));
        g.frames(2);
    }
    void press(engine::Key k) { drive.key(k); }
    void pad(engine::PadButton b) { drive.pad(b); }
    bool asking() { return InitialsEntry::isOpen(g.world()); }
    std::string row(int n) {
        engine::GameObject* o = g.find("TopScoresRow" + std::to_string(n));
        return o ? o->getComponent<engine::Text>()->text : "";
    }
};

TEST(InitialsEntry, ThePlayersScoreIsAskedForAndStoredWithTheKeys) {
    GameOver t;
    t.endWith(4321);
    ASSERT_TRUE(t.asking());
    t.press(engine::Key::Up);  // A turns back to Z
    t.press(engine::Key::Return);
    t.press(engine::Key::E);                                 // a letter key types and moves on
    for (int i = 0; i < 3; ++i) t.press(engine::Key::Down);  // A to D
    EXPECT_TRUE(t.asking());
    t.press(engine::Key::Return);
    EXPECT_FALSE(t.asking());
    EXPECT_EQ(t.row(1), "1. ZED  4321");
    auto* start = t.g.find("StartControl")->getComponent<StartControl>();
    EXPECT_FALSE(start->isLoading()) << "the keys that entered initials started no game";
    t.press(engine::Key::Return);
    EXPECT_TRUE(start->isLoading()) << "once the initials are in, Return starts as before";
    const std::vector<ScoreEntry> want = {{"ZED", 4321}};
    EXPECT_EQ(LocalScores::load(engine::Prefs(t.g.prefsPath())).entries(), want);
}

TEST(InitialsEntry, EveryLetterTypesWAndSToo) {
    GameOver t;
    t.endWith(700);
    ASSERT_TRUE(t.asking());
    for (engine::Key k : {engine::Key::D, engine::Key::S, engine::Key::W}) t.press(k);
    EXPECT_FALSE(t.asking());
    EXPECT_EQ(t.row(1), "1. DSW  700");
}

TEST(InitialsEntry, ThePadAndTheOnScreenArrowsEnterInitialsToo) {
    GameOver t;
    t.endWith(700);
    ASSERT_TRUE(t.asking());
    t.pad(engine::PadButton::DpadDown);  // B
    t.pad(engine::PadButton::South);
    t.pad(engine::PadButton::East);      // back to the first letter
    t.pad(engine::PadButton::DpadDown);  // C
    // A tap on the third letter's arrow moves the cursor there.
    t.g.find("InitialUp3")->getComponent<engine::Button>()->onClick.invoke();
    t.g.find("InitialsOk")->getComponent<engine::Button>()->onClick.invoke();
    t.g.frames(1);
    EXPECT_FALSE(t.asking());
    EXPECT_EQ(t.row(1), "1. CAZ  700");
}

TEST(InitialsEntry, NothingIsAskedForAGameThePlayerDidNotPlayOrThatEntersNoTable) {
    {
        GameOver t;
        t.g.prefs().throwaway = true;  // as a demo, the autopilot or a replay plays
        t.endWith(4321);
        EXPECT_FALSE(t.asking());
        EXPECT_EQ(t.row(1), "1. ---");
    }
    GameOver t;
    LocalScores full;
    for (int i = 0; i < LocalScores::kSize; ++i) full.insert({"TOP", 1000});
    full.save(t.g.prefs());
    t.endWith(1000);
    EXPECT_FALSE(t.asking()) << "equalling the tenth score enters no table";
    EXPECT_EQ(t.row(10), "10. TOP  1000");
}

TEST(InitialsEntry, ShowsThePlaceTakenAndCelebratesIt) {
    GameOver t;
    LocalScores table;
    for (int score : {9000, 5000, 1200}) table.insert({"TOP", score});
    table.save(t.g.prefs());
    t.endWith(4321);
    ASSERT_TRUE(t.asking());
    const auto* badge = t.g.find("InitialsRank")->getComponent<engine::Text>();
    EXPECT_EQ(badge->text, "3RD PLACE!");
    EXPECT_TRUE(t.g.find("RecordFanfare")->getComponent<engine::AudioSource>()->isPlaying());
    auto confettiFlying = [&] {
        int n = 0;
        for (engine::GameObject* o : t.g.find(InitialsEntry::kObjectName)->children())
            n += o->name == "Confetti" && o->activeSelf();
        return n;
    };
    t.g.frames(10);
    EXPECT_EQ(confettiFlying(), RecordCelebration::kConfetti);
    t.g.seconds(RecordCelebration::kBurstEvery * RecordCelebration::kBursts +
                RecordCelebration::kConfettiLife);
    EXPECT_EQ(confettiFlying(), 0) << "the celebration is over";
    EXPECT_TRUE(t.asking()) << "and the entry still waits for the initials";
}

}  // namespace
