// Gamepad mappings are picked from the file before SDL sees them: this platform's lines only,
// one per pad (the last wins), at most kMaxMappings pads, each line looked at once.
#include "engine/input/controller_mappings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Builds controller mapping lines and checks which of them pickMappings keeps for one platform.
// Each pad number is printed as eight hex digits inside an otherwise fixed id of 32, so equal
// numbers mean the same pad and different numbers mean different pads.
std::string mapping(int pad, const char* name, const char* platform = "Linux") {
    char guid[40];
    std::snprintf(guid, sizeof guid, "03000000%08x000000010000abcd", pad);
    return std::string(guid) + "," + name + ",a:b0,b:b1,platform:" + platform + ",\n";
}

TEST(ControllerMappings, KeepsThisPlatformsLastMappingOfEachPad) {
    // The NUL sits inside the name, so the array's size, less its terminator, is used below to
    // build the string; taking it as a plain C string would stop at "Nul".
    static const char kWithNul[] = "03000000000000020000000001000000,Nul\0,platform:Linux,\r\n";
    const std::string text = "# a comment\n\n" + mapping(1, "First") +
                             mapping(2, "Windows pad", "Windows") + mapping(1, "First, again") +
                             mapping(3, "Lower case", "linux") + "not a mapping at all\n" +
                             "0300,too short a guid,a:b0,platform:Linux,\n" +
                             "zz000000000000000000000000000000,Not hex,a:b0,platform:Linux,\n" +
                             "03000000000000010000000001000000,No platform,a:b0,\n" +
                             std::string(kWithNul, sizeof kWithNul - 1);
    const engine::PickedMappings picked = engine::pickMappings(text, "Linux");
    // Pads 1 and 3 remain: "linux" matches "Linux" whatever the case. The check must stop the test
    // on failure because both entries are indexed next.
    ASSERT_EQ(picked.lines.size(), 2u);
    EXPECT_NE(picked.lines[0].find(",First, again,"), std::string::npos) << "the later one wins";
    EXPECT_NE(picked.lines[1].find(",Lower case,"), std::string::npos);
    EXPECT_EQ(picked.skipped, 6);
    EXPECT_FALSE(picked.capped);
}

TEST(ControllerMappings, AHundredThousandLinesGiveAtMostTheCap) {
    std::string same, distinct;
    for (int i = 0; i < 100000; ++i) {
        same += mapping(7, "Same pad");
        distinct += mapping(i, "Pad");
    }
    // All 100000 lines carry pad 7, so they fold into one and never come near the cap.
    EXPECT_EQ(engine::pickMappings(same, "Linux").lines.size(), 1u);
    const engine::PickedMappings many = engine::pickMappings(distinct, "Linux");
    EXPECT_EQ(many.lines.size(), engine::kMaxMappings);
    EXPECT_TRUE(many.capped);
}

}  // namespace
