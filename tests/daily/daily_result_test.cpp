// A daily run from its game over to the shared result, through the real title and play scenes
// with a stand-in for the network: the day's board gets the tape, the title shows the rank, and
// SHARE writes the card and says the same facts as the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "daily/daily_result_view.h"
#include "daily/daily_run.h"
#include "daily/daily_share.h"
#include "daily/daily_submission.h"
#include "engine/app/data_folder.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/online_scores.h"
#include "leaderboard/score_server.h"
#include "leaderboard/score_transport.h"
#include "replay/game_tape.h"
#include "replay/replay_file.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/attract_mode.h"

namespace flagrunner {
namespace {

using testing::GameHarness;
using testing::InputDriver;

constexpr std::int64_t kDay = 20'821;  // 2027-01-03
// Seconds since 1970 in UTC: 20821 * 86400 + 43200 = 1798977600. Noon lies twelve hours from
// either end of the day, so the date cannot tip over.
constexpr std::int64_t kNoon = kDay * 86'400 + 43'200;

// Takes every request and answers posts with the board's listing at the next poll.
class DailyBoard : public ScoreTransport {
  public:
    std::vector<std::pair<std::string, std::string>> posts;  // path, body
    std::vector<std::string> gets;
    // The path picks the canned listing: anything under /api/daily/ gets the DAY row with 777, any
    // other path the WLD row with 9000. The tests tell the two boards apart by these.
    void get(const std::string& path, Done done) override {
        gets.push_back(path);
        HttpReply r;
        r.status = 200;
        r.body = path.starts_with("/api/daily/")
                     ? R"([{"id":5,"initials":"DAY","score":777,"round":2,"at":"x","day":"x"}])"
                     : R"([{"id":1,"initials":"WLD","score":9000,"round":5,"at":"x"}])";
        due_.push_back({r, done});
    }
    // The reply is the same whatever was sent, so rank 2 comes from here and not from the score in
    // the tape.
    void post(const std::string& path, std::string body, Done done) override {
        posts.emplace_back(path, std::move(body));
        HttpReply r;
        r.status = 201;
        r.body = R"({"id":5,"initials":"ABC","score":1234,"round":1,"rank":2})";
        due_.push_back({r, done});
    }
    void poll() override {
        // The queue is emptied before any callback runs. A callback that sends another request
        // then adds to the fresh queue, to be answered at the next poll, and does not disturb the
        // list being walked.
        auto due = std::move(due_);
        due_.clear();
        for (auto& [reply, done] : due) done(reply);
    }
    int pending() const override { return static_cast<int>(due_.size()); }

  private:
    std::vector<std::pair<HttpReply, Done>> due_;
};

// Members are initialised in the order written, so g must stay above drive, which is built from
// it. The set-up callback reads no member of this struct, as folder is static, and so does not
// depend on those initialised after g.
struct DailyGame {
    GameHarness g{
        1, 638'712'000'000'000'000, [this](engine::World& w) {
            auto config = std::make_shared<ScoreServer>();
            config->onlineOverride = true;
            w.setService(config);
            w.setService(std::make_shared<engine::DataFolder>(engine::DataFolder{folder(w), {}}));
            w.setService(std::make_shared<AttractModeSwitch>(false));
            replay::GameTape::attach(w, 60, 66);
            DailyRun& run = DailyRun::attach(w);
            // A fixed clock ties every run to kDay, which is why the tests can expect 2027-01-03
            // in paths and titles.
            run.utcSeconds = [] { return kNoon; };
        }};
    InputDriver drive{g};
    DailyBoard* board = nullptr;

