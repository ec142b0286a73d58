// What the game takes from the server's answers, and the device's queue of games to send.
#include "leaderboard/world_scores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "leaderboard/score_outbox.h"

using namespace flagrunner;

namespace {

TEST(WorldScores, ReadsTheServersListAndRefusesAnythingElse) {
    std::string error;
    // The two 900s must come out in the order the server gave them, and the fields other than
    // initials and score do not stop a row from being read.
    const auto list = WorldScores::parse(
        R"([{"id":1,"initials":"AAA","score":900,"round":3,"at":"x"},
            {"id":2,"initials":"BBB","score":900,"round":2,"at":"x"},
            {"id":3,"initials":"CCC","score":10,"round":1,"at":"x"}])",
        error);
    ASSERT_TRUE(list) << error;
    const std::vector<ScoreEntry> want = {{"AAA", 900}, {"BBB", 900}, {"CCC", 10}};
    EXPECT_EQ(list->entries(), want);
    // A score of 1 is below the last row's 10 and still qualifies, because room is left. Zero does
    // not, even then.
    EXPECT_TRUE(list->qualifies(1)) << "a table of three has room";
    EXPECT_FALSE(list->qualifies(0));

    // Each text breaks the format in one way, and one bad row is enough to refuse the whole list.
    // The second field is printed if a case is accepted by mistake.
    const struct {
        const char* json;
        const char* why;
    } bad[] = {
        {"", "not JSON"},
        {R"({"error":"x"})", "not a list"},
        {R"([{"initials":"abc","score":5}])", "initials not capitals"},
        {R"([{"initials":"ABCD","score":5}])", "four initials"},
        {R"([{"initials":"ABC","score":-5}])", "a negative score"},
        {R"([{"initials":"ABC","score":"5"}])", "a score as text"},
        {R"([{"initials":"ABC","score":5},{"initials":"DEF","score":6}])", "not best first"},
        {R"([7])", "a row that is not an object"},
    };
    for (const auto& c : bad) EXPECT_FALSE(WorldScores::parse(c.json, error)) << c.why;
}

TEST(WorldScores, AFullTableTakesOnlyAScoreAboveItsLast) {
    std::string json = "[";
    // Five rows more than the table holds, scored 1000 downward. The hundredth is 1000 - 99 = 901,
    // the last one kept, and the surplus rows are cut off without making the list invalid. The
    // comma goes before every row but the first, as JSON allows none at the end.
    for (int i = 0; i < WorldScores::kTableSize + 5; ++i)
        json += std::string(i ? "," : "") + R"({"initials":"ABC","score":)" +
                std::to_string(1000 - i) + "}";
    std::string error;
    const auto list = WorldScores::parse(json + "]", error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries().size(), static_cast<std::size_t>(WorldScores::kTableSize));
    EXPECT_FALSE(list->qualifies(901)) << "equals the hundredth";
    EXPECT_TRUE(list->qualifies(902));
    EXPECT_EQ(list->topTen().size(), 10u);
}

TEST(WorldScores, TheAnswersToASubmission) {
    const auto ok = parseSubmitAnswer(R"({"id":4,"initials":"ABC","score":77,"round":1,"rank":2})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->score, 77);
    EXPECT_EQ(ok->rank, 2);
    // Without a rank the answer does not count as an accepted submission.
    EXPECT_FALSE(parseSubmitAnswer(R"({"score":77})"));
    EXPECT_EQ(refusalReason(R"({"error":"replay is cut short"})"), "replay is cut short");
    // A body that is not JSON is handed back as it stands, so the log still shows something.
    EXPECT_EQ(refusalReason("Bad Gateway"), "Bad Gateway");
}

TEST(ScoreOutbox, KeepsGamesInOrderBoundedAndLeavesOtherFilesAlone) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("flagrunner-outbox-" + std::to_string(::getpid()));
    ScoreOutbox outbox((dir / "outbox").string());
    EXPECT_TRUE(outbox.waiting().empty()) << "no folder yet is an empty queue";
    std::string error;
    ASSERT_TRUE(outbox.add("ABC", 120, "first", error)) << error;
    ASSERT_TRUE(outbox.add("XYZ", 0, "second", error)) << error;
    EXPECT_FALSE(outbox.add("ab1", 5, "bad", error));
    // An ofstream creates no folders, so these two lines rely on add() having made the outbox. The
    // .part file is named like a queued game apart from its ending, and neither file may show up
    // in waiting().
    std::ofstream(dir / "outbox" / "notes.txt") << "mine";
    std::ofstream(dir / "outbox" / "00000000000000001-ABC-5.frreplay.part") << "half written";

    auto waiting = outbox.waiting();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].initials, "ABC");
    EXPECT_EQ(waiting[0].score, 120);
    EXPECT_EQ(waiting[1].initials, "XYZ");
    outbox.remove(waiting[0]);
    EXPECT_EQ(outbox.waiting().size(), 1u);

    // XYZ is still queued, so with these kMaxWaiting + 3 games the total is four over the limit
    // and four have to give way. The scores count up from 0, which makes the last one added
    // kMaxWaiting + 2.
    for (int i = 0; i < ScoreOutbox::kMaxWaiting + 3; ++i)
        ASSERT_TRUE(outbox.add("QQQ", i, "more", error)) << error;
    waiting = outbox.waiting();
    ASSERT_EQ(waiting.size(), static_cast<std::size_t>(ScoreOutbox::kMaxWaiting));
    EXPECT_EQ(waiting.back().score, ScoreOutbox::kMaxWaiting + 2) << "the newest stays";
    EXPECT_TRUE(fs::exists(dir / "outbox" / "notes.txt"));
    fs::remove_all(dir);
}

}  // namespace
