/*
 * Gathers the usable widgets under one object, sorts them into rows by their place on the canvas
 * and moves a focus among them. The list is not cached: items() walks the tree at each query, so
 * focused() gives null once the stored item is inactive, disabled or no longer interactable. The
 * methods that change the focus or the mark's visibility finish in placeMark(), which turns that
 * state into the frame on screen, and lateUpdate() repeats it to follow the layout.
 */
#include "engine/ui/focus_group.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {

struct Placed {
    Selectable* item;
    Vec2 centre;
    float height;
};

RectF canvasRectOf(const Selectable& item) {
    const RectTransform* rect = item.gameObject().getComponent<RectTransform>();
    return rect ? rect->worldRect() : RectF{};
}

// An inactive object ends the walk for its whole subtree. `skip` keeps the mark's own objects out;
// while it is null nothing matches it, so the list also works before the mark is built.
void collect(const GameObject& object, const GameObject* skip, std::vector<Selectable*>& out) {
    if (&object == skip || !object.activeSelf()) return;
    for (const auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled && s->interactable)
            out.push_back(s);
    for (const GameObject* child : object.children()) collect(*child, skip, out);
}

// Two items are in one row when their centres are closer in height than half the lower item.
bool sameRow(const Placed& a, const Placed& b) {
    // With heights 60 and 100 the limit is 30: centres 25 apart share a row, centres 30 apart do
    // not.
    return std::fabs(a.centre.y - b.centre.y) < std::min(a.height, b.height) / 2;
}

std::vector<Placed> placedItems(const std::vector<Selectable*>& items) {
    std::vector<Placed> out;
    for (Selectable* s : items) {
        const RectF r = canvasRectOf(*s);
        out.push_back({s, {r.x + r.w / 2, r.y + r.h / 2}, r.h});
    }
    return out;
}

// One place on from i among n, forwards or back, wrapping round.
std::size_t stepped(std::size_t i, std::size_t n, int sign) {
    // Going back adds n - 1 because the index is unsigned: from 0 among 4, (0 + 3) % 4 gives 3.
    // `n` must not be zero.
    return (i + (sign > 0 ? 1 : n - 1)) % n;
}

// Rows from the top of the screen (canvas y points up), each from the left.
std::vector<std::vector<Placed>> rowsOf(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
    std::vector<std::vector<Placed>> rows;
    for (const Placed& p : placed) {
        // Each item is compared with the row's first, highest item, not with its neighbour, so a
        // staircase cannot chain into one row. With items 40 high centred at 100, 85 and 70, the
        // second joins the first (15 < 20) and the third starts a new row (30).
        if (rows.empty() || !sameRow(rows.back().front(), p)) rows.emplace_back();
        rows.back().push_back(p);
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
    return rows;
}

}  // namespace

void FocusGroup::setPreferred(Selectable* item) {
    preferred_ = refTo(item);
}

std::vector<Selectable*> FocusGroup::items() const {
    std::vector<Selectable*> found;
    collect(gameObject(), mark_.get(), found);
    std::vector<Selectable*> ordered;
    for (const auto& row : rowsOf(placedItems(found)))
        for (const Placed& p : row) ordered.push_back(p.item);
    return ordered;
}

Selectable* FocusGroup::focused() const {
    Selectable* item = focused_.get();
    if (!item) return nullptr;
    const std::vector<Selectable*> all = items();
    // The reference can outlive the item's eligibility, so the item must also be in the current
    // list.
    return std::find(all.begin(), all.end(), item) != all.end() ? item : nullptr;
}

void FocusGroup::focusFirst() {
    const std::vector<Selectable*> all = items();
    Selectable* first = all.empty() ? nullptr : all.front();
    if (Selectable* p = preferred_.get(); p && std::find(all.begin(), all.end(), p) != all.end())
        first = p;
    focused_ = refTo(first);
    markShown_ = true;
    placeMark();
}

