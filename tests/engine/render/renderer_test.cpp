// The renderer drawing real pixels with SDL's software renderer: the camera's view of the world,
// the letterbox bars, the interface on top, and screen captures written as PNG files.
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/assets_fixtures.h"
#include "engine/core/tilemap.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/map_background.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255}, kYellow{255, 255, 0}, kGrey{64, 64, 64};

// A 200 x 108 picture: the 1920 x 1080 canvas at a tenth, with 4-pixel bars left and right.
class RendererTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200, kHeight = 108;
    static constexpr int kBar = 4;

    RendererTest() {
        world.log().setPrintNothing();
        world.log().startCapture();
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(target);
        renderer = std::make_unique<Renderer>(sdl, target);
        assets = &world.setService<Assets>(
            std::make_shared<Assets>(fixtures::frontendAssets(), &world.log()));

        GameObject& camObject = world.createObject("Main Camera");
        camera = &camObject.addComponent<Camera>();
        camera->orthographicSize = 2.7f;  // 5.4 units tall: 20 output pixels a unit
        camera->backgroundColor = {0.25f, 0.25f, 0.25f, 1};

        // The 4 x 2 fixture at 4 pixels a unit: one unit wide, each of its pixels 5 x 5 here.
        dot = *assets->sprite("Sprites/Dot");
        dot.pixelsPerUnit = 4;
    }
    ~RendererTest() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
    Rgb at(int x, int y) { return pixel(target, x, y); }
    // The frame's pixels, drawn over a colour no test draws, leaving out what opaque quads cover
    // (as the game does) or drawing every quad.
    std::vector<Uint8> picture(bool leaveOut) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 0, 255));
        renderer->setPrescaling(leaveOut);
        renderer->drawFrame(world);
        SDL_RenderFlush(sdl);
        const auto* bytes = static_cast<const Uint8*>(target->pixels);
        return std::vector<Uint8>(bytes, bytes + target->pitch * target->h);
    }

    World world;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    Assets* assets = nullptr;
    Camera* camera = nullptr;
    Sprite dot;
};

TEST_F(RendererTest, WorldThroughTheCameraWithCrispPixelsAndBars) {
    auto& car = world.createObject("car").addComponent<SpriteRenderer>();
    car.sprite = &dot;
    renderer->drawFrame(world);
    EXPECT_EQ(renderer->worldQuadsDrawn(), 1);

    // Bars are black, the camera's viewport its background colour.
    EXPECT_EQ(at(1, 50), kBlack);
    EXPECT_EQ(at(kWidth - 2, 50), kBlack);
    EXPECT_EQ(at(kBar, 0), kGrey);
    EXPECT_EQ(at(kWidth - kBar - 1, kHeight - 1), kGrey);
    // The sprite is centred at (100, 54): 20 x 10 pixels, top row red, green, blue, white.
    EXPECT_EQ(at(92, 51), kRed);
    EXPECT_EQ(at(94, 51), kRed);  // nearest-neighbour: each texel a hard 5-pixel block
    EXPECT_EQ(at(95, 51), kGreen);
    EXPECT_EQ(at(102, 51), kBlue);
    EXPECT_EQ(at(107, 51), kWhite);
    EXPECT_EQ(at(110, 51), kGrey) << "background right of the sprite";
    EXPECT_EQ(at(92, 57), kYellow);
    EXPECT_EQ(at(107, 57), kGrey) << "the clear texel shows the background";
    EXPECT_EQ(at(100, 48), kGrey) << "above the sprite";

    // Turned a quarter counter-clockwise: the top row becomes the left column, running up.
    car.gameObject().setRotation(90);
    renderer->drawFrame(world);
    EXPECT_EQ(at(97, 61), kRed);
    EXPECT_EQ(at(97, 46), kWhite);
    EXPECT_EQ(at(102, 56), kYellow);
    EXPECT_EQ(at(92, 54), kGrey);

    // Moving the camera moves the view: the sprite one unit left of the centre.
    car.gameObject().setRotation(0);
    camera->gameObject().setPosition({1, 0, -10});
    renderer->drawFrame(world);
    EXPECT_EQ(at(72, 51), kRed);
    EXPECT_EQ(at(92, 51), kGrey);
    EXPECT_EQ(renderer->gpuTextureCount(), 1u);
}

