// The place a finished game takes, as the initials entry shows it.
#include "leaderboard/record_rank.h"

#include <gtest/gtest.h>

#include "leaderboard/local_scores.h"
#include "leaderboard/world_scores.h"

using namespace flagrunner;

namespace {

// Follows a finished score through two steps: recordRank looks for a place in the device's table
// first and in the world's list second, and rankText puts the result into words. Place 0 stands
// for no place in either and gives an empty text. The ordinal endings are checked on their own,
// with 11 to 13 and 111 to 112 as the exceptions to the rule of the last digit.
TEST(RecordRank, Ordinals) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{1, "1ST"},   {2, "2ND"},     {3, "3RD"},     {4, "4TH"},     {10, "10TH"},
                 {11, "11TH"}, {12, "12TH"},   {13, "13TH"},   {21, "21ST"},   {22, "22ND"},
                 {23, "23RD"}, {100, "100TH"}, {101, "101ST"}, {111, "111TH"}, {112, "112TH"}};
    for (const auto& c : cases) EXPECT_EQ(ordinal(c.n), c.text) << c.n;
}

TEST(RecordRank, TheDevicesPlaceFirstAfterEqualScoresThenTheWorldsThenNone) {
    LocalScores local;
    for (int score : {5000, 3000, 3000, 1000}) local.insert({"ABC", score});
    EXPECT_EQ(rankText(recordRank(local, nullptr, 9000)), "1ST PLACE!");
    EXPECT_EQ(rankText(recordRank(local, nullptr, 3000)), "4TH PLACE!") << "after the equals";
    EXPECT_EQ(rankText(recordRank(LocalScores{}, nullptr, 10)), "1ST PLACE!") << "an empty table";

    LocalScores full;
    // Filled to kSize with scores above 7000, so the device has no place to give and the world's
    // list decides.
    for (int i = 0; i < LocalScores::kSize; ++i) full.insert({"TOP", 8000});
    std::string error;
    const auto world = WorldScores::parse(
        R"([{"id":1,"initials":"AAA","score":9900,"round":3,"at":"x"},
            {"id":2,"initials":"BBB","score":7000,"round":2,"at":"x"},
            {"id":3,"initials":"CCC","score":7000,"round":1,"at":"x"}])",
        error);
    ASSERT_TRUE(world) << error;
    // 9900 and the two 7000s stay ahead of an equal score, which makes this one 1 + 3 = 4th.
    const RecordRank onlyWorld = recordRank(full, &*world, 7000);
    EXPECT_TRUE(onlyWorld.world);
    EXPECT_EQ(rankText(onlyWorld), "4TH IN THE WORLD!");
    EXPECT_EQ(recordRank(full, nullptr, 7000).place, 0) << "the world's list not known";
    EXPECT_EQ(rankText(recordRank(full, nullptr, 7000)), "");
    EXPECT_EQ(recordRank(local, &*world, 0).place, 0) << "a zero enters no table";
}

}  // namespace
