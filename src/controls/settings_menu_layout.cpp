/*
 * Fits the settings menu's rows into the space it is given. The choice of columns, row height and
 * page size is made from measurements alone in arrange(); layOut() then applies it, switching rows
 * on or off, sizing text, scaling the panel and stacking the rows downward. The current page and
 * the last area are kept between calls, so turnPage() can lay out again without being told the
 * area, and needs one earlier layOut() to have set it.
 */
#include "controls/settings_menu_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace flagrunner {

namespace {
using engine::RectF;

constexpr float kPad = 16;
constexpr float kMargin = 8;  // kept free round the menu inside its area
constexpr float kMaxColumnWidth = 560;
constexpr float kMinColumnWidth = 250;
constexpr float kButtonInset = 4;
constexpr float kRoomyColumn = 380;  // narrower, the menu takes its smaller text
// Tried in this order, so the tallest height that fits wins.
constexpr float kRowHeights[] = {kMenuRowHeight, kCompactRowHeight, kTightRowHeight};

// Walks the whole subtree, inactive rows included. The title is passed as `except` because its
// size is set separately, at twice the text's.
void sizeTexts(engine::GameObject& o, float size, const engine::Text* except) {
    if (auto* t = o.getComponent<engine::Text>(); t && t != except) t->fontSize = size;
    for (engine::GameObject* child : o.children()) sizeTexts(*child, size, except);
}

// Anchors and pivot go to the lower-left corner, so `r` is read in the parent's own units with y
// upward. A null object or one without a RectTransform is skipped.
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

SettingsMenuLayout::Arrangement SettingsMenuLayout::arrange(float roomW, float roomH,
                                                            std::size_t settings,
                                                            std::size_t buttons) const {
    // Based on textSize even when the menu ends up with the smaller text; layOut() computes the
    // same value, and the two must agree or the rows miss the height chosen here.
    const float titleHeight = 2 * textSize + kPad;
    const std::size_t all = settings + buttons;
    auto heightFor = [&](std::size_t rowCount, float rowHeight) {
        return kPad + titleHeight + static_cast<float>(rowCount) * rowHeight + kPad;
    };
    auto fitting = [&](float rowHeight) {  // rows a column holds below the title
        const float room = roomH - 2 * kPad - titleHeight;
        // The small addition keeps an exact fit from being rounded down a row: 240 units of room
        // at 48 a row must give 5, even if the division lands just under it.
        return room > 0 ? static_cast<std::size_t>(std::floor(room / rowHeight + 1e-4f)) : 0;
    };
    const float one = std::min(kMaxColumnWidth, roomW - 2 * kPad);
    // Three pads: left, between and right. A room 600 wide gives columns of 276, enough for two;
    // 540 gives 246, below the minimum, so only one column is tried.
    const float half = std::min(kMaxColumnWidth, (roomW - 3 * kPad) / 2);
    const bool twoFit = half >= kMinColumnWidth && settings > 0 && buttons > 0;

    // Everything on one page: one column, then two, each with roomy rows first.
    for (float h : kRowHeights) {
        // Two columns at one height are tried before one column at the next smaller height. With
        // text 20, eight rows of 64 need 16 + 56 + 512 + 16 = 600; in a room 560 high they go into
        // two columns of four, 344 high, and keep the 64.
        if (heightFor(all, h) <= roomH) return {false, one, h, heightFor(all, h), 0, settings, 1};
        if (!twoFit) continue;
        // The left column takes half of all rows, rounded up, but holds settings only. Six
        // settings and three buttons split as 5 and 4, the sixth setting standing above the
        // buttons.
        const std::size_t left = std::min(settings, (all + 1) / 2);
        const float height = heightFor(std::max(left, all - left), h);
        if (height <= roomH) return {true, half, h, height, left, settings, 1};
    }
    // Pages of settings at a thumb's row height, the buttons and the pager on each.
    const std::size_t cap = fitting(kTightRowHeight);
    // The pager counts as one more row beside the buttons, since both are on every page.
    const std::size_t fixed = buttons + 1;
    Arrangement best{false, one, kTightRowHeight, 0, 0, 0, 1};
    if (cap > fixed) best.perPage = cap - fixed;
    // Two columns are taken only when they show more settings a page. With 5 rows a column and 3
    // buttons, one column leaves 5 - 4 = 1 setting and two leave 10 - 4 = 6.
    if (twoFit && 2 * cap > fixed && 2 * cap - fixed > best.perPage)
        best = {true, half, kTightRowHeight, 0, cap, 2 * cap - fixed, 1};
    if (best.perPage == 0) {  // no page fits: one column, shrunk to the screen
        return {false,
                std::max(one, kMinColumnWidth),
                kTightRowHeight,
                heightFor(all, kTightRowHeight),
                0,
                settings,
                1};
    }
    // Division rounded up, so a part-filled last page counts: 7 settings at 3 a page make 3 pages.
    best.pages = (settings + best.perPage - 1) / best.perPage;
    // The height of a full column, even for a shorter last page, so the panel does not change size
    // as pages turn.
    best.height = heightFor(cap, kTightRowHeight);
    return best;
}

// Works both ways and may be repeated: each position is computed from the anchors stored on the
// first pass, not from the current ones. Those are matched by index, so the row's children must
// keep their order and number.
void SettingsMenuLayout::giveWay(Row& r, bool narrow) {
    if (!r.labelGivesWay || !r.row) return;
    if (r.label) r.label->gameObject().setActive(!narrow);
    // The controls keep their order and spread over the whole row instead of its control part.
    std::size_t n = 0;
    for (engine::GameObject* child : r.row->children()) {
        if (r.label && child == &r.label->gameObject()) continue;
        auto* rect = child->getComponent<engine::RectTransform>();
        if (!rect) continue;
        if (r.wideAnchors.size() <= n) r.wideAnchors.push_back(rect->anchorMin.x);  // as built
        const float wide = r.wideAnchors[n++];
        // Maps the control part of the row onto the whole of it. A control at 0.36 moves to 0, and
        // a second one at 0.36 + 0.55 * 0.64 = 0.712 moves to 0.55.
        const float at = narrow ? (wide - kLabelShare) / (1 - kLabelShare) : wide;
        rect->anchorMin.x = rect->anchorMax.x = at;
    }
}

void SettingsMenuLayout::layOut(const RectF& area) {
    auto* self = gameObject().getComponent<engine::RectTransform>();
    if (!self) return;
    area_ = area;
    std::vector<Row*> settings, buttons;
    // Splits the list by kind and keeps the list's order within each; the pager is in neither
    // group.
    for (Row& r : rows) (r.button ? buttons : settings).push_back(&r);
    const float roomW = std::max(0.0f, area.w - 2 * kMargin);
    const float roomH = std::max(0.0f, area.h - 2 * kMargin);
    const Arrangement a = arrange(roomW, roomH, settings.size(), buttons.size());
    pageCount_ = static_cast<int>(a.pages);
    // A new area can need fewer pages than the last one, so a page that no longer exists becomes
    // the last that does.
    page_ = std::clamp(page_, 0, pageCount_ - 1);

    // This page's rows: its settings, then the pager when there are pages, then the buttons.
    std::vector<Row*> shown;
    const std::size_t first = static_cast<std::size_t>(page_) * a.perPage;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const bool here = i >= first && i < first + a.perPage;
        settings[i]->row->setActive(here);
        if (here) shown.push_back(settings[i]);
    }
    const std::size_t shownSettings = shown.size();
    if (pager.row) {
        pager.row->setActive(a.pages > 1);
        if (a.pages > 1) {
            shown.push_back(&pager);
            // The last page says BACK because the next turn wraps round to the first.
            if (pager.label) pager.label->text = page_ + 1 < pageCount_ ? "MORE" : "BACK";
        }
    }
    shown.insert(shown.end(), buttons.begin(), buttons.end());
    // Without pages this repeats the split arrange() measured; with pages the left column is
    // filled first, up to its capacity.
    const std::size_t leftRows = !a.twoColumns ? shown.size()
                                 : a.pages > 1 ? std::min(shownSettings, a.leftRows)
                                               : std::min(shownSettings, (shown.size() + 1) / 2);

