// What the game takes from the server's answers, and the device's queue of games to send.
#include "leaderboard/world_scores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "leaderboard/score_outbox.h"

using namespace flagrunner;

namespace {

// Takes the server's replies from raw text to a score list, a verdict and printable messages, then
// follows finished games through the folder where they wait. The reply tests work on strings
// alone, while the outbox tests use real files in a temporary folder named after the process id. A
// game enters the folder with add, is listed by waiting in the order played, and leaves through
// remove, through setAside into the refused subfolder, or by being dropped when the queue is over
// its bound.
TEST(WorldScores, ReadsTheServersListAndRefusesAnythingElse) {
    std::string error;
    const auto list = WorldScores::parse(
        R"([{"id":1,"initials":"AAA","score":900,"round":3,"at":"x"},
            {"id":2,"initials":"BBB","score":900,"round":2,"at":"x"},
            {"id":3,"initials":"CCC","score":10,"round":1,"at":"x"}])",
        error);
    ASSERT_TRUE(list) << error;
    // The two 900s keep the server's order, so equal neighbours count as best first.
    const std::vector<ScoreEntry> want = {{"AAA", 900}, {"BBB", 900}, {"CCC", 10}};
    EXPECT_EQ(list->entries(), want);
    EXPECT_TRUE(list->qualifies(1)) << "a table of three has room";
    // Free places are not enough on their own: zero gets none even in a table with room.
    EXPECT_FALSE(list->qualifies(0));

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
    // Scores fall by one from 1000, which keeps the list best first, and the five rows beyond
    // kTableSize must be cut off rather than make the whole list invalid.
    for (int i = 0; i < WorldScores::kTableSize + 5; ++i)
        json += std::string(i ? "," : "") + R"({"initials":"ABC","score":)" +
                std::to_string(1000 - i) + "}";
    std::string error;
    const auto list = WorldScores::parse(json + "]", error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->entries().size(), static_cast<std::size_t>(WorldScores::kTableSize));
    // The rows kept run from 1000 down to 901, so 901 only ties with the last one and 902 is the
    // lowest score that beats it.
    EXPECT_FALSE(list->qualifies(901)) << "equals the hundredth";
    EXPECT_TRUE(list->qualifies(902));
    EXPECT_EQ(list->topTen().size(), 10u);
}

