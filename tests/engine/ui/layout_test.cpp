// Rect transform layout: anchors, pivot, anchored position, size, scale and nesting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// x and y are the lower-left corner, with y growing upwards.
void expectRect(const RectF& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

class UiLayout : public uitest::UiFixture {
  protected:
    // Without a parent the widget goes directly under the canvas root. The tests that leave
    // anchors and pivot alone rely on both starting out centred.
    RectTransform& make(GameObject* parent = nullptr) {
        return *createUiObject(world, "w", parent ? parent : root).getComponent<RectTransform>();
    }
};

TEST_F(UiLayout, CanvasRootCoversTheReferenceSizeFromTheLowerLeft) {
    auto* rt = root->getComponent<RectTransform>();
    expectRect(rt->worldRect(), 0, 0, 1920, 1080);
    rt->anchoredPosition = {500, 500};  // a canvas is not moved by its fields
    rt->localScale = {3, 3};
    expectRect(rt->worldRect(), 0, 0, 1920, 1080);
}

TEST_F(UiLayout, PointAnchorsPivotAndAnchoredPosition) {
    struct Case {
        Vec2 anchor, pivot, position;
        RectF expected;
    };
    // The corner is anchor x canvas size + position - pivot x widget size. For the second case x
    // is 1920 - 30 - 200 = 1690 and y is 1080 - 20 - 100 = 960. The last case ends up at y = 0 + 5
    // - 100 = -95: nothing clamps a widget to the canvas.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {30, 30}, {30, 30, 200, 100}},
        {{1, 1}, {1, 1}, {-30, -20}, {1690, 960, 200, 100}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 490, 200, 100}},
        {{1, 0}, {0, 1}, {-10, 5}, {1910, -95, 200, 100}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = make();
        rt.setAnchors(c.anchor);
        rt.setPivot(c.pivot);
        rt.anchoredPosition = c.position;
        rt.sizeDelta = {200, 100};
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        expectRect(rt.worldRect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
        // With both anchors on one point there is no span to add, so the size is exactly
        // sizeDelta.
        EXPECT_EQ(rt.size(), (Vec2{200, 100}));
    }
}

TEST_F(UiLayout, StretchedAnchorsAddSizeDeltaAndSetSizeCorrectsIt) {
    RectTransform& rt = make();
    rt.setAnchors({0, 0}, {1, 0.5f});
    // The anchors span 1920 x 540, and sizeDelta is added to that: 1880 x 520. The centred pivot
    // splits the missing 40 and 20 evenly, which moves the corner to (20, 10).
    rt.sizeDelta = {-40, -20};
    expectRect(rt.worldRect(), 20, 10, 1880, 520);

    // setSize takes the final size, so it has to subtract the span: sizeDelta becomes 300 - 1920 =
    // -1620 across and 50 - 540 = -490 up. The rectangle stays centred on (960, 270).
    rt.setSize(300, 50);
    EXPECT_NEAR(rt.size().x, 300, 1e-3f);
    EXPECT_NEAR(rt.size().y, 50, 1e-3f);
    expectRect(rt.worldRect(), 960 - 150, 270 - 25, 300, 50);
}

TEST_F(UiLayout, NestedScalesMultiplyAndChildrenFollowTheirParent) {
    RectTransform& panel = make();
    panel.setAnchors({0, 0});
    panel.setPivot({0, 0});
    panel.anchoredPosition = {100, 100};
    panel.sizeDelta = {400, 200};
    panel.localScale = {2, 2};

    RectTransform& child = make(&panel.gameObject());
    child.setAnchors({1, 1});
    child.setPivot({1, 1});
    child.anchoredPosition = {-10, -10};
    child.sizeDelta = {50, 20};
    // Inside the panel the child's corner is at 400 - 10 - 50 = 340 and 200 - 10 - 20 = 170. The
    // panel's scale of 2 doubles offsets as well as sizes, giving 100 + 680 = 780 and 100 + 340 =
    // 440.
    expectRect(panel.worldRect(), 100, 100, 800, 400);
    expectRect(child.worldRect(), 780, 440, 100, 40);

    // Scaling works about the pivot, here the upper-right corner. The right edge stays at 880
    // while the width halves to 50, so the left edge moves to 830.
    child.localScale = {0.5f, 1};
    expectRect(child.worldRect(), 830, 440, 50, 40);
    EXPECT_EQ(child.lossyScale(), (Vec2{1, 2}));
    EXPECT_EQ(child.worldPivot(), (Vec2{880, 480}));

    // A stretched grandchild fills the child's rectangle, whatever the scales.
    RectTransform& fill = make(&child.gameObject());
    fill.setAnchors({0, 0}, {1, 1});
    fill.sizeDelta = {0, 0};
    expectRect(fill.worldRect(), 830, 440, 50, 40);

    // Only the panel is moved, yet the child's rectangle shifts by the same 100 units: layout must
    // not hold on to a position worked out earlier.
    panel.anchoredPosition = {0, 0};
    expectRect(child.worldRect(), 730, 340, 50, 40);
    EXPECT_EQ(child.canvasToLocal(child.localToCanvas({3, -4})), (Vec2{3, -4}));
}

TEST_F(UiLayout, SetPivotCanKeepTheRectangleWhereItIs) {
    // Stretched anchors and a scale: the hardest case for keeping the rectangle still.
    RectTransform& rt = make();
    rt.setAnchors({0.2f, 0.2f}, {0.4f, 0.6f});
    rt.sizeDelta = {10, -20};
    rt.anchoredPosition = {7, -3};
    rt.localScale = {1.5f, 0.5f};
    const RectF before = rt.worldRect();

    // The second argument asks for anchoredPosition to be corrected. The unscaled size is 394 x
    // 412 but covers 591 x 206 on the canvas, so a correction that ignored the scale or the anchor
    // span would shift the rectangle.
    rt.setPivot({1, 0}, true);
    const RectF after = rt.worldRect();
    expectRect(after, before.x, before.y, before.w, before.h);
    // The pivot is now the lower-right corner.
    EXPECT_NEAR(rt.worldPivot().x, before.x + before.w, 1e-3f);
    EXPECT_NEAR(rt.worldPivot().y, before.y, 1e-3f);

    // Without keeping, the anchored position stays and the rectangle moves around it.
    RectTransform& point = make();
    point.setAnchors({0, 0});
    point.setPivot({0, 0});
    point.anchoredPosition = {30, 30};
    point.sizeDelta = {220, 220};
    point.localScale = {0.8f, 0.8f};
    // The pivot point stays at (30, 30) and the scaled width is 220 x 0.8 = 176, so a rectangle
    // that ran from 30 to 206 now runs from -146 to 30.
    point.setPivot({1, 0});
    expectRect(point.worldRect(), 30 - 176, 30, 176, 176);
}

TEST_F(UiLayout, LocalPositionIsThePivotInTheParentsSpace) {
    RectTransform& panel = make();
    panel.sizeDelta = {400, 300};  // centred, pivot centred: its local origin is its middle

    RectTransform& marker = make(&panel.gameObject());
    marker.setAnchors({0, 0});
    marker.sizeDelta = {8, 8};
    // The marker's anchor is the panel's lower-left corner, at (-200, -150) from the panel's
    // pivot. Reaching (24, -16) therefore takes an anchored position of 24 + 200 = 224 and -16 +
    // 150 = 134.
    marker.setLocalPosition({24, -16});
    EXPECT_EQ(marker.localPosition(), (Vec2{24, -16}));
    EXPECT_EQ(marker.anchoredPosition, (Vec2{224, 134}));
    EXPECT_EQ(marker.worldPivot(), (Vec2{960 + 24, 540 - 16}));
}

// rect() skips the walk up the tree where the parent cannot change the size; it must still
// answer exactly what the full layout does, bit for bit, as every child is placed from it.
TEST_F(UiLayout, RectMatchesTheFullLayoutExactly) {
    RectTransform& stretched = make();
    // Fractions such as 0.1 and 0.7 have no exact binary form, so doing the same sums in another
    // order would show up in the exact comparisons below.
    stretched.setAnchors({0.1f, 0.3f}, {0.7f, 0.9f});
    stretched.sizeDelta = {-13.3f, 7.7f};
    stretched.setPivot({0.3f, 0.6f});
    stretched.localScale = {1.7f, 0.4f};
    RectTransform& point = make(&stretched.gameObject());
    point.setAnchors({0.25f, 0.75f});
    point.setPivot({0.37f, 0.81f});
    // Negative zero is deliberate. Adding it to an anchor span of +0 gives +0, while a shortcut
    // that returns sizeDelta unchanged would give -0.
    point.sizeDelta = {33.3f, -0.0f};
    RectTransform& inner = make(&point.gameObject());
    inner.setAnchors({0, 0.2f}, {1, 0.9f});
    inner.sizeDelta = {-1.1f, 2.9f};
    for (RectTransform* rt : {root->getComponent<RectTransform>(), &stretched, &point, &inner}) {
        const RectF fast = rt->rect(), full = rt->layout().rect;
        EXPECT_EQ(fast.x, full.x);
        EXPECT_EQ(fast.y, full.y);
        EXPECT_EQ(fast.w, full.w);
        EXPECT_EQ(fast.h, full.h);
        // EXPECT_EQ treats -0 and +0 as equal, so the sign has to be compared separately.
        EXPECT_EQ(std::signbit(fast.w), std::signbit(full.w));
    }
    const Vec2 before = inner.localPosition();
    // Writing back the position just read must not drift by even the last bit.
    inner.setLocalPosition(before);
    EXPECT_EQ(inner.localPosition(), before);
}

TEST_F(UiLayout, WideningTheCanvasMovesEdgeAnchoredWidgets) {
    RectTransform& rt = make();
    rt.setAnchors({1, 0});
    rt.setPivot({1, 0});
    rt.anchoredPosition = {-30, 30};
    rt.sizeDelta = {100, 100};
    // The right edge is anchored to the canvas's right side, so x becomes 2400 - 30 - 100 = 2270,
    // where a width of 1920 would give 1790.
    root->getComponent<Canvas>()->setSize({2400, 1080});
    expectRect(rt.worldRect(), 2270, 30, 100, 100);
}

TEST_F(UiLayout, SetAsLastSiblingMovesTheObjectToTheEnd) {
    RectTransform& a = make();
    RectTransform& b = make();
    RectTransform& c = make();
    a.setAsLastSibling();
    // The count shows that the object was moved and not listed twice, and it guards the indexing
    // below.
    ASSERT_EQ(root->children().size(), 3u);
    EXPECT_EQ(root->children()[0], &b.gameObject());
    EXPECT_EQ(root->children()[1], &c.gameObject());
    EXPECT_EQ(root->children()[2], &a.gameObject());
    a.anchoredPosition = {5, 5};
    a.setAsLastSibling();  // already last: nothing changes
    EXPECT_EQ(root->children()[2], &a.gameObject());
    EXPECT_EQ(a.anchoredPosition, (Vec2{5, 5}));
}

}  // namespace