    const float column = std::max(a.column, 0.0f);
    // A narrow column takes the smaller text, so that its labels fit beside their controls.
    const bool narrow = column < kRoomyColumn;
    const float text = narrow ? std::min(textSize, compactTextSize) : textSize;
    sizeTexts(gameObject(), text, title);
    for (Row& r : rows) giveWay(r, narrow);
    if (title) title->fontSize = 2 * text;
    const float titleHeight = 2 * textSize + kPad;
    const float width = (a.twoColumns ? 2 * column + kPad : column) + 2 * kPad;
    const float height = a.height;
    // Only a screen too small for any arrangement shrinks the menu (and its targets with it).
    const float scale = std::clamp(std::min(roomW / width, roomH / height), 0.0f, 1.0f);

    self->setAnchors({0, 0});
    self->setPivot({0.5f, 0.5f});
    // The pivot is the panel's centre, so a scale below 1 shrinks it about the middle of the area.
    self->anchoredPosition = {area.x + area.w / 2, area.y + area.h / 2};
    self->localScale = {scale, scale};
    self->setSize(width, height);

    if (title)
        place(&title->gameObject(),
              {kPad, height - kPad - titleHeight, width - 2 * kPad, titleHeight});
    // Each column keeps its own running top, lowered by a row before placing because a rectangle
    // starts at its lower edge. At height 344 with text 20 the tops start at 272, and four rows of
    // 64 end at 16, the bottom pad.
    const float firstTop = height - kPad - titleHeight;
    float left = firstTop, right = firstTop;
    const float rowHeight = a.rowHeight;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Row& r = *shown[i];
        const bool rightColumn = a.twoColumns && i >= leftRows;
        float& y = rightColumn ? right : left;
        y -= rowHeight;
        const float x = kPad + (rightColumn ? column + kPad : 0);
        // Closer rows keep their buttons as tall as the toggles beside them.
        const float inset = rowHeight < kMenuRowHeight ? 0 : kButtonInset;
        if (r.button)
            place(r.row, {x, y + inset, column, rowHeight - 2 * inset});
        else
            place(r.row, {x, y, column, rowHeight});
    }
}

void SettingsMenuLayout::turnPage() {
    page_ = pageCount_ > 1 ? (page_ + 1) % pageCount_ : 0;
    layOut(area_);
}

}  // namespace flagrunner
