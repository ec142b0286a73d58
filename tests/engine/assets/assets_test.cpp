// The asset cache: pictures, sprites and fonts by resource path, and its errors.
#include "engine/assets/assets.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets_fixtures.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Compares a pixel as one value, so a failed check covers all four channels at once.
struct Rgba {
    Uint8 r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Needs a surface of four bytes a pixel and a position inside it; neither is checked. Rows are
// stepped by pitch, which is in bytes and may be more than width * 4: pixel (2, 1) starts at pitch
// + 8.
Rgba pixelAt(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};  // RGBA32 is byte order R, G, B, A
}

class AssetsTest : public ::testing::Test {
  protected:
    // Printing is off and capture is on from the start, so tests can count what the cache logs
    // without filling the test output.
    AssetsTest() : assets(fixtures::frontendAssets(), &log) {
        log.setPrintNothing();
        log.startCapture();
    }
    // Must stay declared before assets, which is given its address: members are built in this
    // order and destroyed in reverse, so the log outlives the cache.
    Log log;
    Assets assets;
};

TEST_F(AssetsTest, PngLoadsAsRgbaPixelsAndIsCached) {
    const Texture* t = assets.texture("Sprites/Dot");
    ASSERT_NE(t, nullptr) << assets.lastError();
    EXPECT_EQ(t->path, "Sprites/Dot");
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    ASSERT_NE(t->surface, nullptr);
    EXPECT_EQ(t->surface->format->format, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(pixelAt(t->surface, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(t->surface, 2, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(t->surface, 1, 1), (Rgba{255, 255, 0, 255}));
    // Only alpha is checked, as the colour of a fully transparent pixel doesn't show.
    EXPECT_EQ(pixelAt(t->surface, 3, 1).a, 0);
    // The same pointer, not just an equal picture: a second request is answered from the cache.
    EXPECT_EQ(assets.texture("Sprites/Dot"), t);

    const Sprite* s = assets.sprite("Sprites/Dot");
    ASSERT_NE(s, nullptr);
    // The sprite refers to the texture already cached and covers all of it, with its pivot in the
    // middle.
    EXPECT_EQ(s->texture, t);
    EXPECT_EQ(s->rect, (RectInt{0, 0, 4, 2}));
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->pixelsPerUnit, 32);
    EXPECT_EQ(s->name, "Sprites/Dot");
    EXPECT_EQ(assets.sprite("Sprites/Dot"), s);
    EXPECT_TRUE(log.captured().empty());
    EXPECT_EQ(assets.failureCount(), 0u);
}

TEST_F(AssetsTest, BadFilesGiveNullAndOneErrorNamingTheFile) {
    struct Case {
        const char* what;
        std::string path;
        std::string mustMention;
    };
    const Case cases[] = {
        {"missing picture", "Sprites/Nowhere", "Sprites/Nowhere.png"},
        {"text file named .png", "Sprites/Broken", "Sprites/Broken.png"},
        {"missing font", "Fonts/nowhere", "Fonts/nowhere.fnt"},
        {"font whose page is missing", "Fonts/nopage", "absent.png"},
        {"font with a glyph beyond its page", "Fonts/overhang", "outside its page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the messages of the case before, so the count below belongs to this path alone.
        log.clearCaptured();
        // rfind with position 0 is a "starts with" test; it decides whether the path is requested
        // as a font or as a sprite.
        const bool isFont = c.path.rfind("Fonts/", 0) == 0;
        // The repeats check that a known failure still returns null and leaves its reason in
        // lastError, while the log must not grow with each request.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (isFont)
                EXPECT_EQ(assets.font(c.path), nullptr);
            else
                EXPECT_EQ(assets.sprite(c.path), nullptr);
            EXPECT_NE(assets.lastError().find(c.mustMention), std::string::npos)
                << assets.lastError();
        }
        // Logged once however often it is asked for (a missing page logs the page and the font).
        ASSERT_FALSE(log.captured().empty());
        EXPECT_LE(log.captured().size(), 2u);
        // back() needs a captured message, which is why the emptiness check above is an ASSERT
        // that stops the test.
        EXPECT_NE(log.captured().back().find(c.mustMention), std::string::npos);
    }
    // Still the error of the last case in the table. This has to come before the good loads below,
    // so that it reads a failure's message.
    EXPECT_NE(assets.lastError().find(fixtures::frontendAssets()), std::string::npos)
        << "errors give the full file name";
    // The good files still load after the failures.
    EXPECT_NE(assets.sprite("Sprites/Dot"), nullptr);
    EXPECT_NE(assets.font("Fonts/tiny"), nullptr);
}

TEST_F(AssetsTest, FontReadsMetricsPageAndMeasuresText) {
    const Font* f = assets.font("Fonts/tiny");
    ASSERT_NE(f, nullptr) << assets.lastError();
    EXPECT_EQ(f->path, "Fonts/tiny");
    EXPECT_EQ(f->lineHeight, 8);
    EXPECT_EQ(f->base, 6);
    EXPECT_EQ(f->size, 6);
    ASSERT_NE(f->texture, nullptr);
    // Asking for the page by its resource path gives the font's own texture, so a page is held
    // once however it is reached.
    EXPECT_EQ(f->texture, assets.texture("Fonts/tiny"));  // the page is an ordinary picture
    EXPECT_EQ(f->texture->width, 16);

    const Glyph* b = f->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, (RectInt{4, 0, 4, 6}));
    EXPECT_EQ(b->yOffset, 1);
    EXPECT_EQ(b->xAdvance, 5);
    // Equal pointers: a character without a glyph gets the very glyph of '?', so its advance
    // applies too, as the width of "Z" shows below.
    EXPECT_EQ(f->glyph('Z'), f->glyph('?')) << "unknown characters show as '?'";
    EXPECT_EQ(f->kerning('A', 'B'), -1);
    // Kerning belongs to an ordered pair; the reverse order has its own entry or none.
    EXPECT_EQ(f->kerning('B', 'A'), 0);

    EXPECT_EQ(f->measure(""), (Vec2{0, 0}));
    EXPECT_EQ(f->measure("A"), (Vec2{5, 8}));
    EXPECT_EQ(f->measure("AB"), (Vec2{9, 8}));    // 5 + 5, kerned by -1
    EXPECT_EQ(f->measure("A B"), (Vec2{13, 8}));  // no kerning across the space
    // The width is that of the widest line and the height is 8 for each line. "AB A" is 5 + 5 - 1
    // + 3 + 5 = 17, wider than the 5 of "B", and two lines make 16.
    EXPECT_EQ(f->measure("B\nAB A"), (Vec2{17, 16}));
    EXPECT_EQ(f->measure("Z"), (Vec2{4, 8}));  // measured as '?'
}

TEST(BmFontParse, RejectsMalformedFilesWithTheLineAtFault) {
    const std::string good =
        "common lineHeight=8 base=6 pages=1\npage id=0 file=\"p.png\"\n"
        "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5\n";
    struct Case {
        const char* what;
        std::string text;
        std::string mustMention;
    };
    // Most cases spoil one thing in an otherwise sound font. "two pages" has a single page line
    // and must fail on the declared count. In the last case the glyph runs from x = 2 to 2 + 4 =
    // 6, past the scaleW of 4; the good text gives no scaleW and so has no such limit.
    const Case cases[] = {
        {"no common line",
         "page id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
         "xadvance=1\n",
         "no 'common'"},
        {"no page",
         "common lineHeight=8 base=6\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
         "xadvance=1\n",
         "no 'page'"},
        {"no characters", "common lineHeight=8 base=6\npage id=0 file=\"p.png\"\n",
         "no characters"},
        {"two pages", "common lineHeight=8 base=6 pages=2\npage id=0 file=\"p.png\"\n",
         "single-page"},
        {"number with junk",
         good + "char id=66 x=0 y=0 width=4x height=6 xoffset=0 yoffset=0 xadvance=5\n",
         ":4: bad value '4x'"},
        {"missing field", good + "char id=66 x=0 y=0 height=6 xoffset=0 yoffset=0 xadvance=5\n",
         ":4: missing 'width'"},
        {"negative size",
         good + "char id=66 x=0 y=0 width=-4 height=6 xoffset=0 yoffset=0 xadvance=5\n",
         "bad value '-4'"},
        {"unclosed quote", "common lineHeight=8 base=6\npage id=0 file=\"p.png\n", ":2: malformed"},
        {"zero line height", "common lineHeight=0 base=6\n", "bad value '0'"},
        {"glyph beyond scaleW",
         "common lineHeight=8 base=6 scaleW=4 scaleH=8\npage id=0 file=\"p.png\"\nchar id=65 x=2 "
         "y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5\n",
         "outside the page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Font font;
        const FontParseResult r = parseBmFont(c.text, "test.fnt", font);
        EXPECT_FALSE(r.ok);
        // The message must begin with the name passed in, as the parser sees only text and has no
        // file of its own to name.
        EXPECT_EQ(r.error.rfind("test.fnt", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
    }
    Font font;
    // Blank lines, a lone carriage return and an unknown tag are skipped rather than refused, and
    // they add no glyph.
    const FontParseResult ok = parseBmFont(good + "\r\nunknownTag a=1\n\n", "test.fnt", font);
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(font.pageFile, "p.png");
    EXPECT_EQ(font.glyphs.size(), 1u);
}

TEST_F(AssetsTest, ResourcePathsMapToFilesAndBack) {
    const std::string root = fixtures::frontendAssets();
    EXPECT_EQ(assets.root(), root);
    EXPECT_EQ(assets.fileFor("Sprites/Car", ".png"), root + "/Sprites/Car.png");
    // The ".." is worked out before the root is cut off, so one file gets one resource path
    // however it is spelled; the extension goes too.
    EXPECT_EQ(assets.resourcePathOf(root + "/Levels/../Tiles/maze-p.png"), "Tiles/maze-p");
    EXPECT_EQ(assets.resourcePathOf(root + "/Fonts/tiny.png"), "Fonts/tiny");
    // This path begins with the root's text but climbs out of it, so comparing prefixes without
    // resolving ".." would wrongly accept it.
    EXPECT_EQ(assets.resourcePathOf(root + "/../elsewhere.png"), std::nullopt);
    EXPECT_EQ(assets.resourcePathOf("/tmp/elsewhere.png"), std::nullopt);
    // A trailing slash is dropped, which keeps paths joined to the root free of a double one. This
    // cache is made without a log.
    Assets trailing(root + "/", nullptr);
    EXPECT_EQ(trailing.root(), root);
}

}  // namespace
