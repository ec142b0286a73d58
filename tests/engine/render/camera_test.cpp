// The camera's view, the letterbox that fits the canvas into the window, and the world quads
// that sprites, tilemaps and backgrounds emit for a camera.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/assets.h"
#include "engine/assets/assets_fixtures.h"
#include "engine/assets/level_loader.h"
#include "engine/core/tilemap.h"
#include "engine/core/world.h"
#include "engine/render/letterbox.h"
#include "engine/render/map_background.h"
#include "engine/render/render_set.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"

using namespace engine;

namespace {

// Compares each coordinate apart, so a failure names the one that is off. The default tolerance of
// 0.001 absorbs float rounding in coordinates of hundreds or thousands of pixels.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(CameraMapping, ViewFollowsPositionSizeAndViewportAspect) {
    World world;
    GameObject& object = world.createObject("Main Camera");
    object.setPosition({3, -2, -10});
    Camera& cam = object.addComponent<Camera>();
    cam.orthographicSize = 5;
    cam.viewport = {0, 0, 1920, 1080};

    // orthographicSize is half the view's height: 2 * 5 = 10 units fill the viewport's 1080, which
    // gives 108 canvas units to a world unit.
    EXPECT_FLOAT_EQ(cam.unitsToCanvas(), 108);
    const RectF view = cam.viewRect();
    EXPECT_NEAR(view.h, 10, 1e-4);
    EXPECT_NEAR(view.w, 10 * 1920.0f / 1080, 1e-4);
    expectNear({view.x + view.w / 2, view.y + view.h / 2}, {3, -2});
    expectNear(cam.worldToCanvas({3, -2}), {960, 540});
    // One unit right of the camera and five up: (1068, 1080), exactly the viewport's top edge.
    expectNear(cam.worldToCanvas({4, 3}), {960 + 108, 540 + 5 * 108});  // y up on both sides

    // A viewport on the left part of the canvas: its centre shows the camera's position.
    cam.viewport = {100, 0, 1200, 1080};
    expectNear(cam.worldToCanvas({3, -2}), {700, 540});
    // The viewport's height alone sets the scale, so it stays at 108 and the narrower viewport
    // shows fewer units, about 11.1 across.
    EXPECT_NEAR(cam.viewRect().w, 1200.0f / 108, 1e-4);
    // The point (-7.5, 11) lies outside the view, so neither mapping may clamp to it.
    for (Vec2 p : {Vec2{0, 0}, Vec2{-7.5f, 11}, Vec2{3, -2}})
        expectNear(cam.canvasToWorld(cam.worldToCanvas(p)), p);

    EXPECT_EQ(Camera::main(world), &cam);
    Camera& second = world.createObject("Second").addComponent<Camera>();
    // The lower depth wins, although this camera was created later. Once its object is inactive it
    // no longer counts and the first camera takes over again.
    second.depth = -1;
    EXPECT_EQ(Camera::main(world), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), &cam);
}

