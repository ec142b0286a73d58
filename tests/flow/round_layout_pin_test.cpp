// Seeded round layouts, pinned: the same clock must always lay out the same maze, rocks, cars
// and flags, whatever changes in how the kinds of flag are described.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "scenes/game_harness.h"

using flagrunner::testing::GameHarness;

namespace {

// Every car, rock and flag of the freshly laid-out round: tag, name and cell, in draw order.
std::string layoutOf(GameHarness& g) {
    // The text starts with the name of the tilemap's parent object, which is the level. Cells are
    // whole numbers, so they print without a decimal point, as in "Car:Car@0,-22"; an object off
    // its cell would show up as a fraction.
    std::ostringstream out;
    out << g.settings().wallTilemap()->gameObject().parent()->name;
    // The order of the tags is part of every pinned string, so reordering this list breaks all the
    // pins though no layout changed. Within a tag the objects come in the order the world returns
    // them.
    for (const char* tag : {"Car", "RedCar", "Rock", "Flag", "FlagL", "FlagS"})
        for (engine::GameObject* o : g.world().findAllWithTag(tag)) {
            const engine::Vec3 p = o->position();
            out << " " << tag << ":" << o->name << "@" << p.x << "," << p.y;
        }
    return out.str();
}

struct Pinned {
    int round;
    std::int64_t clockTicks;
    const char* layout;
};

// Round 1 stands here with two clocks, and each of those clocks again with another round, so both
// inputs are seen to matter. The pieces of a layout are joined by the compiler, and the space that
// ends a piece separates two entries; losing it fails the comparison.
const Pinned kPinned[] = {
    {1, 638'000'000'000'000'000,
     "Level-p1 Car:Car@0,-22 RedCar:RedCar1@0,-24 Rock:Rock0@-5,-15 "
     "Flag:Flag1@-15,24 Flag:Flag2@-4,17 Flag:Flag3@-12,-22 Flag:Flag4@-7,1 "
     "Flag:Flag5@13,10 Flag:Flag6@16,-24 Flag:Flag7@0,7 Flag:Flag8@0,-4 "
     "FlagL:FlagL@-13,-4 FlagS:FlagS@6,-4"},
    {1, 0x1234'5678'9abc,
     "Level-p1 Car:Car@0,-22 RedCar:RedCar1@0,-24 Rock:Rock0@-11,10 "
     "Flag:Flag1@-11,23 Flag:Flag2@6,-22 Flag:Flag3@16,14 Flag:Flag4@-8,-15 "
     "Flag:Flag5@-3,4 Flag:Flag6@0,7 Flag:Flag7@0,18 Flag:Flag8@0,-14 "
     "FlagL:FlagL@-6,26 FlagS:FlagS@5,2"},
    {4, 638'000'000'000'000'000,
     "Level-p4 Car:Car@0,-22 RedCar:RedCar1@0,-24 RedCar:RedCar2@-2,-24 "
     "Rock:Rock0@12,-27 Rock:Rock1@3,24 Rock:Rock2@-12,11 Flag:Flag1@-11,24 "
     "Flag:Flag2@-7,-9 Flag:Flag3@-3,23 Flag:Flag4@3,-14 Flag:Flag5@11,-18 "
     "Flag:Flag6@-12,24 Flag:Flag7@3,-9 Flag:Flag8@-11,28 FlagL:FlagL@-10,28 "
     "FlagS:FlagS@-9,18"},
    {9, 987'654'321'012'345,
     "Level-o1 Car:Car@0,-22 RedCar:RedCar1@0,-24 RedCar:RedCar2@-2,-24 "
     "RedCar:RedCar3@2,-24 RedCar:RedCar4@-4,-24 RedCar:RedCar5@4,-24 "
     "Rock:Rock0@10,19 Rock:Rock1@15,-19 Rock:Rock2@-6,4 Rock:Rock3@-5,-15 "
     "Rock:Rock4@3,-14 Flag:Flag1@8,-27 Flag:Flag2@12,15 Flag:Flag3@16,26 "
     "Flag:Flag4@-12,10 Flag:Flag5@-7,-7 Flag:Flag6@0,-4 Flag:Flag7@8,-10 "
     "Flag:Flag8@-15,-11 FlagL:FlagL@-13,20 FlagS:FlagS@13,26"},
    {16, 0x1234'5678'9abc,
     "Level-g4 Car:Car@0,-22 RedCar:RedCar1@0,-24 RedCar:RedCar2@-2,-24 "
     "RedCar:RedCar3@2,-24 RedCar:RedCar4@-4,-24 RedCar:RedCar5@4,-24 "
     "Rock:Rock0@-6,28 Rock:Rock1@1,-5 Rock:Rock2@11,3 Rock:Rock3@-11,-6 "
     "Rock:Rock4@3,12 Rock:Rock5@-3,10 Rock:Rock6@12,-27 Rock:Rock7@-15,-22 "
     "Rock:Rock8@0,-10 Flag:Flag1@15,-27 Flag:Flag2@-2,-9 Flag:Flag3@8,24 "
     "Flag:Flag4@11,24 Flag:Flag5@9,2 Flag:Flag6@2,-14 Flag:Flag7@-11,-9 "
     "Flag:Flag8@5,-21 FlagL:FlagL@4,5 FlagS:FlagS@8,-3"},
};

class PinnedLayout : public ::testing::TestWithParam<Pinned> {};

// Compares the whole text at once, so a single moved object, an extra one or a changed draw order
// fails the case. When a draw is added or reordered in the layout on purpose, the strings above
// have to be renewed.
TEST_P(PinnedLayout, IsTheOneThisClockAlwaysGave) {
    const Pinned& p = GetParam();
    // The clock is given at construction, before the first frame lays out the round, and no input
    // is sent.
    GameHarness g(p.round, p.clockTicks);
    g.frames(1);
    EXPECT_EQ(layoutOf(g), p.layout);
}

// Test names must be unique, and the round alone is not: round 1 occurs twice. The case's index is
// appended, giving Round1Clock0 and Round1Clock1; the number is a position in the table, not the
// tick count.
INSTANTIATE_TEST_SUITE_P(Seeds, PinnedLayout, ::testing::ValuesIn(kPinned),
                         [](const ::testing::TestParamInfo<Pinned>& info) {
                             return "Round" + std::to_string(info.param.round) + "Clock" +
                                    std::to_string(info.index);
                         });

}  // namespace
