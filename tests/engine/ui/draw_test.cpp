// What the interface draws: quads for images (plain, 9-sliced, filled), in hierarchy order, with
// the looks of pressed, disabled and toggled widgets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Quads store their centre and size, so the expected lower-left corner is compared with centre
// minus half the size. The tolerance absorbs float rounding in that sum.
void expectQuad(const DrawQuad& q, float x, float y, float w, float h) {
    EXPECT_EQ(q.space, DrawSpace::Canvas);
    EXPECT_NEAR(q.centre.x - q.size.x / 2, x, 1e-3f);
    EXPECT_NEAR(q.centre.y - q.size.y / 2, y, 1e-3f);
    EXPECT_NEAR(q.size.x, w, 1e-3f);
    EXPECT_NEAR(q.size.y, h, 1e-3f);
}

Sprite spriteOf(const Texture* texture, RectInt rect) {
    Sprite s;
    s.texture = texture;
    s.rect = rect;
    return s;
}

class UiDraw : public uitest::UiFixture {
  protected:
    Image& image(float x, float y, float w, float h, Color c, GameObject* parent = nullptr) {
        auto& img = place("img", x, y, w, h, parent).addComponent<Image>();
        img.color = c;
        return img;
    }
    // Collects into a fresh list on each call, so quads from an earlier draw cannot leak into the
    // next check. The quads are returned by value and outlive the local list.
    std::vector<DrawQuad> draw() {
        DrawList list;
        ui.collect(list);
        return list.quads();
    }

    // The sprites hold only the address of the atlas, so it can get its size after they are built.
    // Both rectangles fit in 64 x 64: the panel spans 8..56 across and 4..44 down.
    UiDraw() { atlas.width = atlas.height = 64; }
    Texture atlas;
    Sprite panel = spriteOf(&atlas, {8, 4, 48, 40});
    Sprite pressed = spriteOf(&atlas, {0, 0, 16, 16});
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST_F(UiDraw, SolidImagesComeOutInHierarchyOrderAndHiddenOnesAreSkipped) {
    Image& back = image(0, 0, 100, 100, kRed);
    // As a child of the red image, this one is drawn after its parent but before the parent's next
    // sibling, which gives red, green, blue.
    image(10, 10, 20, 20, kGreen, &back.gameObject());
    image(50, 50, 10, 10, kBlue);
    // This image and the next two are left out for different reasons: an inactive object, a
    // disabled component and a zero alpha. The count of three below fails if one of them gets
    // through.
    image(0, 0, 5, 5, kWhite).gameObject().setActive(false);
    image(0, 0, 6, 6, kWhite).enabled = false;
    image(0, 0, 7, 7, Color{1, 1, 1, 0});  // fully transparent: nothing to draw

    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].tint, kRed);
    EXPECT_EQ(quads[1].tint, kGreen);
    EXPECT_EQ(quads[2].tint, kBlue);
    expectQuad(quads[1], 10, 10, 20, 20);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].texture, nullptr);
        // Order numbers run on without gaps, so a skipped image must not use one up.
        EXPECT_EQ(quads[i].order, static_cast<int>(i));
    }

    back.gameObject().setActive(false);  // takes its child with it
    quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tint, kBlue);
}

TEST_F(UiDraw, CanvasesDrawInSortOrderAndAnInactiveCanvasDrawsNothing) {
    image(0, 0, 10, 10, kRed);
    GameObject& overlay = createUiObject(world, "Overlay");
    auto& canvas = overlay.addComponent<Canvas>();
    image(0, 0, 10, 10, kGreen, &overlay);
    // The overlay was made after the root canvas, so creation order would put green last. The
    // negative sort order has to override that.
    canvas.sortOrder = -1;
    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].tint, kGreen);
    EXPECT_LT(quads[0].order, quads[1].order);

    // The overlay is not a child of root, so switching root off takes away the red image alone.
    root->setActive(false);
    quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tint, kGreen);
}

