#pragma once
// InitialsEntry: the title screen's arcade-style entry of three initials after a game whose
// score enters the top ten. Up and down (arrow keys, the keypad's 8 and 2, the gamepad's pad,
// the on-screen arrows) turn the letter under the cursor; left and right move it; Return, Space
// or the pad's South button takes the letter and moves on, and after the third stores the
// score. Every letter key, W and S too, types its letter at once; Backspace or East steps back.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}

namespace flagrunner {

class InitialsEntry : public engine::Component {
  public:
    static constexpr const char* kObjectName = "InitialsEntry";

    engine::Text* letters[3] = {nullptr, nullptr, nullptr};
    engine::Color cursorColor{1, 1, 0, 1}, letterColor{1, 1, 1, 1};
    // Called with the initials once the third letter is taken; the panel then hides.
    std::function<void(const std::string&)> onDone;

    void update() override;

    void turn(int step);  // the letter under the cursor, +1 is towards Z (wrapping)
    void move(int step);  // the cursor
    void take();          // takes the letter under the cursor: the next, or done after the last
    void back();
    void type(char letter);
    const std::string& initials() const { return initials_; }
    int cursor() const { return cursor_; }

    // Whether an entry is open in the world's scene (the title waits for it).
    static bool isOpen(const engine::World& world);
    // Whether the title's keys belong to the entry this frame: it is open, or the key that
    // closed it was pressed this frame (and must not start a game as well).
    static bool holdsKeys(const engine::World& world);

  private:
    void show();
    void finish();

    std::string initials_ = "AAA";
    int cursor_ = 0;
    bool closed_ = false;
    std::uint64_t closedAtFrame_ = 0;
};

}  // namespace flagrunner