TEST(WorldScores, TheAnswersToASubmission) {
    const auto ok = parseSubmitAnswer(R"({"id":4,"initials":"ABC","score":77,"round":1,"rank":2})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->score, 77);
    EXPECT_EQ(ok->rank, 2);
    EXPECT_FALSE(parseSubmitAnswer(R"({"score":77})"));
    EXPECT_EQ(refusalReason(R"({"error":"replay is cut short"})"), "replay is cut short");
    // A body that is not a JSON error is used as the reason itself. parseRefusal is stricter and
    // gives nothing for such a body, which is how a verdict can tell the server's refusal from a
    // stray page.
    EXPECT_EQ(refusalReason("Bad Gateway"), "Bad Gateway");
}

// Only the server's own answers move a game out of the queue; a page from anything between
// (a hotel's login page, a proxy, a redirect) leaves it there to be tried again.
TEST(WorldScores, AQueuedGameLeavesOnlyOnAWellFormedAnswer) {
    // Status and body have to agree before a game leaves the queue. A 201 counts as sent only with
    // a complete answer, and a 400 or 413 as refused only with an error text. Statuses such as
    // 408, 429 and 500 keep the game even when the body is a well-formed refusal.
    const std::string accepted = R"({"id":4,"initials":"ABC","score":77,"round":1,"rank":2})";
    const std::string refusal = R"({"error":"replay is from another build"})";
    const struct {
        int status;
        std::string body;
        SubmitVerdict verdict;
    } cases[] = {
        {201, accepted, SubmitVerdict::Sent},
        {200, accepted, SubmitVerdict::Later},  // the server answers a new score with 201
        {201, "<html>Welcome to the hotel</html>", SubmitVerdict::Later},
        {201, R"({"id":4})", SubmitVerdict::Later},
        {201, std::string("\x1f\x8b\x08\0binary", 10), SubmitVerdict::Later},
        {204, "", SubmitVerdict::Later},
        {400, refusal, SubmitVerdict::Refused},
        {413, refusal, SubmitVerdict::Refused},
        {403, "<html>Forbidden</html>", SubmitVerdict::Later},
        {404, "Not Found", SubmitVerdict::Later},
        {413, "", SubmitVerdict::Later},
        {400, R"({"error":7})", SubmitVerdict::Later},
        {429, refusal, SubmitVerdict::Later},
        {408, refusal, SubmitVerdict::Later},
        {302, refusal, SubmitVerdict::Later},
        {301, "", SubmitVerdict::Later},
        {500, refusal, SubmitVerdict::Later},
        {503, "", SubmitVerdict::Later},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judgeSubmitAnswer(c.status, c.body), c.verdict) << c.status << " " << c.body;
}

TEST(WorldScores, ServerTextIsShortAndPrintableBeforeItIsLoggedOrShown) {
    EXPECT_EQ(printableText("plain words"), "plain words");
    // Each control byte turns into one question mark, so the escape sequences lose their effect
    // while their visible characters stay.
    EXPECT_EQ(printableText("\x1b]0;owned\x07\x1b[2Jred\nline\r"), "?]0;owned??[2Jred?line?");
    // The accented letter is two bytes in UTF-8 and each is replaced separately, hence two
    // question marks.
    EXPECT_EQ(printableText("caf\xc3\xa9"), "caf??");
    const std::string huge(10000, 'x');
    // The dots count towards the limit: 197 + 3 = 200, the length allowed when no other is given.
    EXPECT_EQ(printableText(huge), std::string(197, 'x') + "...");
    EXPECT_EQ(printableText(huge, 10).size(), 10u);
    // The escape becomes a real control character only when the JSON is parsed, so the text has to
    // be cleaned after parsing, not before.
    EXPECT_EQ(refusalReason(R"({"error":"bad\u001b[31m tape"})"), "bad?[31m tape");
    EXPECT_EQ(refusalReason(huge).size(), 200u);
    EXPECT_FALSE(parseRefusal("<html>"));
}

TEST(ScoreOutbox, KeepsGamesInOrderBoundedAndLeavesOtherFilesAlone) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("flagrunner-outbox-" + std::to_string(::getpid()));
    ScoreOutbox outbox((dir / "outbox").string());
    EXPECT_TRUE(outbox.waiting().empty()) << "no folder yet is an empty queue";
    std::string error;
    // Nothing has made the folder yet, so add must create it along with its parent. The files
    // written directly further down depend on that.
    ASSERT_TRUE(outbox.add("ABC", 120, "first", error)) << error;
    ASSERT_TRUE(outbox.add("XYZ", 0, "second", error)) << error;
    // Small letters and digits are refused as initials, whereas the score of zero above was
    // accepted.
    EXPECT_FALSE(outbox.add("ab1", 5, "bad", error));
    std::ofstream(dir / "outbox" / "notes.txt") << "mine";
    // The name is well formed up to its last extension, which marks a game not fully written. It
    // must not be listed.
    std::ofstream(dir / "outbox" / "00000000000000001-ABC-5.frreplay.part") << "half written";

    auto waiting = outbox.waiting();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].initials, "ABC");
    EXPECT_EQ(waiting[0].score, 120);
    EXPECT_EQ(waiting[1].initials, "XYZ");
    outbox.remove(waiting[0]);
    EXPECT_EQ(outbox.waiting().size(), 1u);

    // XYZ is still waiting, so these games take the queue four past its bound and the oldest four
    // have to go. Each score is the game's number in the loop, which makes the last one
    // kMaxWaiting + 2.
    for (int i = 0; i < ScoreOutbox::kMaxWaiting + 3; ++i)
        ASSERT_TRUE(outbox.add("QQQ", i, "more", error)) << error;
    waiting = outbox.waiting();
    ASSERT_EQ(waiting.size(), static_cast<std::size_t>(ScoreOutbox::kMaxWaiting));
    EXPECT_EQ(waiting.back().score, ScoreOutbox::kMaxWaiting + 2) << "the newest stays";
    EXPECT_TRUE(fs::exists(dir / "outbox" / "notes.txt"));
    fs::remove_all(dir);
}

// A game's file name begins with a stamp of digits. The files planted here have stamps of 1 to 20
// digits, and games added after them must still be listed, and in the right order.
TEST(ScoreOutbox, ListsEveryGameItWroteWhateverTheNamesBeforeIt) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("flagrunner-outbox-names-" + std::to_string(::getpid()));
    // A folder left by an earlier run under the same process id would upset the counts below.
    fs::remove_all(dir);
    const fs::path folder = dir / "outbox";
    fs::create_directories(folder);
    // Planted names with stamps of every length, the largest an unsigned 64-bit number takes.
    for (const char* planted :
         {"99999999999999999-ABC-5.frreplay", "999999999999999999-ABC-6.frreplay",
          "18446744073709551615-ABC-7.frreplay", "1-ABC-8.frreplay"})
        std::ofstream(folder / planted) << "planted";
    ScoreOutbox outbox(folder.string());
    std::string error;
    ASSERT_TRUE(outbox.add("NEW", 1, "mine", error)) << error;
    ASSERT_TRUE(outbox.add("NEW", 2, "mine too", error)) << error;
    int mine = 0, firstMine = -1, secondMine = -1;
    const auto waiting = outbox.waiting();
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (waiting[i].initials != "NEW") continue;
        ++mine;
        (waiting[i].score == 1 ? firstMine : secondMine) = static_cast<int>(i);
    }
    // The order check needs this count beside it: if the first game were missing, firstMine would
    // stay -1 and still be less than secondMine.
    EXPECT_EQ(mine, 2) << "a game written is a game listed";
    EXPECT_LT(firstMine, secondMine) << "in the order they were played";
    // Six files are in the folder, four planted and two added. The one with the 20-digit stamp is
    // passed over, leaving five.
    EXPECT_EQ(waiting.size(), 5u) << "20 digits are no stamp";
}

