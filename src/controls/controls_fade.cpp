/*
 * Fades a set of graphics by writing one shared opacity into their alpha. start() gathers the
 * graphics under the listed roots once, so ones added later do not fade; update() then picks a
 * direction from the frame's input and moves the opacity toward it.
 */
#include "controls/controls_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

namespace flagrunner {

namespace {

void collect(engine::GameObject& o, std::vector<engine::Graphic*>& out) {
    if (auto* g = o.getComponent<engine::Graphic>()) out.push_back(g);
    for (engine::GameObject* child : o.children()) collect(*child, out);
}

bool keysOrPad(const engine::Input& input) {
    for (std::size_t k = 0; k < engine::kKeyCount; ++k)
        if (input.keyDown(static_cast<engine::Key>(k))) return true;
    for (std::size_t b = 0; b < engine::kPadButtonCount; ++b)
        if (input.padDown(static_cast<engine::PadButton>(b))) return true;
    const engine::Vec2 stick = input.padStick();
    const float moved = ControlsFade::kStickMoved;
    // Squared lengths spare a square root: a stick at (0.4, 0.4) gives 0.32 against 0.25 and
    // counts as moved.
    return stick.x * stick.x + stick.y * stick.y > moved * moved;
}

}  // namespace

void ControlsFade::start() {
    for (engine::GameObject* root : controls)
        if (root) collect(*root, graphics_);
}

void ControlsFade::update() {
    if (const engine::Input* input = world().service<engine::Input>()) {
        bool pressed = false;
        for (const engine::PointerEvent& e : input->pointerEvents())
            pressed = pressed || e.phase == engine::PointerPhase::Down;
        // A press wins over a key in the same frame; with neither, the last choice stands.
        if (pressed)
            shown_ = true;
        else if (keysOrPad(*input))
            shown_ = false;
    }
    // Unscaled time keeps the fade running while the open menu holds the time scale at 0.
    const float step = world().time().unscaledDeltaTime / kSeconds;
    const float target = shown_ ? 1.0f : 0.0f;
    if (opacity_ == target) return;
    opacity_ = shown_ ? std::min(1.0f, opacity_ + step) : std::max(0.0f, opacity_ - step);
    for (engine::Graphic* g : graphics_) g->color.a = opacity_;
}

}  // namespace flagrunner
