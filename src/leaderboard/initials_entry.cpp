/*
 * Turns key and gamepad presses into three initials and hands them to a callback. Each frame's
 * input goes through the same public steps that other code can call directly, and these change the
 * letters and the cursor, then redraw. Taking the last letter hides the object and notes the
 * frame, which the static queries read through the world.
 */
#include "leaderboard/initials_entry.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace flagrunner {

namespace {
constexpr int kLetters = 26;
}

bool InitialsEntry::isOpen(const engine::World& world) {
    const engine::GameObject* entry = world.find(kObjectName);
    return entry && entry->activeSelf();
}

bool InitialsEntry::holdsKeys(const engine::World& world) {
    const engine::GameObject* object = world.find(kObjectName);
    const InitialsEntry* entry = object ? object->getComponent<InitialsEntry>() : nullptr;
    if (!entry) return false;
    // closed_ is tested as well because closedAtFrame_ starts at 0 and would match frame 0 on its
    // own.
    return object->activeSelf() ||
           (entry->closed_ && entry->closedAtFrame_ == world.time().frameCount);
}

void InitialsEntry::update() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    using engine::Key;
    using engine::PadButton;
    auto key = [&](Key k) { return input->keyDown(k); };
    auto pad = [&](PadButton b) { return input->padDown(b); };
    if (key(Key::Up) || pad(PadButton::DpadUp)) turn(-1);
    if (key(Key::Down) || pad(PadButton::DpadDown)) turn(1);
    if (key(Key::Left) || pad(PadButton::DpadLeft)) move(-1);
    if (key(Key::Right) || pad(PadButton::DpadRight)) move(1);
    if (key(Key::Backspace) || pad(PadButton::East)) back();
    // Every letter types, W and S too: initials are words, not driving.
    for (int i = 0; i < kLetters; ++i)
        if (key(static_cast<Key>(static_cast<int>(Key::A) + i))) type(static_cast<char>('A' + i));
    if (key(Key::Return) || key(Key::Space) || pad(PadButton::South)) take();
    show();
}

void InitialsEntry::turn(int step) {
    char& c = initials_[static_cast<std::size_t>(cursor_)];
    // Adding kLetters keeps the remainder from going negative: 'A' turned by -1 gives -1, then 25,
    // which is 'Z'.
    c = static_cast<char>('A' + ((c - 'A' + step) % kLetters + kLetters) % kLetters);
    show();
}

void InitialsEntry::move(int step) {
    // The clamp keeps cursor_ a valid index into initials_ and letters, so back() on the first
    // letter stays there.
    cursor_ = std::clamp(cursor_ + step, 0, 2);
    show();
}

void InitialsEntry::take() {
    if (cursor_ < 2) {
        move(1);
        return;
    }
    finish();
}

void InitialsEntry::back() {
    move(-1);
}

void InitialsEntry::type(char letter) {
    if (letter < 'A' || letter > 'Z') return;
    initials_[static_cast<std::size_t>(cursor_)] = letter;
    take();
}

void InitialsEntry::show() {
    for (int i = 0; i < 3; ++i) {
        engine::Text* t = letters[i];
        if (!t) continue;
        t->text = std::string(1, initials_[static_cast<std::size_t>(i)]);
        t->color = i == cursor_ ? cursorColor : letterColor;
    }
}

void InitialsEntry::finish() {
    // A letter key and Return in one frame can both take the third letter; the second call stops
    // here, so onDone runs once.
    if (!gameObject().activeSelf()) return;
    gameObject().setActive(false);
    closed_ = true;
    closedAtFrame_ = time().frameCount;
    if (onDone) onDone(initials_);
}

}  // namespace flagrunner
