// The "Demo" scene, built headless: its objects, what it draws, and its press counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_set.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

// Opens the scene on a chosen assets folder. The log is silenced and captured first, so that
// messages about missing pictures are there for logged() to find, and both services are in place
// before the scene that uses them is built.
class DemoScene : public ::testing::Test {
  protected:
    void open(const std::string& assetsRoot) {
        world.log().setPrintNothing();
        world.log().startCapture();
        ui = &world.setService(std::make_shared<UiSystem>());
        world.setService(std::make_shared<Assets>(assetsRoot, &world.log()));
        registerScenes(world);
        // A failed ASSERT leaves only open(), not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(world.loadScene("Demo")) << world.lastError();
    }
    // Looks for the text anywhere within a captured line, so a caller need not know the whole
    // message.
    bool logged(const std::string& part) {
        const auto& lines = world.log().captured();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    World world;
    UiSystem* ui = nullptr;
};

TEST_F(DemoScene, ShowsACameraACarATitleAndAButtonThatCountsPresses) {
    open(FLAGRUNNER_SOURCE_ASSETS);
    GameObject* camera = world.find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->getComponent<Camera>(), nullptr);
    GameObject* car = world.find("Demo Car");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(car->getComponent<SpriteRenderer>()->sprite, nullptr);
    EXPECT_FALSE(logged("Demo: missing"));

    DrawList canvas;
    ui->collect(canvas);
    const auto title = world.find("Title")->getComponent<Text>();
    ASSERT_NE(title->font, nullptr);
    // Sixteen letters, each with its outline, then the button's nine slices and its label.
    EXPECT_GE(canvas.quads().size(), 16u * 9u + 9u + 10u);

    Text* label = world.find("Label")->getComponent<Text>();
    EXPECT_EQ(label->text, "PRESSES: 0");
    for (int i = 0; i < 2; ++i) {
        ui->dispatch({1, PointerPhase::Down, {960, 185}});
        ui->dispatch({1, PointerPhase::Up, {960, 185}});
    }
    // A press that misses must leave the count at 2, which shows that the button's position
    // matters.
    ui->dispatch({1, PointerPhase::Down, {100, 900}});  // off the button
    EXPECT_EQ(label->text, "PRESSES: 2");

    // The car turns with scaled time.
    world.runFrame(1.0f);
    // One frame of a full second turns the car 45 degrees; the tolerance allows for float
    // rounding.
    EXPECT_NEAR(car->rotation(), 45, 1e-3f);
}

TEST_F(DemoScene, MissingPicturesAreLoggedAndTheCarBecomesAPlainSquare) {
    std::string assets = FLAGRUNNER_SOURCE_ASSETS;
    // Swaps the last folder of the assets path for the fixtures, so /x/assets becomes
    // /x/tests/fixtures/ui. The car picture and the font are not found there.
    open(assets.substr(0, assets.find_last_of('/')) + "/tests/fixtures/ui");
    EXPECT_TRUE(logged("Demo: missing sprite 'Sprites/Car'"));
    EXPECT_TRUE(logged("Demo: missing font 'Fonts/arcade'"));
    GameObject* car = world.find("Demo Car");
    ASSERT_NE(car, nullptr);
    // Without a picture the car has no sprite renderer; its square is drawn another way, as the
    // single quad without a texture below.
    EXPECT_EQ(car->getComponent<SpriteRenderer>(), nullptr);

    Camera* camera = Camera::main(world);
    ASSERT_NE(camera, nullptr);
    DrawList list;
    RenderSet::of(world).collect(*camera, nullptr, list);
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_EQ(list.quads()[0].texture, nullptr);

    // The button still works as a plain coloured rectangle.
    DrawList canvas;
    ui->collect(canvas);
    // Just the button's rectangle: with no font, neither the title nor the label adds a quad.
    EXPECT_EQ(canvas.quads().size(), 1u);
    // A press without a release is enough, since the counter goes up on Down.
    ui->dispatch({1, PointerPhase::Down, {960, 185}});
    EXPECT_EQ(world.find("Label")->getComponent<Text>()->text, "PRESSES: 1");
}

}  // namespace