void FocusGroup::move(Direction direction) {
    Selectable* current = focused();
    if (!current) {
        focusFirst();
        return;
    }
    markShown_ = true;
    const auto rows = rowsOf(placedItems(items()));
    // focused() has just found `current` in items(), so the search below succeeds and no row is
    // empty; stepped() therefore never divides by zero.
    std::size_t row = 0, column = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].item == current) row = r, column = c;
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    // Down counts as +1 because row numbers grow downwards, although canvas y grows upwards.
    const int sign = direction == Direction::Right || direction == Direction::Down ? 1 : -1;
    if (horizontal) {
        // A slider uses up left and right for its value, so these directions never move the focus
        // off it.
        if (auto* slider = dynamic_cast<Slider*>(current)) {
            slider->step(sign);
        } else {
            const auto& r = rows[row];
            focused_ = refTo(r[stepped(column, r.size(), sign)].item);
        }
    } else {
        const auto& target = rows[stepped(row, rows.size(), sign)];
        // The item straight above or below, or the nearest to it.
        const float x = rows[row][column].centre.x;
        // The strict comparison keeps the leftmost item on a tie: from x 200, items at 150 and 250
        // are equally far and 150 wins.
        const Placed* best = &target.front();
        for (const Placed& p : target)
            if (std::fabs(p.centre.x - x) < std::fabs(best->centre.x - x)) best = &p;
        focused_ = refTo(best->item);
    }
    placeMark();
}

void FocusGroup::press() {
    Selectable* item = focused();
    // With no mark on screen the player cannot see what a press would do: show it first.
    if (!item || !markShown_) {
        if (!item) focusFirst();
        markShown_ = true;
        placeMark();
        return;
    }
    // Handlers run from here may destroy objects, so this stays the last statement and no member
    // is used after it.
    item->activate();
}

void FocusGroup::hideMark() {
    markShown_ = false;
    placeMark();
}

void FocusGroup::start() {
    buildMark();
}

void FocusGroup::lateUpdate() {
    placeMark();  // the layout may have changed (a new window size, another row)
}

// The colour and thickness are read only here, so later changes to them do not reach a built mark;
// the padding is read at each placement.
void FocusGroup::buildMark() {
    if (mark_) return;
    GameObject& mark = createUiObject(world(), "FocusMark", &gameObject());
    // Four bars along the edges of the mark's rectangle.
    struct Bar {
        Vec2 anchorMin, anchorMax, pivot;
        bool acrossWidth;
    };
    // Each bar is anchored to a whole edge with its pivot on that edge, so it grows inwards and
    // follows the mark's size by itself. In a mark 200 by 80 with thickness 6, the top bar is 200
    // wide and covers heights 74 to 80.
    static constexpr Bar kBars[] = {
        {{0, 1}, {1, 1}, {0.5f, 1}, true},
        {{0, 0}, {1, 0}, {0.5f, 0}, true},
        {{0, 0}, {0, 1}, {0, 0.5f}, false},
        {{1, 0}, {1, 1}, {1, 0.5f}, false},
    };
    for (const Bar& bar : kBars) {
        GameObject& o = createUiObject(world(), "FocusMarkBar", &mark);
        auto* rect = o.getComponent<RectTransform>();
        rect->setAnchors(bar.anchorMin, bar.anchorMax);
        rect->setPivot(bar.pivot);
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = bar.acrossWidth ? Vec2{0, markThickness} : Vec2{markThickness, 0};
        auto& image = o.addComponent<Image>();
        image.color = markColor;
        // The frame lies over the item, so it must let pointer presses through.
        image.raycastTarget = false;
    }
    mark_ = mark.ref();
    // Focus calls made before the mark existed only stored their state; this applies it, or hides
    // the new mark. `mark_` has to be set first.
    placeMark();
}

void FocusGroup::placeMark() {
    GameObject* mark = mark_.get();
    if (!mark) return;
    Selectable* item = markShown_ ? focused() : nullptr;
    mark->setActive(item != nullptr);
    if (!item) return;
    auto* markRect = mark->getComponent<RectTransform>();
    const auto* own = gameObject().getComponent<RectTransform>();
    if (!markRect || !own) return;
    markRect->setAsLastSibling();  // over every row, also rows added later
    const RectF r = canvasRectOf(*item);
    const Vec2 scale = own->lossyScale();
    // The mark is a child of this object and inherits its scale, so canvas sizes are divided by
    // it; a zero scale is replaced by 1 to avoid dividing by zero.
    const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
    // The anchors come first because setSize() and setLocalPosition() work out their corrections
    // from them. At scale 0.5 with padding 10, an item 200 by 60 on the canvas gives a mark of 420
    // by 140 local units.
    markRect->setAnchors({0.5f, 0.5f});
    markRect->setPivot({0.5f, 0.5f});
    markRect->setSize(r.w / sx + 2 * markPadding, r.h / sy + 2 * markPadding);
    markRect->setLocalPosition(own->canvasToLocal({r.x + r.w / 2, r.y + r.h / 2}));
}

}  // namespace engine