TEST_F(RendererTest, ViewportClipsTheWorldAndTheInterfaceDrawsOnTop) {
    camera->viewport = {0, 0, 960, 1080};  // the left half of the canvas
    auto& car = world.createObject("car").addComponent<SpriteRenderer>();
    car.sprite = &dot;
    car.gameObject().setPosition({2.4f, 0, 0});  // straddles the viewport's right edge

    world.setService<UiSystem>(std::make_shared<UiSystem>());
    GameObject& canvas = createUiObject(world, "Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = createUiObject(world, "Panel", &canvas);
    auto* rect = panel.getComponent<RectTransform>();
    rect->setAnchors({0, 0});
    rect->setPivot({0, 0});
    rect->sizeDelta = {300, 200};
    panel.addComponent<Image>().color = {0, 1, 0, 1};
    world.runFrame(1.0f / 60);  // the canvas joins the interface

    renderer->drawFrame(world);
    EXPECT_EQ(renderer->canvasQuadsDrawn(), 1);
    EXPECT_EQ(at(kBar + 10, 20), kGrey);
    EXPECT_EQ(at(kBar + 96 + 10, 20), kBlack) << "outside the viewport nothing of the world";
    // The sprite centre lands at canvas x = 480 + 2.4 * 200 = 960, the viewport's edge.
    EXPECT_EQ(at(kBar + 93, 51), kGreen) << "left half of the sprite, inside";
    EXPECT_EQ(at(kBar + 97, 51), kBlack) << "right half, clipped";
    // The panel covers the canvas's bottom-left 30 x 20 pixels, over the world.
    EXPECT_EQ(at(kBar + 1, kHeight - 2), kGreen);
    EXPECT_EQ(at(kBar + 29, kHeight - 19), kGreen);
    EXPECT_EQ(at(kBar + 31, kHeight - 2), kGrey);
    EXPECT_EQ(at(1, kHeight - 2), kBlack) << "the interface stays inside the canvas too";
}

// Opaque tiles that paint the whole view hide the camera's background and the fills under them,
// which are then left out; a gap in the tiles shows them again. Drawn over a colour the frame
// never uses, the picture must equal drawing every quad.
TEST_F(RendererTest, WhatOpaqueTilesHideIsLeftOutAndGapsStillShowIt) {
    GameObject& mapObject = world.createObject("map");
    auto& map = mapObject.addComponent<Tilemap>();
    map.setSize({{-6, -4, 0}, {12, 8, 1}}, 4);  // the view is 9.6 x 5.4 units about the origin
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 12; ++i) map.setTile(i, j, (i + j) % 4);
    map.sheet = {"Tiles/tiny", 4, 4, 2};
    mapObject.addComponent<TilemapRenderer>();
    auto& under = mapObject.addComponent<MapBackground>();  // the left half of the view, red
    under.area = {-6, -4, 6, 8};
    under.color = {1, 0, 0, 1};
    auto& car = world.createObject("car").addComponent<SpriteRenderer>();
    car.sprite = &dot;  // drawn over the tiles, with a clear texel

    const Rgb kMagenta{255, 0, 255};
    EXPECT_EQ(picture(true), picture(false));
    EXPECT_EQ(at(1, 50), kBlack);
    for (int x = kBar; x < kWidth - kBar; x += 7)
        for (int y = 0; y < kHeight; y += 7) ASSERT_NE(at(x, y), kMagenta) << x << ", " << y;

    // Cells (1, 3) and (10, 3), y -1..0: x -5..-4 over the red fill, 4..5 over the background.
    map.setTile(1, 3, Tilemap::kNoTile);
    map.setTile(10, 3, Tilemap::kNoTile);
    EXPECT_EQ(picture(true), picture(false));
    EXPECT_EQ(at(100 - 20 * 5 + 10, 54 + 10), kRed) << "the fill shows through the gap";
    EXPECT_EQ(at(100 + 20 * 4 + 10, 54 + 10), kGrey) << "the background shows through the gap";
}

// Beside a camera's viewport only the bars and what no opaque piece of the interface covers are
// cleared: a translucent panel still shows the clear colour through it.
TEST_F(RendererTest, TheClearLeavesOutOnlyWhatOpaqueInterfaceCovers) {
    camera->viewport = {0, 0, 960, 1080};  // the left half of the canvas
    world.setService<UiSystem>(std::make_shared<UiSystem>());
    GameObject& canvas = createUiObject(world, "Canvas");
    canvas.addComponent<Canvas>();
    auto panel = [&](const char* name, Vec2 at, Color color) {
        GameObject& o = createUiObject(world, name, &canvas);
        auto* rect = o.getComponent<RectTransform>();
        rect->setAnchors({0, 0});
        rect->setPivot({0, 0});
        rect->anchoredPosition = at;
        rect->sizeDelta = {400, 1080};
        o.addComponent<Image>().color = color;
    };
    panel("Opaque", {1000, 0}, {0, 1, 0, 1});
    panel("Translucent", {1500, 0}, {0, 0, 1, 0.5f});
    world.runFrame(1.0f / 60);  // the canvas joins the interface

    EXPECT_EQ(picture(true), picture(false));
    EXPECT_EQ(at(1, 50), kBlack);
    EXPECT_EQ(at(kBar + 97, 50), kBlack) << "between the viewport and the opaque panel";
    EXPECT_EQ(at(kBar + 120, 50), kGreen);
    EXPECT_EQ(at(kBar + 170, 50), (Rgb{0, 0, 128})) << "the clear colour under the blue";
}