TEST(LetterboxMapping, FitsTheCanvasCentredWithBars) {
    struct Case {
        const char* what;
        Vec2 output;
        float scale;
        Vec2 offset;
    };
    // The smaller of the two size ratios is the scale. For 960 x 960 that is min(0.5, 0.89) = 0.5,
    // so the picture is 960 x 540 and the 420 pixels left over split into bars of 210. On the
    // phone 1920 units become 2080 pixels, and half of the remaining 452 is 226.
    const Case cases[] = {
        {"same size", {1920, 1080}, 1, {0, 0}},
        {"HiDPI double", {3840, 2160}, 2, {0, 0}},
        {"wider: bars left and right", {2400, 1080}, 1, {240, 0}},
        {"taller: bars top and bottom", {960, 960}, 0.5f, {0, 210}},
        {"phone 19.5:9",
         {2532, 1170},
         1170.0f / 1080,
         {std::floor((2532 - 1920 * (1170.0f / 1080)) / 2), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Letterbox box = Letterbox::fit({1920, 1080}, c.output);
        EXPECT_NEAR(box.scale, c.scale, 1e-5);
        expectNear(box.offset, c.offset);
        // The canvas's top-left is the offset, its bottom-right mirrors it.
        expectNear(box.toOutput({0, 1080}), c.offset);
        // Canvas y runs up and output y runs down, so canvas y 0 is the picture's bottom edge: 210
        // + 540 = 750 in the 960 x 960 case.
        expectNear(box.toOutput({1920, 0}),
                   {c.offset.x + 1920 * c.scale, c.offset.y + 1080 * c.scale});
        for (Vec2 p : {Vec2{0, 0}, Vec2{960, 540}, Vec2{1919, 3}})
            expectNear(box.toCanvas(box.toOutput(p)), p);
        const RectF area = box.canvasArea();
        EXPECT_NEAR(area.w, 1920 * c.scale, 1e-2);
        EXPECT_NEAR(area.h, 1080 * c.scale, 1e-2);
    }
    // An output without size gives scale 0, which has no inverse, so toCanvas must answer the
    // origin instead of dividing by it.
    EXPECT_EQ(Letterbox::fit({1920, 1080}, {0, 0}).scale, 0);
    expectNear(Letterbox::fit({1920, 1080}, {0, 0}).toCanvas({5, 5}), {0, 0});
}

// A world with one camera and one sprite that the added renderers share by pointer: changing the
// fixture's sprite, its pivot for instance, changes what they all draw.
class WorldQuadsTest : public ::testing::Test {
  protected:
    WorldQuadsTest() {
        world.log().setPrintNothing();
        GameObject& camObject = world.createObject("Main Camera");
        camera = &camObject.addComponent<Camera>();
        camera->orthographicSize = 2;  // view: 4 units tall, 7.1 wide, centred on the origin
        texture.width = 64;
        texture.height = 32;
        sprite.texture = &texture;
        sprite.rect = {0, 0, 64, 32};
    }
    // Gathers into a fresh list on each call, without running a frame, so a test sees a change to
    // the scene at once. The sprite test sets no Assets service, so collecting has to work without
    // one.
    std::vector<DrawQuad> collect() {
        DrawList list;
        RenderSet::of(world).collect(*camera, world.service<Assets>(), list);
        return list.quads();
    }
    SpriteRenderer& addSprite(const std::string& name, Vec2 at, int order = 0) {
        GameObject& o = world.createObject(name);
        o.setPosition({at.x, at.y, 0});
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = &sprite;
        r.sortingOrder = order;
        return r;
    }

    World world;
    Camera* camera = nullptr;
    Texture texture;
    Sprite sprite;
};

TEST_F(WorldQuadsTest, SpritesAreSizedPlacedByPivotRotatedAndCulled) {
    SpriteRenderer& car = addSprite("car", {1, 0.5f});
    car.color = {1, 0, 0, 0.5f};
    car.gameObject().setRotation(90);
    auto quads = collect();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].space, DrawSpace::World);
    EXPECT_EQ(quads[0].texture, &texture);
    // The size is that of the unturned sprite. The angle travels separately, so the quarter turn
    // does not swap width and height.
    EXPECT_EQ(quads[0].size, (Vec2{2, 1}));  // 64 x 32 pixels at 32 a unit
    expectNear(quads[0].centre, {1, 0.5f});
    EXPECT_EQ(quads[0].rotation, 90);
    EXPECT_EQ(quads[0].tint, (Color{1, 0, 0, 0.5f}));

    // A pivot at the left edge, turned 90 degrees: the body extends up from the position.
    sprite.pivot = {0, 0.5f};
    // From this pivot the centre is one unit to the right; turned 90 degrees that offset becomes
    // (0, 1), and (1, 0.5) + (0, 1) = (1, 1.5).
    expectNear(collect()[0].centre, {1, 1.5f});
    sprite.pivot = {0.5f, 0.5f};

    // Each way of hiding is paired with its undo, so every case starts from a drawn sprite and
    // tests one cause alone.
    struct Hidden {
        const char* what;
        std::function<void()> hide, show;
    };
    const Hidden hidden[] = {
        {"invisible", [&] { car.visible = false; }, [&] { car.visible = true; }},
        {"disabled", [&] { car.enabled = false; }, [&] { car.enabled = true; }},
        {"inactive object", [&] { car.gameObject().setActive(false); },
         [&] { car.gameObject().setActive(true); }},
        {"no sprite", [&] { car.sprite = nullptr; }, [&] { car.sprite = &sprite; }},
        {"out of view",
         [&] {
             // Half the sprite's diagonal is about 1.12, so at x = 6 it stays clear of the view's
             // right edge at 3.56 whatever its rotation.
             car.gameObject().setPosition({6, 0, 0});
         },
         [&] {
             car.gameObject().setPosition({1, 0.5f, 0});
         }},
    };
    for (const Hidden& h : hidden) {
        SCOPED_TRACE(h.what);
        h.hide();
        EXPECT_TRUE(collect().empty());
        h.show();
        EXPECT_EQ(collect().size(), 1u);
    }
    // Partly in view is drawn: 4.1 is beyond the view's edge (3.56) but the sprite reaches in.
    car.gameObject().setPosition({4.1f, 0, 0});
    EXPECT_EQ(collect().size(), 1u);

    // No frame runs before the next collect, so a destroyed object must drop out immediately. The
    // reference to the sprite must not be used after this.
    world.destroy(&car.gameObject());
    EXPECT_TRUE(collect().empty());
}

