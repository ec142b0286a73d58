// Ranks read from the counts by prefix (boards.h) against ranks counted one by one, through the
// SQLite store: many equal scores, scores at the ends of the range, the world's day and week
// boards and a daily run's board side by side.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "server/store.h"

using namespace flagrunner::server;

namespace {

constexpr std::int64_t kDay = 20'000;  // days since 1970
constexpr std::int64_t kSecondsPerDay = 86400;

struct Listed {
    ScoreRow row;
    std::int64_t at;
    std::optional<std::int64_t> day;
};

class RankCountsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("flagrunner-ranks-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(path_);
        store_ = openStore(path_.string(), 1);
    }
    void TearDown() override {
        store_.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path_.string() + suffix);
    }

    // Lists a score as the verifier would have found it.
    std::int64_t list(std::int32_t score, std::int64_t at, std::optional<std::int64_t> day) {
        Submission s{0, "ABC", "tape", "hash-" + std::to_string(++count_), 0, day};
        const std::int64_t id = store_->enqueue(s, at);
        store_->verifyNext("test", [&](const Submission&) {
            Verdict v;
            v.kind = Verdict::Kind::Accepted;
            v.result.score = score;
            return v;
        });
        return store_->outcome(id)->scoreId;
    }

    std::filesystem::path path_;
    std::unique_ptr<Store> store_;
    int count_ = 0;
};

TEST_F(RankCountsTest, RanksFromTheCountsAreTheRanksCountedOneByOne) {
    std::mt19937 random(7);
    // Few distinct scores (many ties), across the whole range a score can take.
    const std::int32_t scores[] = {0, 1, 15, 16, 255, 256, 4095, 70'000, 1'000'000, 2'147'483'647};
    std::vector<Listed> listed;
    for (int i = 0; i < 600; ++i) {
        const std::int32_t score = scores[random() % std::size(scores)];
        // Three days, the middle two in one week; a daily run now and then.
        const std::int64_t at = (kDay + static_cast<std::int64_t>(random() % 3)) * kSecondsPerDay +
                                static_cast<std::int64_t>(random() % kSecondsPerDay);
        const std::optional<std::int64_t> day =
            random() % 5 == 0 ? std::optional<std::int64_t>(kDay) : std::nullopt;
        const std::int64_t id = list(score, at, day);
        listed.push_back({*store_->score(id), at, day});
    }

    auto ahead = [](const Listed& a, const Listed& b) {
        return a.row.score != b.row.score ? a.row.score > b.row.score : a.row.id < b.row.id;
    };
    // An operator deletes some by hand: the rest rank as if those had never been listed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM scores WHERE id % 7 = 3", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::erase_if(listed, [](const Listed& l) { return l.row.id % 7 == 3; });

    for (const Listed& l : listed) {
        std::int64_t before = 0;
        for (const Listed& other : listed)
            if (other.day == l.day && ahead(other, l)) ++before;
        ASSERT_EQ(store_->rankOf(l.row), 1 + before) << "score " << l.row.score;
    }

    const Board boards[] = {{Board::Kind::AllTime, 0},
                            {Board::Kind::Day, kDay + 1},
                            {Board::Kind::Week, weekOf((kDay + 1) * kSecondsPerDay)},
                            {Board::Kind::Day, kDay + 9}};
    for (const Board& board : boards) {
        std::vector<Listed> on;
        for (const Listed& l : listed) {
            const bool counts =
                !l.day && (board.kind == Board::Kind::AllTime ||
                           (board.kind == Board::Kind::Day && dayOf(l.at) == board.number) ||
                           (board.kind == Board::Kind::Week && weekOf(l.at) == board.number));
            if (counts) on.push_back(l);
        }
        std::sort(on.begin(), on.end(), ahead);
        const std::vector<ScoreRow> top = store_->top(board, 100);
        ASSERT_EQ(top.size(), std::min<std::size_t>(100, on.size()));
        for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].id, on[i].row.id) << i;
        for (const std::int32_t s : {0, 1, 2, 16, 17, 70'000, 2'147'483'647}) {
            const auto atLeast = std::count_if(on.begin(), on.end(),
                                               [&](const Listed& l) { return l.row.score >= s; });
            EXPECT_EQ(store_->rankFor(s, board), 1 + atLeast) << "score " << s;
        }
    }
}

TEST_F(RankCountsTest, AnEmptyBoardRanksANewScoreFirst) {
    EXPECT_EQ(store_->rankFor(0, {}), 1);
    EXPECT_EQ(store_->rankFor(123, {Board::Kind::Week, 5}), 1);
    EXPECT_TRUE(store_->top({Board::Kind::Day, kDay}, 10).empty());
}

}  // namespace