TEST(ScoreOutbox, RefusedGamesAreKeptWithTheirReasonAndPartFilesSwept) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("flagrunner-outbox-refused-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ScoreOutbox outbox((dir / "outbox").string());
    std::string error;
    ASSERT_TRUE(outbox.add("ABC", 10, "tape", error)) << error;
    for (int i = 0; i < 3; ++i)
        std::ofstream(dir / "outbox" /
                      ("0000000000000000" + std::to_string(i) + "-ABC-5.frreplay.part"))
            << "killed mid-write";
    // The sweep returns how many files it removed, so a second one finds nothing. The finished
    // game has to survive both, since it is set aside next.
    EXPECT_EQ(outbox.removeLeftovers(), 3);
    EXPECT_EQ(outbox.removeLeftovers(), 0);
    const WaitingScore game = outbox.waiting().at(0);
    ASSERT_TRUE(outbox.setAside(game, "replay is cut short", error)) << error;
    EXPECT_TRUE(outbox.waiting().empty());
    // Refused games keep the naming of the queue, so a second ScoreOutbox opened on their folder
    // can list them. The reason files lying beside them are not counted as games.
    const auto refused = ScoreOutbox((dir / "outbox" / "refused").string()).waiting();
    ASSERT_EQ(refused.size(), 1u);
    // The reason's name is the tape's full path with .reason added after its extension.
    std::ifstream tape(refused[0].path), reason(refused[0].path + ".reason");
    std::string text;
    std::getline(tape, text);
    EXPECT_EQ(text, "tape");
    std::getline(reason, text);
    EXPECT_EQ(text, "replay is cut short");
    fs::remove_all(dir);
}

TEST(ScoreOutbox, KeepsOnlyTheNewestRefusedGamesAndNeverTouchesTheQueue) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("flagrunner-outbox-cap-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path refusedDir = dir / "outbox" / "refused";
    ScoreOutbox outbox((dir / "outbox").string());
    std::string error;
    fs::create_directories(refusedDir);
    std::ofstream(refusedDir / "notes.txt") << "mine";
    // With the XYZ game refused last, kMaxRefused + 3 games are set aside in all. Scores 0, 1 and
    // 2 are therefore dropped and 3 is the oldest one left.
    const int refusedCount = ScoreOutbox::kMaxRefused + 2;
    for (int i = 0; i < refusedCount; ++i) {
        ASSERT_TRUE(outbox.add("ABC", i, "tape", error)) << error;
        // The game just added is the only one waiting, because the one before it has already been
        // moved out.
        ASSERT_TRUE(outbox.setAside(outbox.waiting().at(0), "refused", error)) << error;
    }
    ASSERT_TRUE(outbox.add("XYZ", 7, "waiting", error)) << error;
    ASSERT_TRUE(outbox.add("XYZ", 8, "refused last", error)) << error;
    // Index 1 is the later of the two, score 8. Score 7 stays behind to show that trimming the
    // refused games does not reach into the queue.
    ASSERT_TRUE(outbox.setAside(outbox.waiting().at(1), "refused", error)) << error;

    const auto refused = ScoreOutbox(refusedDir.string()).waiting();
    ASSERT_EQ(refused.size(), static_cast<std::size_t>(ScoreOutbox::kMaxRefused));
    EXPECT_EQ(refused.front().score, 3) << "the three oldest went";
    EXPECT_EQ(refused.back().initials, "XYZ");
    int reasons = 0;
    // Counted from the folder itself, since waiting does not list reason files and would not show
    // one left without its game.
    for (const auto& entry : fs::directory_iterator(refusedDir))
        reasons += entry.path().extension() == ".reason";
    EXPECT_EQ(reasons, ScoreOutbox::kMaxRefused) << "each went with its reason";
    EXPECT_TRUE(fs::exists(refusedDir / "notes.txt"));
    const auto waiting = outbox.waiting();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].score, 7);
    fs::remove_all(dir);
}

}  // namespace