TEST_F(UiDraw, SpritesPressedAndDisabledLooks) {
    Image& img = image(0, 0, 96, 80, kWhite);
    // The image keeps a pointer to the sprite, so the sprite has to outlive the draws that use it.
    img.sprite = &panel;
    auto& button = img.gameObject().addComponent<Button>();
    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, &atlas);
    EXPECT_EQ(quads[0].source, panel.rect);
    expectQuad(quads[0], 0, 0, 96, 80);

    // There is no matching up yet, so the button stays held through the next draws.
    down(1, 10, 10);
    quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tint, button.pressedTint);
    // A pressed sprite takes the place of the pressed tint: the picture changes and the colour
    // goes back to the image's own white.
    button.pressedSprite = &pressed;
    quads = draw();
    EXPECT_EQ(quads[0].source, pressed.rect);
    EXPECT_EQ(quads[0].tint, kWhite);
    up(1, 10, 10);
    EXPECT_EQ(draw()[0].source, panel.rect);

    button.interactable = false;
    EXPECT_EQ(draw()[0].tint, button.disabledTint);

    // A sprite whose picture is missing draws nothing rather than a wrong rectangle.
    Sprite broken = spriteOf(nullptr, {0, 0, 8, 8});
    // The rectangle is a valid 8 x 8, so it is the null texture alone that suppresses the quad.
    img.sprite = &broken;
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiDraw, TogglesShowTheirStatesPicture) {
    Sprite on = spriteOf(&atlas, {0, 0, 32, 32}), off = spriteOf(&atlas, {32, 0, 32, 32});
    Image& img = image(0, 0, 64, 64, kWhite);
    auto& t = img.gameObject().addComponent<Toggle>();
    // The image itself gets no sprite here, so the picture can come only from the toggle. It
    // starts off, which is why the off sprite is expected first.
    t.onSprite = &on;
    t.offSprite = &off;
    EXPECT_EQ(draw()[0].source, off.rect);
    t.setIsOn(true);
    EXPECT_EQ(draw()[0].source, on.rect);
}

TEST_F(UiDraw, SlicedImagesKeepTheirBordersAndStretchTheMiddle) {
    Image& img = image(100, 200, 300, 120, kWhite);
    img.sprite = &panel;  // 48 x 40 pixels at (8, 4) of the atlas
    img.type = ImageType::Sliced;
    img.border = {16, 8, 12, 10};  // left, bottom, right, top
    // Borders are given in texture pixels and doubled on the canvas: 16 and 12 become 32 and 24
    // across, 8 and 10 become 16 and 20 up. Hence the inner column edges 100 + 32 = 132 and 400 -
    // 24 = 376.
    img.borderScale = 2;

    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 9u);
    // Canvas columns 100 | 132 | 376 | 400 and rows 200 | 216 | 300 | 320 (bottom to top).
    const float xs[] = {100, 132, 376, 400}, ys[] = {200, 216, 300, 320};
    // Texture columns 8 | 24 | 44 | 56; texture rows run down: top band 4..14, bottom 36..44.
    const int sx[] = {8, 24, 44, 56}, syTop[] = {36, 14, 4}, syBottom[] = {44, 36, 14};
    // Quads come row by row from the bottom of the canvas. Row 0 therefore takes the texture band
    // that starts at 36, because texture rows count downwards while canvas y counts upwards.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const DrawQuad& q = quads[row * 3 + col];
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            expectQuad(q, xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            EXPECT_EQ(q.source, (RectInt{sx[col], syTop[row], sx[col + 1] - sx[col],
                                         syBottom[row] - syTop[row]}));
        }
    }

    // Too narrow for both side borders: they shrink alike and the middle column vanishes.
    img.gameObject().getComponent<RectTransform>()->setSize(28, 120);
    // The side borders need 32 + 24 = 56 but only 28 is there, so both are halved to 16 and 12.
    // Dropping the empty middle column leaves 3 x 2 quads, and quads[1] is now the right-hand
    // column at 100 + 16.
    quads = draw();
    ASSERT_EQ(quads.size(), 6u);
    expectQuad(quads[0], 100, 200, 16, 16);
    expectQuad(quads[1], 116, 200, 12, 16);
}

TEST_F(UiDraw, FilledImagesShowTheLeftPartOfTheirPicture) {
    Image& img = image(0, 0, 845, 30, kWhite);
    img.type = ImageType::Filled;
    img.fillAmount = 0.5f;
    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    expectQuad(quads[0], 0, 0, 422.5f, 30);

    img.sprite = &panel;
    // Picture and quad are cut by the same fraction, so the picture is not squashed: 48 x 0.25 =
    // 12 source pixels across 845 x 0.25 = 211.25 units.
    img.fillAmount = 0.25f;
    quads = draw();
    EXPECT_EQ(quads[0].source, (RectInt{8, 4, 12, 40}));
    expectQuad(quads[0], 0, 0, 211.25f, 30);

    img.fillAmount = 0.01f;  // a sliver still samples one pixel of the picture
    EXPECT_EQ(draw()[0].source.w, 1);

    // NaN needs its own case because ordered comparisons with it are false, so a plain "amount <=
    // 0" test would let it through.
    for (float empty : {0.0f, -1.0f, std::nanf("")}) {
        img.fillAmount = empty;
        EXPECT_TRUE(draw().empty()) << empty;
    }
    // Amounts above 1 count as full, so the quad does not grow past the widget's 845 units.
    img.fillAmount = 7;
    expectQuad(draw()[0], 0, 0, 845, 30);
}

TEST_F(UiDraw, AWidthOfZeroDrawsNothing) {
    Image& img = image(0, 0, 240, 24, kWhite);
    img.gameObject().getComponent<RectTransform>()->setSize(0, 24);
    EXPECT_TRUE(draw().empty());
}

}  // namespace
