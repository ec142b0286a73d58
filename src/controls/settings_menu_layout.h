#pragma once
// SettingsMenuLayout: arranges the settings menu's rows, in the order of its list, inside the
// space the screen leaves for it. A setting row is a label with its control on the right; a
// button row is one wide button. Rows are one list, so a new row is one more entry. When one
// column does not fit the height, the settings go left and the buttons right (with the last
// settings above them when there are more settings than buttons).

#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace flagrunner {

inline constexpr float kMenuRowHeight = 64;     // every row a thumb's height and some
inline constexpr float kCompactRowHeight = 56;  // where the screen is short of room
inline constexpr float kMenuControlSide = 52;

class SettingsMenuLayout : public engine::Component {
  public:
    struct Row {
        engine::GameObject* row = nullptr;  // laid out to the row's rectangle
        bool button = false;
        engine::Text* label = nullptr;  // sized with the menu's text
    };
    engine::Text* title = nullptr;
    std::vector<Row> rows;
    // Line heights, set by the screen's layout on whole output pixels: the text, and the text
    // of a narrow menu.
    float textSize = 20, compactTextSize = 20;

    // Sizes the menu panel (its own object) and places its rows inside `area` (canvas units).
    void layOut(const engine::RectF& area);
    // The width a setting row gives its label, the rest going to the control.
    static constexpr float kLabelShare = 0.36f;
    // Where a row's second control starts, as a share of the row's control part.
    static constexpr float kSecondControl = 0.55f;
};

}  // namespace flagrunner
