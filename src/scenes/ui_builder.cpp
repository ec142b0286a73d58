/*
 * Makes interface objects from a parent, a Place and the content they show. The helpers stack:
 * node creates the object and places it, image adds a picture to it, and picture, panel and the
 * two button makers refine that image, while text adds lettering to a node. Sprites and the font
 * come from the world's asset service, and a world without one still gets the same tree with null
 * in their place. The references returned are to components on the new objects, for the caller to
 * adjust further.
 */
#include "scenes/ui_builder.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace flagrunner::ui {

namespace {
constexpr int kPanelBorder = 16;
constexpr float kPanelBorderScale = 1;  // the art is stored at 2x: two units a pixel, as all art
}  // namespace

// Null when the world has no asset service, so that an interface can be built without assets.
const engine::Sprite* sprite(engine::World& w, const std::string& path) {
    engine::Assets* assets = w.service<engine::Assets>();
    return assets ? assets->sprite(path) : nullptr;
}

const engine::Font* font(engine::World& w) {
    engine::Assets* assets = w.service<engine::Assets>();
    return assets ? assets->font("Fonts/arcade") : nullptr;
}

engine::GameObject& node(engine::World& w, const std::string& name, engine::GameObject* parent,
                         const Place& place) {
    // The object must come with its RectTransform, which is used below without a test.
    engine::GameObject& o = engine::createUiObject(w, name, parent);
    auto* rect = o.getComponent<engine::RectTransform>();
    rect->setAnchors(place.anchor);
    rect->setPivot(place.pivot);
    rect->anchoredPosition = place.position;
    rect->setSize(place.size);
    return o;
}

engine::Image& image(engine::World& w, const std::string& name, engine::GameObject* parent,
                     const Place& place, const std::string& path, engine::Color tint) {
    engine::GameObject& o = node(w, name, parent, place);
    auto& img = o.addComponent<engine::Image>();
    // An empty path means an image with no picture, only its tint; no asset is looked up for it.
    img.sprite = path.empty() ? nullptr : sprite(w, path);
    img.color = tint;
    return img;
}

engine::Image& picture(engine::World& w, const std::string& name, engine::GameObject* parent,
                       const Place& place, const std::string& path, float scale) {
    engine::Image& img = image(w, name, parent, place, path);
    // Must follow image(), which sets the sprite whose size is taken. It replaces the size in the
    // Place, so callers may leave that empty.
    img.setNativeSize(scale);
    return img;
}

engine::Image& panel(engine::World& w, const std::string& name, engine::GameObject* parent,
                     const Place& place, engine::Color tint) {
    engine::Image& img = image(w, name, parent, place, "UI/Panel", tint);
    // Slicing keeps the corners at their size while the middle stretches, so one picture serves
    // panels of different sizes.
    img.type = engine::ImageType::Sliced;
    img.border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
    img.borderScale = kPanelBorderScale;
    return img;
}

engine::Text& text(engine::World& w, const std::string& name, engine::GameObject* parent,
                   const Place& place, const std::string& content, float fontSize,
                   engine::Color color, int align) {
    engine::GameObject& o = node(w, name, parent, place);
    auto& t = o.addComponent<engine::Text>();
    t.font = font(w);
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    // Only the sign of align counts: -1 is left, 1 is right and the default 0 is centred.
    t.alignment = align < 0   ? engine::TextAlign::Left
                  : align > 0 ? engine::TextAlign::Right
                              : engine::TextAlign::Center;
    t.effect = engine::TextEffect::Shadow;
    return t;
}

engine::Button& button(engine::World& w, const std::string& name, engine::GameObject* parent,
                       const Place& place, const std::string& path, bool hasPressedPicture) {
    engine::Image& img = image(w, name, parent, place, path);
    auto& b = img.gameObject().addComponent<engine::Button>();
    // The caller vouches for the variant; nothing here checks that it exists. For a path
    // "UI/Close" the picture asked for is "UI/Close_pressed".
    if (hasPressedPicture) b.pressedSprite = sprite(w, path + "_pressed");
    return b;
}

engine::Button& slicedButton(engine::World& w, const std::string& name, engine::GameObject* parent,
                             const Place& place, float borderScale) {
    engine::Image& img = image(w, name, parent, place, "UI/Button");
    img.type = engine::ImageType::Sliced;
    // Borders in pixels of the art. With a borderScale of 1 they are 16 canvas units wide, with 2
    // they are 32.
    img.border = {16, 16, 16, 16};
    img.borderScale = borderScale;
    auto& b = img.gameObject().addComponent<engine::Button>();
    b.pressedSprite = sprite(w, "UI/Button_pressed");
    return b;
}

// With the anchors on the parent's two opposite corners, sizeDelta is the difference from the
// parent's size, so zero makes them equal: in a 560 x 130 button the label is 560 x 130 and
// follows later resizing. The anchored position is not reset, so a text meant to fill should be
// created at position zero.
void fillParent(engine::Text& text) {
    auto* r = text.gameObject().getComponent<engine::RectTransform>();
    r->setAnchors({0, 0}, {1, 1});
    r->sizeDelta = {0, 0};
}

}  // namespace flagrunner::ui