TEST_F(RendererTest, FrameSignatureChangesExactlyWhenThePictureWould) {
    auto& car = world.createObject("car").addComponent<SpriteRenderer>();
    car.sprite = &dot;
    world.setService<UiSystem>(std::make_shared<UiSystem>());
    GameObject& canvas = createUiObject(world, "Canvas");
    canvas.addComponent<Canvas>();
    GameObject& mark = createUiObject(world, "Mark", &canvas);
    auto& image = mark.addComponent<Image>();
    world.runFrame(1.0f / 60);

    const std::uint64_t still = renderer->frameSignature(world);
    EXPECT_EQ(renderer->frameSignature(world), still);
    renderer->drawFrame(world);
    EXPECT_EQ(renderer->frameSignature(world), still) << "drawing changes nothing";

    // Each of these changes the picture, and undoing it gives the first picture back.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
        {"a sprite moved",
         [&](bool on) {
             car.gameObject().setPosition({on ? 0.5f : 0, 0, 0});
         }},
        {"a sprite turned", [&](bool on) { car.gameObject().setRotation(on ? 90.0f : 0); }},
        {"the camera moved",
         [&](bool on) {
             camera->gameObject().setPosition({on ? 1.0f : 0, 0, -10});
         }},
        {"a widget recoloured",
         [&](bool on) {
             image.color = on ? Color{1, 0, 0, 1} : Color{};
         }},
        {"a widget hidden", [&](bool on) { mark.setActive(!on); }},
    };
    for (const auto& [what, change] : changes) {
        change(true);
        EXPECT_NE(renderer->frameSignature(world), still) << what;
        change(false);
        EXPECT_EQ(renderer->frameSignature(world), still) << what << ", undone";
    }
}

// Capture through a real (offscreen) window, as the app does.
class ScreenCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("capture", 0, 0, 64, 36, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<Renderer>(sdl);
        world.log().setPrintNothing();
        world.log().startCapture();
        screen = &world.setService<Screen>(std::make_shared<Screen>());
        screen->measure(window, sdl);
        camera = &world.createObject("Main Camera").addComponent<Camera>();
        // The process id: tests run side by side in processes of their own, where the
        // sanitizers' allocator hands out the same addresses.
        folder = std::filesystem::temp_directory_path() /
                 ("flagrunner-capture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::filesystem::remove_all(folder);
    }
    Rgb centreOf(const std::string& file) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return {-1, -1, -1};
        size = {s->w, s->h};
        Rgb c = pixel(s, s->w / 2, s->h / 2);
        SDL_FreeSurface(s);
        return c;
    }

    World world;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    Screen* screen = nullptr;
    Camera* camera = nullptr;
    std::filesystem::path folder;
    std::pair<int, int> size;
};

TEST_F(ScreenCaptureTest, WritesTheWholeScreenAndALaterCaptureReplacesIt) {
    EXPECT_EQ(screen->pixelWidth, 64);
    EXPECT_EQ(screen->pixelHeight, 36);
    EXPECT_FALSE(screen->platform.empty());
    const std::string file = (folder / "Icon1024.png").string();

    camera->backgroundColor = {1, 0, 0, 1};
    screen->requestCapture(file);
    renderer->drawFrame(world);
    EXPECT_EQ(screen->capturesWritten(), 1);
    EXPECT_EQ(centreOf(file), kRed);
    EXPECT_EQ(size, (std::pair{64, 36})) << "at the screen's own resolution";

    renderer->drawFrame(world);  // no request: no new file
    EXPECT_EQ(screen->capturesWritten(), 1);

    camera->backgroundColor = {0, 0, 1, 1};
    screen->requestCapture(file);
    renderer->drawFrame(world);
    EXPECT_EQ(screen->capturesWritten(), 2);
    EXPECT_EQ(centreOf(file), kBlue) << "the later picture replaces the earlier";
    std::size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u) << "one file, no leftovers";
    EXPECT_TRUE(world.log().captured().empty());
}

TEST_F(ScreenCaptureTest, AnUnwritablePathIsReportedAndLeavesNothing) {
    const std::string file = (folder / "no-such-folder" / "shot.png").string();
    screen->requestCapture(file);
    renderer->drawFrame(world);
    EXPECT_EQ(screen->capturesWritten(), 0);
    EXPECT_NE(screen->lastCaptureError().find(file), std::string::npos)
        << screen->lastCaptureError();
    ASSERT_EQ(world.log().captured().size(), 1u);
    EXPECT_NE(world.log().captured()[0].find(file), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(screen->captureRequested()) << "a failed request is not retried every frame";
}

}  // namespace
