/*
 * Folds a frame's calls into held states, which last across frames, and edges and events, which
 * beginFrame wipes; beginFrame therefore has to run before the frame's calls, or their edges would
 * be lost. Keys and buttons change through press and pointers through addPointer, and both drop
 * calls that do not fit the current state. Losing focus or going to the background releases
 * through the same two, so readers see ordinary up edges and cancels.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    for (auto& k : keys_) k.down = k.up = false;
    for (auto& b : pad_) b.down = b.up = false;
    pointerEvents_.clear();
    focusLost_ = focusGained_ = wentBackground_ = cameForeground_ = false;
    padLost_ = exposed_ = false;
}

void Input::press(Flags& f, bool down) {
    if (down == f.held) return;  // a repeat, or a release of a key that is not down
    f.held = down;
    (down ? f.down : f.up) = true;
}

void Input::setKey(Key key, bool down) {
    // Unknown would make all unmapped keys share one slot, and Count would index one past the end
    // of keys_.
    if (key == Key::Unknown || key == Key::Count) return;
    press(keys_[static_cast<std::size_t>(key)], down);
}

void Input::setPadButton(PadButton button, bool down) {
    if (button == PadButton::Count) return;
    press(pad_[static_cast<std::size_t>(button)], down);
}

void Input::setPadStick(Vec2 raw) {
    stick_ = {std::clamp(raw.x, -1.0f, 1.0f), std::clamp(raw.y, -1.0f, 1.0f)};
}

void Input::setPadConnected(bool connected) {
    if (padConnected_ && !connected) {
        // Going through press gives an up edge to the buttons that were held and leaves the others
        // alone.
        for (auto& b : pad_) press(b, false);
        stick_ = {};
        padLost_ = true;
    }
    padConnected_ = connected;
}

Vec2 Input::padStick() const {
    const float length = stick_.length();
    if (length <= kStickDeadZone) return {};
    // Stretches the travel left outside the dead zone to 0..1, keeping the direction: a raw length
    // of 0.625 gives 0.375 / 0.75 = 0.5. A corner such as (1, 1) is longer than 1, hence the cap.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    return stick_ * (scaled / length);
}

bool Input::directionHeld(Direction direction) const {
    // The threshold applies to the rescaled stick, so a lean along one axis counts from a raw
    // 0.625.
    const Vec2 stick = padStick();
    switch (direction) {
        case Direction::Up:
            return keyHeld(Key::Up) || keyHeld(Key::W) || padHeld(PadButton::DpadUp) ||
                   stick.y >= kStickDirectionThreshold;
        case Direction::Down:
            return keyHeld(Key::Down) || keyHeld(Key::S) || padHeld(PadButton::DpadDown) ||
                   stick.y <= -kStickDirectionThreshold;
        case Direction::Left:
            return keyHeld(Key::Left) || keyHeld(Key::A) || padHeld(PadButton::DpadLeft) ||
                   stick.x <= -kStickDirectionThreshold;
        case Direction::Right:
            return keyHeld(Key::Right) || keyHeld(Key::D) || padHeld(PadButton::DpadRight) ||
                   stick.x >= kStickDirectionThreshold;
    }
    return false;
}

bool Input::directionKeyDown(Direction direction) const {
    switch (direction) {
        case Direction::Up:
            return keyDown(Key::Up) || keyDown(Key::W) || padDown(PadButton::DpadUp);
        case Direction::Down:
            return keyDown(Key::Down) || keyDown(Key::S) || padDown(PadButton::DpadDown);
        case Direction::Left:
            return keyDown(Key::Left) || keyDown(Key::A) || padDown(PadButton::DpadLeft);
        case Direction::Right:
            return keyDown(Key::Right) || keyDown(Key::D) || padDown(PadButton::DpadRight);
    }
    return false;
}

void Input::addPointer(const PointerEvent& event) {
    auto it = pointersDown_.find(event.pointerId);
    const bool isDown = it != pointersDown_.end();
    switch (event.phase) {
        case PointerPhase::Down:
            if (isDown) return;
            pointersDown_.emplace(event.pointerId, event.position);
            break;
        case PointerPhase::Move:
            if (!isDown) return;
            // Keeps the latest position, which releaseEverything uses for a cancel.
            it->second = event.position;
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (!isDown) return;
            pointersDown_.erase(it);
            break;
    }
    pointerEvents_.push_back(event);
}

void Input::releaseEverything() {
    for (auto& k : keys_) press(k, false);
    for (auto& b : pad_) press(b, false);
    stick_ = {};
    // Collected first because addPointer erases from pointersDown_, which would invalidate the
    // iterator of a loop over it.
    std::vector<PointerEvent> cancels;
    for (const auto& [id, position] : pointersDown_)
        cancels.push_back({id, PointerPhase::Cancel, position});
    for (const PointerEvent& e : cancels) addPointer(e);
}

void Input::loseFocus() {
    if (focused_) focusLost_ = true;
    focused_ = false;
    releaseEverything();
}

void Input::gainFocus() {
    if (!focused_) focusGained_ = true;
    focused_ = true;
}

void Input::enterBackground() {
    // Flagged only on the change, so a second call in a later frame does not report it again.
    if (!background_) wentBackground_ = true;
    background_ = true;
    releaseEverything();
}

void Input::enterForeground() {
    if (background_) cameForeground_ = true;
    background_ = false;
}

}  // namespace engine
