#pragma once
// SettingsMenuLayout: arranges the settings menu's rows inside the space the screen leaves for
// it. A setting row is a label with its control on the right; a button row is one wide button.
// Rows are one list, so a new row is one more entry. Settings come first in their list's order,
// then the buttons. When one column does not fit the height, the settings go left and the title
// and buttons right (with the last settings above the buttons when there is room). When even
// that does not fit at a thumb's row height, the settings are shown a page at a time, and a MORE
// button among the buttons turns the page; the buttons are on every page.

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
inline constexpr float kTightRowHeight = 48;    // the least a row may have: a thumb's
inline constexpr float kMenuControlSide = 48;

class SettingsMenuLayout : public engine::Component {
  public:
    struct Row {
        engine::GameObject* row = nullptr;  // laid out to the row's rectangle
        bool button = false;
        engine::Text* label = nullptr;  // sized with the menu's text
        // In a narrow column the label is left out and the row's controls take the whole row
        // (a row whose controls have labels of their own).
        bool labelGivesWay = false;
        std::vector<float> wideAnchors{};  // the controls' anchors as built, kept while narrow
    };
    engine::Text* title = nullptr;
    std::vector<Row> rows;
    // The button that turns the page, shown only when the settings need more than one.
    Row pager;
    // Line heights, set by the screen's layout on whole output pixels: the text, and the text
    // of a narrow menu.
    float textSize = 20, compactTextSize = 20;

    // Sizes the menu panel (its own object) and places its rows inside `area` (canvas units).
    void layOut(const engine::RectF& area);
    // Shows the next page of settings (after the last, the first) and lays the menu out again.
    void turnPage();
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    // The width a setting row gives its label, the rest going to the control.
    static constexpr float kLabelShare = 0.36f;
    // Where a row's second control starts, as a share of the row's control part.
    static constexpr float kSecondControl = 0.55f;

  private:
    struct Arrangement {
        bool twoColumns = false;
        float column = 0, rowHeight = 0, height = 0;
        std::size_t leftRows = 0;  // settings in the left column of a page
        std::size_t perPage = 0;   // settings on a page
        std::size_t pages = 1;
    };
    Arrangement arrange(float roomW, float roomH, std::size_t settings, std::size_t buttons) const;
    void giveWay(Row& row, bool narrow);

    engine::RectF area_;
    int page_ = 0, pageCount_ = 1;
};

}  // namespace flagrunner
