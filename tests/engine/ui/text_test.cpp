// Text: laying out and measuring a bitmap font, and the glyph quads a text widget draws.
// The fixture font tests/fixtures/ui/tiny.fnt has a line height of 8 and five glyphs:
// ' ' (advance 3), '?' (4 x 7), 'A' (5 x 7, advance 6), 'B' (4 x 7, x offset 1), 'j' (x offset -1),
// and a kerning of -1 between 'A' and 'B'.
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/text_layout.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

std::string fixturesRoot() {
    std::string assets = FLAGRUNNER_SOURCE_ASSETS;
    return assets.substr(0, assets.find_last_of('/')) + "/tests/fixtures";
}

class UiText : public uitest::UiFixture {
  protected:
    UiText() : assets(fixturesRoot(), &world.log()) {
        world.log().setPrintNothing();
        font = assets.font("ui/tiny");
    }

    Text& text(const std::string& s, float x, float y, float w, float h, float fontSize = 24) {
        auto& t = place("text", x, y, w, h).addComponent<Text>();
        t.text = s;
        t.font = font;
        t.fontSize = fontSize;
        return t;
    }
    std::vector<DrawQuad> draw() {
        DrawList list;
        ui.collect(list);
        return list.quads();
    }

    Assets assets;
    const Font* font = nullptr;
};

void expectQuad(const DrawQuad& q, float x, float y, float w, float h) {
    EXPECT_NEAR(q.centre.x - q.size.x / 2, x, 1e-3f);
    EXPECT_NEAR(q.centre.y - q.size.y / 2, y, 1e-3f);
    EXPECT_NEAR(q.size.x, w, 1e-3f);
    EXPECT_NEAR(q.size.y, h, 1e-3f);
}

TEST_F(UiText, LayoutPlacesGlyphsByOffsetAdvanceAndKerning) {
    ASSERT_NE(font, nullptr) << assets.lastError();
    TextBlock block = layoutText(*font, "AB j");
    ASSERT_EQ(block.glyphs.size(), 3u);  // the space has no pixels
    EXPECT_EQ(block.glyphs[0].topLeft, (Vec2{0, 1}));
    EXPECT_EQ(block.glyphs[1].topLeft, (Vec2{6, 1}));   // pen 6, kerning -1, x offset 1
    EXPECT_EQ(block.glyphs[2].topLeft, (Vec2{13, 2}));  // pen 6 - 1 + 6 + 3, x offset -1
    EXPECT_EQ(block.glyphs[2].glyph, font->glyph('j'));
    EXPECT_EQ(block.width, 16);  // to the last inked pixel
    EXPECT_EQ(block.height, 8);

    // Characters the font lacks show as '?'; a blank line and an empty string measure as such.
    block = layoutText(*font, "Z\n\nA");
    ASSERT_EQ(block.glyphs.size(), 2u);
    EXPECT_EQ(block.glyphs[0].glyph, font->glyph('?'));
    EXPECT_EQ(block.glyphs[1].topLeft, (Vec2{0, 17}));
    EXPECT_EQ(block.lineWidths, (std::vector<float>{4, 0, 5}));
    EXPECT_EQ(block.height, 24);
    block = layoutText(*font, "");
    EXPECT_EQ(block.height, 0);
    EXPECT_EQ(block.width, 0);
}

TEST_F(UiText, LinesAlignWithinTheWidestOnWholePixels) {
    ASSERT_NE(font, nullptr);
    const struct {
        TextAlign align;
        float secondLineX;
    } cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, 2}, {TextAlign::Right, 5}};
    for (const auto& c : cases) {
        TextBlock block = layoutText(*font, "AB\nA", c.align);  // widths 10 and 5
        ASSERT_EQ(block.glyphs.size(), 3u);
        EXPECT_EQ(block.glyphs[0].topLeft.x, 0);
        EXPECT_EQ(block.glyphs[2].topLeft.x, c.secondLineX);
    }
}

