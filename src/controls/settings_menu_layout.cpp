#include "controls/settings_menu_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace flagrunner {

namespace {
using engine::RectF;

constexpr float kPad = 16;
constexpr float kMargin = 8;  // kept free round the menu inside its area
constexpr float kMaxColumnWidth = 560;
constexpr float kMinColumnWidth = 280;
constexpr float kButtonInset = 4;
constexpr float kRoomyColumn = 380;  // a button row's button is this much shorter than the row

void sizeTexts(engine::GameObject& o, float size, const engine::Text* except) {
    if (auto* t = o.getComponent<engine::Text>(); t && t != except) t->fontSize = size;
    for (engine::GameObject* child : o.children()) sizeTexts(*child, size, except);
}

void place(engine::GameObject* o, const RectF& r) {
    auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    rect->setAnchors({0, 0});
    rect->setPivot({0, 0});
    rect->localScale = {1, 1};
    rect->anchoredPosition = {r.x, r.y};
    rect->setSize(r.w, r.h);
}
}  // namespace

void SettingsMenuLayout::layOut(const RectF& area) {
    auto* self = gameObject().getComponent<engine::RectTransform>();
    if (!self) return;
    std::size_t settings = 0, buttons = 0;
    for (const Row& r : rows) (r.button ? buttons : settings) += 1;
    const float titleHeight = 2 * textSize + kPad;
    const float roomW = std::max(0.0f, area.w - 2 * kMargin);
    const float roomH = std::max(0.0f, area.h - 2 * kMargin);
    float rowHeight = kMenuRowHeight;
    auto heightFor = [&](std::size_t rowCount) {
        return kPad + titleHeight + static_cast<float>(rowCount) * rowHeight + kPad;
    };

    // Two columns split the list (settings first, then buttons) in its order: settings on the
    // left, at most half the rows, and the rest on the right above the buttons.
    const std::size_t leftRows = std::min(settings, (rows.size() + 1) / 2);
    bool twoColumns = false;
    float column = std::min(kMaxColumnWidth, roomW - 2 * kPad);
    float height = heightFor(rows.size());
    if (height > roomH) {  // closer rows first: every control still fits a thumb
        rowHeight = kCompactRowHeight;
        height = heightFor(rows.size());
    }
    if (height > roomH && settings > 0 && buttons > 0) {
        const float half = std::min(kMaxColumnWidth, (roomW - 3 * kPad) / 2);
        if (half >= kMinColumnWidth) {
            twoColumns = true;
            column = half;
            rowHeight = kMenuRowHeight;
            height = heightFor(leftRows);
            if (height > roomH) {
                rowHeight = kCompactRowHeight;
                height = heightFor(leftRows);
            }
        }
    }
    column = std::max(column, 0.0f);
    // A narrow column takes the smaller text, so that its labels fit beside their controls.
    const float text = column >= kRoomyColumn ? textSize : std::min(textSize, compactTextSize);
    sizeTexts(gameObject(), text, title);
    if (title) title->fontSize = 2 * text;
    const float width = (twoColumns ? 2 * column + kPad : column) + 2 * kPad;
    // Only a screen too small for any arrangement shrinks the menu (and its targets with it).
    const float scale = std::clamp(std::min(roomW / width, roomH / height), 0.0f, 1.0f);

    self->setAnchors({0, 0});
    self->setPivot({0.5f, 0.5f});
    self->anchoredPosition = {area.x + area.w / 2, area.y + area.h / 2};
    self->localScale = {scale, scale};
    self->setSize(width, height);

    if (title)
        place(&title->gameObject(),
              {kPad, height - kPad - titleHeight, width - 2 * kPad, titleHeight});
    const float firstTop = height - kPad - titleHeight;
    float left = firstTop, right = firstTop;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const bool rightColumn = twoColumns && i >= leftRows;
        float& y = rightColumn ? right : left;
        y -= rowHeight;
        const float x = kPad + (rightColumn ? column + kPad : 0);
        // Closer rows keep their buttons as tall as the toggles beside them.
        const float inset = rowHeight < kMenuRowHeight ? kButtonInset / 2 : kButtonInset;
        if (r.button)
            place(r.row, {x, y + inset, column, rowHeight - 2 * inset});
        else
            place(r.row, {x, y, column, rowHeight});
    }
}

}  // namespace flagrunner
