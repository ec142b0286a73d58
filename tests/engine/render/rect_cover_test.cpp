// Whether whole-pixel rectangles cover an area, and the parts they leave bare.
#include "engine/render/rect_cover.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

long long area(const std::vector<RectInt>& rects) {
    long long sum = 0;
    for (const RectInt& r : rects) sum += static_cast<long long>(r.w) * r.h;
    return sum;
}

TEST(RectCover, CoversOnlyWhenNoPixelIsLeft) {
    const RectInt view{10, 20, 100, 60};
    struct Case {
        const char* what;
        std::vector<RectInt> rects;
        bool covers;
    };
    const Case cases[] = {
        {"one rectangle exactly", {{10, 20, 100, 60}}, true},
        {"one reaching past every edge", {{0, 0, 200, 200}}, true},
        {"a grid of tiles meeting edge to edge",
         {{10, 20, 50, 30}, {60, 20, 50, 30}, {10, 50, 50, 30}, {60, 50, 50, 30}},
         true},
        {"overlapping halves", {{10, 20, 60, 60}, {50, 20, 60, 60}}, true},
        {"a one-pixel seam between halves", {{10, 20, 50, 60}, {61, 20, 49, 60}}, false},
        {"one pixel short at the corner", {{10, 20, 100, 59}, {10, 79, 99, 1}}, false},
        // Enough area in all, piled up on one side: the sum alone would say yes.
        {"overlaps that add up to the area", {{10, 20, 60, 60}, {10, 20, 60, 60}}, false},
        {"nothing", {}, false},
        {"empty and outside rectangles", {{10, 20, 0, 60}, {200, 200, 100, 60}}, false},
    };
    RectCover cover;
    for (const Case& c : cases) EXPECT_EQ(cover.covers(view, c.rects), c.covers) << c.what;
    EXPECT_TRUE(cover.covers({5, 5, 0, 10}, {})) << "an empty area is covered by anything";
}

TEST(RectCover, UncoveredIsTheRestOfTheAreaAndNothingMore) {
    RectCover cover;
    const RectInt screen{0, 0, 200, 100};
    // A viewport in the middle leaves a frame of four pieces around it.
    const std::vector<RectInt> viewport{{20, 10, 150, 80}};
    const std::vector<RectInt> frame = cover.uncovered(screen, viewport);
    EXPECT_EQ(frame.size(), 4u);
    EXPECT_EQ(area(frame), 200 * 100 - 150 * 80);
    for (const RectInt& r : frame) EXPECT_FALSE(cover.covers(r, viewport)) << r.x << "," << r.y;
    std::vector<RectInt> all = frame;
    all.insert(all.end(), viewport.begin(), viewport.end());
    EXPECT_TRUE(cover.covers(screen, all));

    // Covered whole: nothing; nothing over it: the area itself.
    EXPECT_TRUE(cover.uncovered(screen, std::vector<RectInt>{{-5, -5, 300, 300}}).empty());
    const std::vector<RectInt> bare = cover.uncovered(screen, {});
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0], screen);
}

}  // namespace
