#pragma once
// The keys the engine reports, named by their place on a US keyboard (so WASD stays under the
// left hand on any layout).

#include <cstddef>
#include <cstdint>

namespace engine {

// One row per group reads better than one key per line.
// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    Up, Down, Left, Right,
    Space, Escape, Return, Backspace, Tab,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Buttons of a gamepad, by position (South is A on an Xbox pad, Cross on a PlayStation pad).
// clang-format off
enum class PadButton : std::uint8_t {
    DpadUp, DpadDown, DpadLeft, DpadRight, South, East, Start,
    Count
};
// clang-format on

inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);

enum class Direction : std::uint8_t { Up, Down, Left, Right };

}  // namespace engine
