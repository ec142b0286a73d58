// The "Demo" scene: proof that the engine's pieces work together. A camera looks at a slowly
// turning car (world space, through the camera); over it a canvas shows a title and a button
// whose label counts its presses (canvas space, pointer input).

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_set.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

constexpr const char* kSceneName = "Demo";
constexpr const char* kCarSprite = "Sprites/Car";
constexpr const char* kFont = "Fonts/arcade";
constexpr const char* kButtonSprite = "UI/Button";
constexpr const char* kButtonPressedSprite = "UI/Button_pressed";

constexpr float kCameraHalfHeight = 3;  // world units: the car shows at a sixth of the height
constexpr Color kBackground{0.05f, 0.07f, 0.13f, 1};
constexpr float kCarTurnSpeed = 45;  // degrees per second
constexpr Color kMissingCarColour{0.2f, 0.45f, 1, 1};

constexpr Color kTitleColour{1, 0.92156863f, 0.015686275f, 1};
constexpr float kTitleFontSize = 80;  // canvas units a line: the arcade font at 8x
constexpr float kTitleFromTop = 90;

constexpr Vec2 kButtonSize{600, 150};
constexpr float kButtonFromBottom = 110;
constexpr int kButtonBorder = 16;        // pixels of the button picture's rounded corners
constexpr float kButtonBorderScale = 3;  // canvas units per picture pixel
constexpr float kLabelFontSize = 50;

// Turns its object at a steady rate (scaled time, so a pause stops it).
class DemoSpin : public Component {
  public:
    void update() override {
        gameObject().setRotation(gameObject().rotation() + kCarTurnSpeed * time().deltaTime);
    }
};

// A plain coloured square of one world unit, standing in for a picture that failed to load.
class SolidSquare : public WorldDrawable {
  public:
    void emit(const RectF&, Assets*, DrawList& out) override {
        DrawQuad q;
        q.space = DrawSpace::World;
        q.centre = gameObject().position().xy();
        q.size = {1, 1};
        q.rotation = gameObject().rotation();
        q.tint = kMissingCarColour;
        out.add(q);
    }
};

std::string pressLabel(int presses) {
    return "PRESSES: " + std::to_string(presses);
}

const Sprite* loadSprite(World& world, Assets* assets, const char* path) {
    const Sprite* sprite = assets ? assets->sprite(path) : nullptr;
    if (!sprite) world.log().error("Demo: missing sprite '", path, "'");
    return sprite;
}

void buildCamera(World& world) {
    GameObject& cam = world.createObject("Main Camera");
    cam.setPosition({0, 0, -10});
    auto& camera = cam.addComponent<Camera>();
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = kBackground;
}

void buildCar(World& world, Assets* assets) {
    GameObject& car = world.createObject("Demo Car");
    car.addComponent<DemoSpin>();
    if (const Sprite* sprite = loadSprite(world, assets, kCarSprite)) {
        car.addComponent<SpriteRenderer>().sprite = sprite;
    } else {
        car.addComponent<SolidSquare>();
    }
}

Text& addText(GameObject& object, const Font* font, const std::string& s, float size,
              Color colour) {
    auto& text = object.addComponent<Text>();
    text.font = font;
    text.text = s;
    text.fontSize = size;
    text.color = colour;
    text.alignment = TextAlign::Center;
    text.verticalAlignment = VerticalAlign::Middle;
    return text;
}

void buildInterface(World& world, Assets* assets) {
    const Font* font = assets ? assets->font(kFont) : nullptr;
    if (!font) world.log().error("Demo: missing font '", kFont, "'");

    GameObject& canvas = createUiObject(world, "Canvas");
    canvas.addComponent<Canvas>();

    GameObject& title = createUiObject(world, "Title", &canvas);
    auto* titleRect = title.getComponent<RectTransform>();
    titleRect->setAnchors({0.5f, 1});
    titleRect->setPivot({0.5f, 1});
    titleRect->anchoredPosition = {0, -kTitleFromTop};
    titleRect->sizeDelta = {Canvas::kReferenceSize.x, kTitleFontSize * 1.5f};
    Text& titleText = addText(title, font, "FLAG RUNNER ENGINE", kTitleFontSize, kTitleColour);
    titleText.effect = TextEffect::Outline;

    GameObject& buttonObject = createUiObject(world, "Button", &canvas);
    auto* buttonRect = buttonObject.getComponent<RectTransform>();
    buttonRect->setAnchors({0.5f, 0});
    buttonRect->setPivot({0.5f, 0});
    buttonRect->anchoredPosition = {0, kButtonFromBottom};
    buttonRect->sizeDelta = kButtonSize;
    auto& image = buttonObject.addComponent<Image>();
    image.sprite = loadSprite(world, assets, kButtonSprite);
    image.type = ImageType::Sliced;
    image.border = {kButtonBorder, kButtonBorder, kButtonBorder, kButtonBorder};
    image.borderScale = kButtonBorderScale;
    if (!image.sprite) image.color = kMissingCarColour;
    auto& button = buttonObject.addComponent<Button>();
    button.pressedSprite = assets ? assets->sprite(kButtonPressedSprite) : nullptr;

    GameObject& label = createUiObject(world, "Label", &buttonObject);
    auto* labelRect = label.getComponent<RectTransform>();
    labelRect->setAnchors({0, 0}, {1, 1});
    labelRect->sizeDelta = {0, 0};
    Text& labelText = addText(label, font, pressLabel(0), kLabelFontSize, Color{1, 1, 1, 1});
    labelText.effect = TextEffect::Shadow;

    auto presses = std::make_shared<int>(0);
    button.onPress.add([presses, labelRef = refTo(&labelText)] {
        ++*presses;
        if (Text* t = labelRef.get()) t->text = pressLabel(*presses);
    });
}

}  // namespace

void registerDemoScene(World& world) {
    SceneDef scene;
    scene.build = [](World& w) {
        Assets* assets = w.service<Assets>();
        buildCamera(w);
        buildCar(w, assets);
        buildInterface(w, assets);
    };
    world.registerScene(kSceneName, std::move(scene));
}
