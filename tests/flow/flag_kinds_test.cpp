// The flag-kind table: every row reaches the layout, the templates, the radar, the pickup count
// and the car's look-ahead, so that a kind added to the table needs nothing more there.
#include "flow/flag_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "presentation/flash_special_flag.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// The lookups are compared by address: they must hand back the table's own row, not an equal one.
// Two rows sharing a tag or a code would fail here too, since a lookup can return just one of
// them.
TEST(FlagKinds, LookUpByTagCodeAndName) {
    for (const FlagKind& kind : kFlagKinds) {
        EXPECT_EQ(flagKindOf(kind.tag), &kind);
        EXPECT_EQ(flagKindWithCode(kind.code), &kind);
    }
    // The lower-case "flag" pins that the match is case-sensitive, and "" that an empty tag finds
    // no row.
    for (const char* other : {"Wall", "Rock", "RedCar", "Fart", "Car", "", "flag"})
        EXPECT_EQ(flagKindOf(other), nullptr) << other;
    EXPECT_EQ(flagKindWithCode("X"), nullptr);
    // The normal kind carries its number in the name, while the lucky kind drops it, so "FlagL" is
    // the whole name.
    EXPECT_EQ(flagName(kNormalFlag, 3), "Flag3");
    EXPECT_EQ(flagName(kLuckyFlag, 1), "FlagL");
    EXPECT_EQ(kFlagsPerRound, 10);
}

TEST(FlagKinds, EveryRowIsLaidOutDrawnAndFollowedOnTheRadar) {
    GameHarness g(1);
    // The round is laid out in the first frame, so nothing can be looked up before it.
    g.frames(1);
    auto* assets = g.world().service<engine::Assets>();
    EXPECT_EQ(flagsLeft(g.world()), kFlagsPerRound);
    EXPECT_EQ(g.settings().totalFlags, kFlagsPerRound);
    for (const FlagKind& kind : kFlagKinds) {
        EXPECT_EQ(static_cast<int>(g.world().findAllWithTag(kind.tag).size()), kind.perRound);
        for (int n = 1; n <= kind.perRound; ++n) {
            const std::string name = flagName(kind, n);
            engine::GameObject* flag = g.find(name);
            ASSERT_NE(flag, nullptr) << name;
            EXPECT_EQ(flag->tag, kind.tag);
            const auto* renderer = flag->getComponent<engine::SpriteRenderer>();
            ASSERT_NE(renderer, nullptr) << name;
            // Two null sprites would compare equal here, so the line below also demands that the
            // picture exists.
            EXPECT_EQ(renderer->sprite, assets->sprite(kind.picture)) << name;
            ASSERT_NE(renderer->sprite, nullptr) << kind.picture;

            engine::GameObject* marker = g.find("map " + name);
            ASSERT_NE(marker, nullptr) << name;
            EXPECT_EQ(marker->getComponent<engine::Image>()->color, kind.radarColour) << name;
            EXPECT_EQ(marker->getComponent<flashSFlag>() != nullptr, kind.radarBlinks) << name;
            // The settings must hold the same marker object that the name search found, reached by
            // kind and number.
            EXPECT_EQ(g.settings().flagMarker(kind, n).get(), marker) << name;
        }
    }
    EXPECT_TRUE(g.settings().otherFlagMarkers.empty());
}

// Puts one flag of each kind on the cell to the car's right and asks both look-aheads. Valid is
// true where the car may drive; ValidFart is true where something stops a puff, so it is false on
// an empty cell.
TEST(FlagKinds, NoFlagBlocksTheCarButEveryFlagBlocksAPuff) {
    GameHarness g(1);
    // The row runs from x = -3 to 3 at y = -22, so the car at x = 0 has free cells on both sides.
    g.useAsciiLevel("Levels/Level-p1", -3, -22, {"......."});
    g.physicsSteps(2);
    for (engine::GameObject* red : g.world().findAllWithTag("RedCar")) g.world().destroy(red);
    for (const FlagKind& kind : kFlagKinds)
        for (engine::GameObject* f : g.world().findAllWithTag(kind.tag)) g.world().destroy(f);
    g.physicsSteps(1);
    const engine::Vec2 car = g.find("Car")->position().xy();
    ASSERT_FALSE(g.car()->ValidFart({1, 0})) << "nothing there yet";
    for (const FlagKind& kind : kFlagKinds) {
        engine::GameObject* flag = g.world().instantiate(kind.templ, {car.x + 1, car.y, 0}, 0);
        ASSERT_NE(flag, nullptr) << kind.templ;
        g.physicsSteps(1);
        EXPECT_TRUE(g.car()->Valid({1, 0})) << kind.tag << " is no wall";
        EXPECT_TRUE(g.car()->ValidFart({1, 0})) << "no puff on a " << kind.tag;
        // The flag must be gone before the next pass, or it would answer for the next kind.
        g.world().destroy(flag);
        g.physicsSteps(1);
    }
}

}  // namespace
