#pragma once
// Small helpers for building interface trees in code: widgets placed by anchor, pivot and
// position, with the game's font and pictures.

#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
class World;
struct Font;
struct Sprite;
}  // namespace engine

namespace flagrunner::ui {

// Canvas colours of the interface.
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr engine::Color kCyan{0.45f, 0.9f, 1, 1};
inline constexpr engine::Color kRed{1, 0.25f, 0.2f, 1};
inline constexpr engine::Color kPanel{0.07f, 0.08f, 0.16f, 1};  // opaque: play never shows through

struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
};

engine::GameObject& node(engine::World& w, const std::string& name, engine::GameObject* parent,
                         const Place& place);
engine::Image& image(engine::World& w, const std::string& name, engine::GameObject* parent,
                     const Place& place, const std::string& picture, engine::Color tint = kWhite);
// An image drawn at its picture's size times `scale`.
engine::Image& picture(engine::World& w, const std::string& name, engine::GameObject* parent,
                       const Place& place, const std::string& path, float scale);
// A 9-slice panel with 16-pixel borders.
engine::Image& panel(engine::World& w, const std::string& name, engine::GameObject* parent,
                     const Place& place, engine::Color tint = kWhite);
engine::Text& text(engine::World& w, const std::string& name, engine::GameObject* parent,
                   const Place& place, const std::string& content, float fontSize,
                   engine::Color color = kWhite, int align = 0);
// A button showing `path`, and `path`_pressed while held when the picture has that variant.
engine::Button& button(engine::World& w, const std::string& name, engine::GameObject* parent,
                       const Place& place, const std::string& path, bool hasPressedPicture);

// A button on the 9-sliced "UI/Button" picture, "UI/Button_pressed" while held; `borderScale`
// is canvas units per pixel of its borders.
engine::Button& slicedButton(engine::World& w, const std::string& name, engine::GameObject* parent,
                             const Place& place, float borderScale);
// Stretches `text` over the whole of its parent.
void fillParent(engine::Text& text);

const engine::Sprite* sprite(engine::World& w, const std::string& path);
const engine::Font* font(engine::World& w);

}  // namespace flagrunner::ui
