// Online scores, through the real title and play scenes with a stand-in for the network: off
// until turned on; on, the title shows the world's top ten; a game over asks for initials, the
// game's tape waits in the device's queue while the server cannot be reached and is sent once it
// can; a refusal leaves the queue; a list that is not the server's leaves the local table.
#include "leaderboard/online_scores.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "autopilot/autoplay.h"
#include "engine/app/data_folder.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/score_outbox.h"
#include "leaderboard/score_server.h"
#include "leaderboard/score_transport.h"
#include "replay/game_tape.h"
#include "replay/replay_file.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/attract_mode.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

// Answers each request with the next reply scripted for its kind; an unscripted one is "not
// reached". Answers come at the next poll, as a real one would come later.
class FakeServer : public ScoreTransport {
  public:
    struct Request {
        bool post;
        std::string path, body;
    };
    std::vector<Request> requests;
    std::deque<HttpReply> listReplies, postReplies;

    void get(const std::string& path, Done done) override { add(false, path, {}, done); }
    void post(const std::string& path, std::string body, Done done) override {
        add(true, path, std::move(body), done);
    }
    void poll() override {
        auto due = std::move(due_);
        due_.clear();
        for (auto& [reply, done] : due) done(reply);
    }
    int pending() const override { return static_cast<int>(due_.size()); }

  private:
    void add(bool post, const std::string& path, std::string body, Done done) {
        requests.push_back({post, path, body});
        auto& script = post ? postReplies : listReplies;
        HttpReply reply;
        reply.error = "Could not establish connection";
        if (!script.empty()) {
            reply = script.front();
            script.pop_front();
        }
        due_.emplace_back(reply, done);
    }
    std::vector<std::pair<HttpReply, Done>> due_;
};

HttpReply reply(int status, std::string body) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

const char* kWorldList = R"([{"id":7,"initials":"WRL","score":90000,"round":8,"at":"2026-12-24"},
                             {"id":3,"initials":"DOG","score":500,"round":1,"at":"2026-12-24"}])";

struct Online {
    GameHarness g{1};
    InputDriver drive{g};
    FakeServer* server = nullptr;

    explicit Online(std::optional<bool> on, std::string autopilotInitials = "") {
        auto config = std::make_shared<ScoreServer>();
        config->autopilotSubmits = !autopilotInitials.empty();
        config->autopilotInitials = autopilotInitials;
        config->baseUrl = "http://127.0.0.1:9";
        config->onlineOverride = on;
        g.world().setService(config);
        g.world().setService(std::make_shared<engine::DataFolder>(
            engine::DataFolder{std::filesystem::path(g.prefsPath()).parent_path().string(), {}}));
        replay::GameTape::attach(g.world(), 60, 66);
        // The title stays the title: its demo would load a game of its own.
        g.world().setService(std::make_shared<AttractModeSwitch>(false));
    }

    // Ends the game under way with `score` and waits for the title; the first title brings the
    // leaderboard's object, which is given the stand-in server.
    void endWith(int score) {
        EXPECT_TRUE(g.endGameWith(score));
        if (!server) {
            auto fake = std::make_unique<FakeServer>();
            server = fake.get();
            OnlineScores::control->setTransport(std::move(fake));
        }
        g.frames(2);
    }
    // From the title, a game as the player starts it (the tape runs from its first frame).
    void playAgain() {
        drive.key(engine::Key::Return);
        EXPECT_TRUE(g.until([&] { return g.world().activeScene() == "Game"; }, 60 * 30));
    }
    void type(const char* initials) {
        for (const char* c = initials; *c; ++c)
            drive.key(static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (*c - 'A')));
    }
    std::string text(const std::string& name) {
        engine::GameObject* o = g.find(name);
        return o ? o->getComponent<engine::Text>()->text : "";
    }
    std::string outbox() { return g.world().service<engine::DataFolder>()->path + "/outbox"; }
    std::vector<WaitingScore> waiting() { return ScoreOutbox(outbox()).waiting(); }
};

TEST(OnlineScores, OffByDefaultAsksNothingOfTheServer) {
    Online t(std::nullopt);
    t.endWith(0);
    t.g.frames(60 * 40);
    EXPECT_FALSE(OnlineScores::control->enabled());
    EXPECT_TRUE(t.server->requests.empty());
    EXPECT_EQ(t.text("TopScoresTitle"), "TOP 10");
}

TEST(OnlineScores, TheTitleShowsTheWorldsTopTenOnceTheServerAnswers) {
    Online t(true);
    t.endWith(0);
    t.server->listReplies.push_back(reply(200, kWorldList));
    t.g.frames(60 * 31);  // the list is fetched again now and then
    ASSERT_FALSE(t.server->requests.empty());
    ASSERT_GE(t.server->requests.size(), 2u);
    // Once the world's list came, today's board of daily runs was asked for (unanswered here).
    const auto& asked = t.server->requests;
    EXPECT_EQ(asked[asked.size() - 2].path, "/api/scores?period=all&limit=100");
    EXPECT_TRUE(asked.back().path.starts_with("/api/daily/")) << asked.back().path;
    EXPECT_EQ(t.text("TopScoresTitle"), "WORLD TOP 10");
    EXPECT_EQ(t.text("TopScoresRow1"), "1. WRL  90000");
    EXPECT_EQ(t.text("TopScoresRow2"), "2. DOG  500");
    EXPECT_EQ(t.text("TopScoresRow3"), "3. ---");
}