TEST_F(WorldQuadsTest, QuadsSortByOrderWithTilemapsUnderSpritesAndBackgroundUnderAll) {
    // The tilemap names its picture by path and needs this service to find it; the sprites point
    // straight at the fixture's texture.
    world.setService<Assets>(std::make_shared<Assets>(fixtures::frontendAssets(), &world.log()));
    // Added out of order on purpose: 5, -5, 0 can only come out ascending if the list is sorted.
    addSprite("front", {0, 0}, 5);
    addSprite("back", {0.5f, 0}, -5);
    addSprite("middle", {1, 0}, 0);

    GameObject& mapObject = world.createObject("map");
    auto& map = mapObject.addComponent<Tilemap>();
    // Tile indices count from the area's corner, so index 50 is world cell 0.
    map.setSize({{-50, -50, 0}, {100, 100, 1}}, 4);
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) map.setTile(i, j, (i + j) % 4);
    map.sheet = {"Tiles/tiny", 4, 4, 2};
    mapObject.addComponent<TilemapRenderer>();
    auto& bg = mapObject.addComponent<MapBackground>();
    bg.area = {-50, -50, 100, 100};
    bg.color = {0.1f, 0.2f, 0.3f, 1};

    auto quads = collect();
    // The view is 4 tall and 7.11 wide about the origin: cells -4..3 across, -2..1 up (edges
    // touching count), 8 x 4 of them.
    std::size_t tiles = 0;
    // The background has no texture and the sprites' texture has no path set, so only tiles match.
    for (const DrawQuad& q : quads) tiles += q.texture && q.texture->path == "Tiles/tiny";
    EXPECT_EQ(tiles, 8u * 4u);
    // The other four are the background and three sprites. This has to stop the test on failure,
    // because the indices below reach tiles + 3.
    ASSERT_EQ(quads.size(), tiles + 4);
    EXPECT_EQ(quads.front().texture, nullptr) << "the background first";
    EXPECT_EQ(quads.front().tint, bg.color);
    EXPECT_NEAR(quads.front().size.y, 4, 1e-4) << "only the part in view";
    for (std::size_t i = 1; i <= tiles; ++i)
        EXPECT_EQ(quads[i].order, TilemapRenderer::kDefaultSortingOrder);
    EXPECT_EQ(quads[tiles + 1].order, -5);
    EXPECT_EQ(quads[tiles + 2].order, 0);
    EXPECT_EQ(quads[tiles + 3].order, 5);

    // A tile's picture is its cell of the sheet: id k is column k % 2, row k / 2.
    for (std::size_t i = 1; i <= tiles; ++i) {
        const DrawQuad& q = quads[i];
        // Turns a centre back into a tile index. floor is needed because a cast would round -0.5
        // to 0, not -1. A centre of (0.5, 1.5) gives indices 50 and 51, id 101 % 4 = 1, and so the
        // source cell at (4, 0).
        const int ci = static_cast<int>(std::floor(q.centre.x)) + 50;
        const int cj = static_cast<int>(std::floor(q.centre.y)) + 50;
        const int id = (ci + cj) % 4;
        ASSERT_EQ(q.source, (RectInt{(id % 2) * 4, (id / 2) * 4, 4, 4})) << ci << "," << cj;
        EXPECT_EQ(q.size, (Vec2{1, 1}));
    }

    // A second layer stacks by its drawOrder.
    map.drawOrder = 3;
    // Index 0 is the background, so index 1 is the first tile: even raised by 3, the layer stays
    // beneath the sprites.
    EXPECT_EQ(collect()[1].order, TilemapRenderer::kDefaultSortingOrder + 3);
    // Without the sheet's picture nothing of the map is drawn, and nothing breaks.
    map.sheet.imagePath = "Tiles/none";
    world.log().startCapture();
    // The background sits on the same object but needs no picture, so it remains along with the
    // three sprites.
    EXPECT_EQ(collect().size(), 4u);
    // One message for the whole layer, not one for each of its 32 visible tiles.
    EXPECT_EQ(world.log().captured().size(), 1u);
}

TEST(HexColour, ReadsTiledColoursAndRejectsOthers) {
    struct Case {
        const char* text;
        std::optional<Color> colour;
    };
    // With eight digits the alpha comes first: 80 is 128, so the alpha is 128 / 255, about 0.5.
    // The rejected texts are empty, lack the #, have too few digits or contain a letter that is
    // not hexadecimal.
    const Case cases[] = {
        {"#ff0000", Color{1, 0, 0, 1}}, {"#80FF0000", Color{1, 0, 0, 128 / 255.0f}},
        {"#000000", Color{0, 0, 0, 1}}, {"", std::nullopt},
        {"ff0000", std::nullopt},       {"#ff00", std::nullopt},
        {"#gg0000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals keeps black apart from a rejected text. The floats must match
        // exactly, which is why the expected alpha is written as a division and not as a rounded
        // decimal.
        EXPECT_EQ(parseHexColor(c.text), c.colour);
    }
}

}  // namespace
