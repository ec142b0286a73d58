// The server's own rules, apart from any store or socket: its command line, initials, the
// leaderboard's periods, the per-address rate limit and the verifier's result line.
#include <gtest/gtest.h>

#include "server/api.h"
#include "server/rate_limit.h"
#include "server/replay_check.h"
#include "server/server_options.h"

using namespace flagrunner::server;

namespace {

// Takes the options alone: the program's name is put in front, where argv[0] stands. The vector is
// a copy, so the callers' tables stay as they are. A null env stands for a variable that is not
// set.
ServerCommandLine parse(std::vector<const char*> args, const char* env = nullptr) {
    args.insert(args.begin(), "flagrunner-server");
    return parseServerCommandLine(static_cast<int>(args.size()), args.data(), env);
}

TEST(ServerCommandLine, TakesTheContractsOptionsAndTheDatabaseFromTheEnvironment) {
    const ServerCommandLine cl = parse({"--port", "8080", "--data", "/srv/fr"});
    ASSERT_EQ(cl.action, ServerCommandLine::Action::Run) << cl.error;
    EXPECT_EQ(cl.options.port, 8080);
    EXPECT_TRUE(cl.options.dbUrl.empty()) << "SQLite unless told";
    EXPECT_EQ(cl.options.host, "127.0.0.1");

    const char* url = "postgresql://fr@db/fr";
    EXPECT_EQ(parse({"--port", "1", "--data", "d"}, url).options.dbUrl, url);
    EXPECT_EQ(parse({"--port", "1", "--data", "d", "--db", "x.db"}, url).options.dbUrl, "x.db")
        << "the command line wins over the environment";

    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Each row breaks one rule, and `says` is looked for anywhere inside the error, so the rest of
    // the wording may change. "80x" shows that digits followed by other characters are no number,
    // and 0 lies just below the allowed range. A lone "--port" must be reported for its missing
    // value, before the absence of --data is.
    const Case bad[] = {
        {{"--data", "d"}, "--port is required"},
        {{"--port", "8080"}, "--data is required"},
        {{"--port", "0", "--data", "d"}, "port from 1 to 65535"},
        {{"--port", "80x", "--data", "d"}, "port from 1 to 65535"},
        {{"--port", "1", "--data", "d", "--workers", "0"}, "--workers"},
        {{"--port", "1", "--data", "d", "--submit-rate", "-3"}, "positive rate"},
        {{"--port", "1", "--data", "d", "--bogus", "1"}, "unknown option '--bogus'"},
        {{"--port"}, "missing value"},
        {{"--verify-replay", "r"}, "needs --scratch"},
    };
    for (const Case& c : bad) {
        const ServerCommandLine r = parse(c.args);
        EXPECT_EQ(r.action, ServerCommandLine::Action::Error) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(ServerRules, InitialsAreThreeCapitalLetters) {
    for (const char* good : {"ABC", "ZZZ", "AAA"}) EXPECT_TRUE(validInitials(good)) << good;
    // The last entry is three bytes long but only two characters in UTF-8, the first of them not
    // an ASCII letter: a check of the length alone would let it through.
    for (const char* bad : {"", "AB", "ABCD", "abc", "A C", "A1C", "A'C", "\xc3\x80\x42"})
        EXPECT_FALSE(validInitials(bad)) << bad;
}

TEST(ServerRules, PeriodsStartAtTheUtcDayAndTheMondayOfTheWeek) {
    // 2026-12-25T13:14:15Z, a Friday.
    constexpr std::int64_t kFriday = 1798204455;
    // 13:14:15 is 47655 seconds into the day, and 1798204455 - 47655 = 1798156800.
    constexpr std::int64_t kDayStart = 1798156800;           // 2026-12-25T00:00:00Z
    constexpr std::int64_t kMonday = kDayStart - 4 * 86400;  // 2026-12-21T00:00:00Z
    Board board;
    ASSERT_TRUE(worldBoard("all", kFriday, board));
    EXPECT_EQ(board.kind, Board::Kind::AllTime);
    ASSERT_TRUE(worldBoard("day", kFriday, board));
    EXPECT_EQ(board.kind, Board::Kind::Day);
    EXPECT_EQ(board.number, dayOf(kDayStart));
    // One second before midnight already belongs to the day before, which pins the boundary from
    // both sides.
    EXPECT_NE(board.number, dayOf(kDayStart - 1));
    ASSERT_TRUE(worldBoard("week", kFriday, board));
    EXPECT_EQ(board.number, weekOf(kMonday));
    EXPECT_NE(board.number, weekOf(kMonday - 1)) << "the Sunday before is another week";
    // Seven days of 86400 seconds less one: Sunday 23:59:59, the last second that still counts to
    // the week begun on kMonday.
    ASSERT_TRUE(worldBoard("week", kMonday + 7 * 86400 - 1, board));
    EXPECT_EQ(board.number, weekOf(kMonday)) << "a week ends on its Sunday";
    EXPECT_FALSE(worldBoard("year", kFriday, board));
    // Both boards have the number 5, so only the kind can tell their keys apart. Without it in the
    // key, the two leaderboards would share one set of scores.
    EXPECT_NE(Board({Board::Kind::Day, 5}).key(), Board({Board::Kind::DailyRun, 5}).key());
    EXPECT_EQ(isoTime(kFriday), "2026-12-25T13:14:15Z");
}

TEST(ServerRules, RateLimitAllowsABurstThenRefillsPerAddress) {
    RateLimit limit(60, 3);  // one a second, three at once
    // The time is handed to allow() rather than read from a clock, so the refill is tested exactly
    // and without waiting.
    const auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("10.0.0.1", t0)) << i;
    EXPECT_FALSE(limit.allow("10.0.0.1", t0));
    EXPECT_TRUE(limit.allow("10.0.0.2", t0)) << "each address has its own budget";
    EXPECT_FALSE(limit.allow("10.0.0.1", t0 + std::chrono::milliseconds(500)));
    // Half a second after the burst only half a request has been refilled, which is not enough. At
    // 1.6 s there are 1.6: this one is allowed and leaves 0.6, so the next at the same instant is
    // refused.
    EXPECT_TRUE(limit.allow("10.0.0.1", t0 + std::chrono::milliseconds(1600)));
    EXPECT_FALSE(limit.allow("10.0.0.1", t0 + std::chrono::milliseconds(1600)));
}

TEST(ServerRules, ResultLinesCarryTheVerdictBetweenProcesses) {
    CheckResult ok;
    ok.accepted = true;
    ok.score = 12340;
    ok.round = 3;
    ok.frames = 7315;
    // Two marks, so that the separator between them is tested as well; the second is the one
    // compared after the round trip.
    ok.marks = {{64, "0123456789abcdef"}, {5120, "fedcba9876543210"}};
    const CheckResult back = parseResultLine(resultLine(ok));
    EXPECT_TRUE(back.accepted);
    EXPECT_EQ(back.score, 12340);
    EXPECT_EQ(back.round, 3);
    EXPECT_EQ(back.frames, 7315);
    ASSERT_EQ(back.marks.size(), 2u);
    EXPECT_EQ(back.marks[1].samples, 5120);
    EXPECT_EQ(back.marks[1].mark, "fedcba9876543210");

    CheckResult no;
    // The verdict has to stay a single line, so the line break inside the message is expected back
    // as a space.
    no.error = "replay does not play\nto a game over";
    const CheckResult refusedBack = parseResultLine(resultLine(no));
    EXPECT_FALSE(refusedBack.accepted);
    EXPECT_EQ(refusedBack.error, "replay does not play to a game over");

    // Lines that are not a whole verdict: empty, a number too few, an unknown word, numbers
    // without a mark, a mark that is too short and a sample count that is no number. They must
    // give neither acceptance nor an error text, so that a caller can tell a verifier that gave no
    // answer from one that refused the replay.
    for (const char* garbage : {"", "verified 1 2", "what", "verified 1 2 3",
                                "verified 1 2 3 64:abc", "verified 1 2 3 x:0123456789abcdef"}) {
        const CheckResult r = parseResultLine(garbage);
        EXPECT_FALSE(r.accepted) << garbage;
        EXPECT_TRUE(r.error.empty()) << "no verdict is not a refusal: " << garbage;
    }
}

}  // namespace