TEST_F(UiText, FontSizeScalesByWholeFactorsWhenPixelPerfect) {
    ASSERT_NE(font, nullptr);
    Text& t = text("A", 0, 0, 100, 100);
    const struct {
        float size;
        bool perfect;
        float scale;
    } cases[] = {{24, true, 3},   {20, true, 3}, {19, true, 2}, {20, false, 2.5f},
                 {4, true, 0.5f}, {0, true, 0},  {-8, true, 0}};
    for (const auto& c : cases) {
        t.fontSize = c.size;
        t.pixelPerfect = c.perfect;
        EXPECT_EQ(t.pixelScale(), c.scale) << c.size;
    }
    t.fontSize = 24;
    t.text = "AB\nA";
    EXPECT_EQ(t.preferredSize(), (Vec2{30, 48}));
    t.font = nullptr;
    EXPECT_EQ(t.preferredSize(), (Vec2{0, 0}));
}

TEST_F(UiText, GlyphQuadsFollowAlignmentScaleAndColour) {
    ASSERT_NE(font, nullptr);
    Text& t = text("AB", 100, 200, 300, 60);
    t.color = {1, 0.92156863f, 0.015686275f, 1};
    t.verticalAlignment = VerticalAlign::Top;
    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    // Scale 3: 'A' 15 x 21 from the top-left (100, 260), one font pixel down.
    expectQuad(quads[0], 100, 236, 15, 21);
    expectQuad(quads[1], 118, 236, 12, 21);
    EXPECT_EQ(quads[0].texture, font->texture);
    EXPECT_EQ(quads[0].source, font->glyph('A')->rect);
    EXPECT_EQ(quads[1].source, font->glyph('B')->rect);
    EXPECT_EQ(quads[0].tint, t.color);
    EXPECT_EQ(quads[0].space, DrawSpace::Canvas);

    // Centred in both directions: the block is 30 x 24 in a 300 x 60 rectangle.
    t.alignment = TextAlign::Center;
    t.verticalAlignment = VerticalAlign::Middle;
    expectQuad(draw()[0], 235, 200 + 42 - 3 - 21, 15, 21);
    t.alignment = TextAlign::Right;
    t.verticalAlignment = VerticalAlign::Bottom;
    expectQuad(draw()[1], 400 - 12, 200, 12, 21);

    // The widget's scale enlarges the glyphs; a half-unit start is rounded to a whole unit.
    t.alignment = TextAlign::Left;
    t.verticalAlignment = VerticalAlign::Top;
    auto* rt = t.gameObject().getComponent<RectTransform>();
    rt->localScale = {2, 2};
    rt->anchoredPosition = {100.4f, 200};
    expectQuad(draw()[0], 100, 200 + 120 - 6 - 42, 30, 42);
}

TEST_F(UiText, ShadowAndOutlineDrawBehindTheGlyphs) {
    ASSERT_NE(font, nullptr);
    Text& t = text("A", 0, 0, 100, 24);
    t.verticalAlignment = VerticalAlign::Top;
    t.color = {1, 1, 1, 0.5f};
    t.effect = TextEffect::Shadow;
    std::vector<DrawQuad> quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    expectQuad(quads[0], 3, 0 - 3, 15, 21);  // one font pixel right and down
    expectQuad(quads[1], 0, 0, 15, 21);
    EXPECT_EQ(quads[0].tint, (Color{0, 0, 0, 0.5f}));
    EXPECT_LT(quads[0].order, quads[1].order);

    t.effect = TextEffect::Outline;
    quads = draw();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads.back().tint, t.color);
    float minX = 1e9f, maxX = -1e9f;
    for (std::size_t i = 0; i + 1 < quads.size(); ++i) {
        minX = std::min(minX, quads[i].centre.x);
        maxX = std::max(maxX, quads[i].centre.x);
    }
    EXPECT_NEAR(maxX - minX, 6, 1e-3f);
}

TEST_F(UiText, NothingToDrawWithoutAFontOrText) {
    Text& t = text("", 0, 0, 100, 24);
    EXPECT_TRUE(draw().empty());
    t.text = "A";
    t.font = nullptr;
    EXPECT_TRUE(draw().empty());
    t.font = font;
    t.text = "   ";
    EXPECT_TRUE(draw().empty());
}

}  // namespace