    static std::string folder(engine::World& w) {
        return std::filesystem::path(w.prefs()->path()).parent_path().string();
    }
    void endWith(int score) {
        ASSERT_TRUE(g.endGameWith(score));
        if (!board) {
            auto link = std::make_unique<DailyBoard>();
            // The pointer is taken before the move, because OnlineScores owns the board from then
            // on and this struct only looks at it.
            board = link.get();
            OnlineScores::control->setTransport(std::move(link));
        }
        g.frames(2);
    }
    // The harness opens on a game; the title after it has the online scores' object. From
    // there, DAILY RUN.
    void startDaily() {
        endWith(0);
        DailyRun::of(g.world())->arm();
        g.world().loadScene("Game");
    }
    // Null when the scene has no result object, so tests check it before using the panel.
    DailyResultView* view() {
        engine::GameObject* o = g.find(DailyResultView::kObjectName);
        return o ? o->getComponent<DailyResultView>() : nullptr;
    }
};

TEST(DailyResult, TheDaysBoardGetsTheTapeAndTheTitleShowsTheRankThenShares) {
    DailyGame t;
    t.startDaily();
    t.endWith(1234);
    ASSERT_TRUE(InitialsEntry::isOpen(t.g.world())) << "a daily run always goes to its board";
    ASSERT_NE(t.view(), nullptr);
    EXPECT_FALSE(t.view()->panel->activeSelf()) << "the result waits for the initials";
    // Three letters complete the initials, and they turn up in the path of the post checked below.
    for (engine::Key k : {engine::Key::A, engine::Key::B, engine::Key::C}) t.drive.key(k);
    t.g.frames(3);

    ASSERT_EQ(t.board->posts.size(), 1u);
    EXPECT_EQ(t.board->posts[0].first, "/api/daily/2027-01-03?initials=ABC");
    std::string error;
    // The posted body is decoded as a replay, so the test proves that a readable tape was sent and
    // not just some bytes.
    const auto tape = replay::decodeReplay(t.board->posts[0].second, error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(dailyDayOfTape(*tape), DailyDay{kDay}) << "every draw came from the day's reading";

    ASSERT_TRUE(t.view()->panel->activeSelf());
    // The rank arrives only once the queued reply has been polled, hence the wait. The extra frame
    // after it lets the texts take up the new rank before they are read.
    EXPECT_TRUE(t.g.until([&] { return DailyRun::of(t.g.world())->rank() == 2; }, 60));
    t.g.frames(1);
    const auto text = [&](const char* name) {
        return t.g.find(name)->getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("DailyResultTitle"), "DAILY RUN 2027-01-03");
    EXPECT_EQ(text("DailyResultFacts"), "SCORE 1234  ROUND 1");
    EXPECT_EQ(text("DailyResultStatus"), "RANK #2 TODAY");
    EXPECT_EQ(text("DailyResultRecord"), "STREAK 1 DAY  BEST #2");
    EXPECT_EQ(text("DailyResultHistory"), "30 DAYS: 1 RUN, BEST 1234");

    t.view()->share();
    const std::string card = t.view()->cardPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(card));
    std::ifstream in(card, std::ios::binary);
    unsigned char head[24] = {};
    // A PNG file has its width in bytes 16 to 19 and its height in bytes 20 to 23, high byte
    // first. The low two bytes are enough here: 1080 is 4 * 256 + 56.
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ((head[18] << 8) | head[19], 1080) << "width";
    EXPECT_EQ((head[22] << 8) | head[23], 1080) << "height";
    EXPECT_EQ(t.g.count("daily run: card written to " + card), 2) << "at the game over, at SHARE";
    const std::string facts = ": SCORE 1234  ROUND 1  RANK #2";
    // The two counts must add up to one: the share reports either a copy or a failure, with the
    // same facts, and does so once.
    EXPECT_EQ(t.g.count("daily run: result copied" + facts) +
                  t.g.count("daily run: result not shared" + facts),
              1)
        << "headless, the clipboard may be out of reach; the card is written all the same";
}

TEST(DailyResult, APracticeRunGoesToNoBoard) {
    DailyGame t;
    t.startDaily();
    t.endWith(0);  // the day's counted run, lost at once
    DailyRun::of(t.g.world())->arm();
    t.g.world().loadScene("Game");
    ASSERT_TRUE(DailyRun::of(t.g.world())->attempt()->practice);
    t.endWith(5000);
    if (InitialsEntry::isOpen(t.g.world()))  // for the device's own top ten
        for (engine::Key k : {engine::Key::A, engine::Key::B, engine::Key::C}) t.drive.key(k);
    t.g.frames(3);
    // The list covers both runs: no initials were typed for the counted one, and the practice one
    // must send nothing even with 5000 points.
    EXPECT_TRUE(t.board->posts.empty());
    ASSERT_NE(t.view(), nullptr);
    ASSERT_TRUE(t.view()->panel->activeSelf());
    EXPECT_EQ(t.g.find("DailyResultStatus")->getComponent<engine::Text>()->text,
              "PRACTICE - NOT SENT");
    EXPECT_EQ(t.g.find("DailyResultTitle")->getComponent<engine::Text>()->text,
              "DAILY RUN 2027-01-03 PRACTICE");
}

TEST(DailyResult, TheTitlesTableTakesTurnsBetweenTheWorldAndTheDaysBoard) {
    DailyGame t;
    t.endWith(0);
    OnlineScores::control->refreshWorld();
    const auto heading = [&] {
        return t.g.find("TopScoresTitle")->getComponent<engine::Text>()->text;
    };
    ASSERT_TRUE(t.g.until([&] { return heading() == "WORLD TOP 10"; }, 60 * 20));
    EXPECT_TRUE(std::find(t.board->gets.begin(), t.board->gets.end(),
                          "/api/daily/2027-01-03?limit=10") != t.board->gets.end());
    // Waiting for world, daily and world again shows that the table changes both ways, not just
    // once.
    ASSERT_TRUE(t.g.until([&] { return heading() == "DAILY TOP 10"; }, 60 * 8));
    // The row is read while the daily heading is up, and its text is built from the canned DAY
    // listing.
    EXPECT_EQ(t.g.find("TopScoresRow1")->getComponent<engine::Text>()->text, "1. DAY  777");
    EXPECT_TRUE(t.g.until([&] { return heading() == "WORLD TOP 10"; }, 60 * 8));
}

TEST(DailyShare, TheTextSaysTheDayScoreRoundRankAndASquarePerRound) {
    DailyResult r;
    r.day = DailyDay{kDay};
    r.score = 12340;
    r.round = 4;
    // Rounds 1 and 3, both with 0 and true, give the same square in the text below; round 2 with
    // 1, and round 4 with 2 and false, each give a different one.
    r.rounds = {{1, 0, true}, {2, 1, true}, {3, 0, true}, {4, 2, false}};
    EXPECT_EQ(dailyShareText(r, "https://example.org/play"),
              "FLAG RUNNER DAILY RUN 2027-01-03\nSCORE 12340  ROUND 4\n"
              "\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA8\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA5\n"
              "https://example.org/play");
    r.rank = 3;
    r.practice = true;
    // With a position of 0, rfind can match only at the very start, so this compares the opening
    // lines and leaves the squares and the link out. The rank was absent from the text above,
    // where none was set.
    EXPECT_EQ(
        dailyShareText(r, "x").rfind(
            "FLAG RUNNER DAILY RUN 2027-01-03 (PRACTICE)\nSCORE 12340  ROUND 4  RANK #3\n", 0),
        0u);
    // The squares are capped: of 40 rounds, 8 are given as a number, which leaves 32 to be drawn.
    r.rounds.assign(40, {1, 0, true});
    EXPECT_NE(roundSquares(r.rounds).find(" +8"), std::string::npos);
}

}  // namespace
}  // namespace flagrunner