TEST(OnlineScores, AFinishedGameWaitsOfflineAndIsSentWhenTheServerAnswers) {
    Online t(true);
    t.endWith(0);
    t.playAgain();
    t.endWith(1234);
    ASSERT_TRUE(InitialsEntry::isOpen(t.g.world()));
    t.type("ABC");
    EXPECT_FALSE(InitialsEntry::isOpen(t.g.world()));
    t.g.frames(2);  // offline: the first try fails
    ASSERT_EQ(t.waiting().size(), 1u);
    EXPECT_EQ(t.waiting()[0].initials, "ABC");
    EXPECT_EQ(t.waiting()[0].score, 1234);
    EXPECT_EQ(t.g.count("online scores: queued ABC 1234"), 1);
    EXPECT_GE(t.g.count("online scores: not sent (Could not establish connection), kept for later"),
              1);
    t.g.frames(1);
    EXPECT_EQ(t.text("TitleNotice"), "SAVED - WILL SEND WHEN ONLINE") << "the title says so";

    t.server->postReplies.push_back(reply(201, R"({"id":9,"initials":"ABC","score":1234,
                                                    "round":1,"rank":4})"));
    const std::size_t before = t.server->requests.size();
    t.g.frames(static_cast<int>(60 * (OnlineScores::kRetrySeconds + 1)));
    EXPECT_TRUE(t.waiting().empty());
    EXPECT_EQ(t.g.count("online scores: sent ABC 1234, rank 4 (scored 1234)"), 1);
    EXPECT_EQ(t.text("TitleNotice"), "");
    const auto posted = std::find_if(t.server->requests.begin() + static_cast<long>(before),
                                     t.server->requests.end(), [](auto& r) { return r.post; });
    ASSERT_NE(posted, t.server->requests.end());
    EXPECT_EQ(posted->path, "/api/scores?initials=ABC");
    std::string error;
    const auto sent = replay::decodeReplay(posted->body, error);
    ASSERT_TRUE(sent) << error;
    EXPECT_EQ(sent->scene, "Game") << "the tape of the game itself, from its first frame";
    EXPECT_EQ(sent->ending.score, 1234);
}

TEST(OnlineScores, ARefusalLeavesTheQueueAndABusyServerKeepsTheGame) {
    Online t(true);
    t.endWith(0);
    t.playAgain();
    t.server->postReplies.push_back(reply(503, R"({"error":"verification queue full"})"));
    t.server->postReplies.push_back(reply(400, R"({"error":"replay is from another build"})"));
    t.endWith(800);
    t.type("XYZ");
    t.g.frames(2);
    EXPECT_EQ(t.waiting().size(), 1u);
    EXPECT_EQ(t.g.count("online scores: not sent (status 503: verification queue full), kept for "
                        "later"),
              1);
    t.g.frames(static_cast<int>(60 * (OnlineScores::kRetrySeconds + 1)));
    EXPECT_TRUE(t.waiting().empty());
    EXPECT_EQ(t.g.count("online scores: the server refused XYZ 800: replay is from another build "
                        "(kept in outbox/refused)"),
              1);
    // Kept aside with its reason, never sent again.
    const auto refused = ScoreOutbox(t.outbox() + "/refused").waiting();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].initials, "XYZ");
    std::ifstream reason(refused[0].path + ".reason");
    std::string line;
    std::getline(reason, line);
    EXPECT_EQ(line, "replay is from another build");
}

TEST(OnlineScores, AListThatIsNotTheServersLeavesTheLocalTable) {
    Online t(true);
    t.endWith(0);
    t.server->listReplies.push_back(reply(200, R"({"not":"a list"})"));
    t.g.frames(60 * 31);
    EXPECT_EQ(t.text("TopScoresTitle"), "TOP 10");
    EXPECT_EQ(t.g.count("online scores: the server's list of scores is not a JSON list"), 1);
}

// Headless, no player is there to type: the autopilot's game is entered under its own
// initials, queued and sent, and the log says so.
TEST(OnlineScores, AnAutopilotGameWithNoPlayerIsEnteredAndSent) {
    Online t(true, "BOT");
    t.endWith(0);
    auto* director = startAutoplay(t.g.world()).getComponent<AutoplayDirector>();
    director->gamesToStart = 1;
    ASSERT_TRUE(t.g.until([&] { return t.g.world().activeScene() == "Game"; }, 60 * 30));
    t.server->postReplies.push_back(reply(201, R"({"id":9,"initials":"BOT","score":2500,
                                                    "round":1,"rank":1})"));
    t.endWith(2500);
    ASSERT_TRUE(t.g.until(
        [&] {
            return t.g.count(
                       "online scores: sent BOT 2500, rank 1 (scored "
                       "2500)") == 1;
        },
        60 * 5));
    EXPECT_EQ(t.g.count("autoplay: entered as BOT"), 1);
    EXPECT_EQ(t.g.count("online scores: queued BOT 2500"), 1);
    t.g.frames(60 * 5);
    EXPECT_EQ(t.g.world().activeScene(), "Start") << "one game, as asked: no second is started";
}

}  // namespace
