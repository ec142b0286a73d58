/*
 * Walks the object trees of the active canvases to draw them, to find what lies under a point and
 * to list widgets and texts. The walks derive each layout from the parent's on the way down, so
 * drawing and hit testing agree on where things are. Pointer events go through a hit test on Down;
 * the widget found is then held by pointer id, and later events go to it wherever the pointer
 * moves. Widget handlers can re-enter this class, so held presses are stored or erased before
 * handlers are called.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Looks only at the object's own flag: a walk reaches a child through its parent, so an inactive
// ancestor has already cut off the branch.
bool usable(const GameObject& o) {
    return o.activeSelf() && !o.destroyed();
}

// All four edges count as inside, so a point on the shared edge of two neighbours lies in both,
// and the order of the search decides between them.
bool contains(const RectF& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

void drawTree(const GameObject& object, const UiLayout& parent, UiQuadSink& out) {
    const auto* rt = object.getComponent<RectTransform>();
    // Without a RectTransform there is no layout to hand down, so the whole branch ends here. The
    // other walks stop at the same place, which keeps undrawn things from taking presses.
    if (!rt) return;
    const UiLayout layout = rt->layoutWithin(parent);
    for (const auto& c : object.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled)
            g->emit(layout, out);
    for (const GameObject* child : object.children())
        if (usable(*child)) drawTree(*child, layout, out);
}

// Whether the object itself takes presses: a selectable, or a graphic that stops the pointer.
bool takesPresses(const GameObject& object) {
    // Whether a selectable is interactable is not asked: one that is not still takes the press and
    // so shields what lies beneath it.
    for (const auto& c : object.components()) {
        if (!c->enabled) continue;
        if (dynamic_cast<const Selectable*>(c.get())) return true;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget)
            return true;
    }
    return false;
}

// Climbs from the object hit, starting with the object itself, so a press on a button's label
// finds the button. The object holding the canvas is still searched, but nothing above it, so a
// nested canvas does not pass presses to widgets outside it.
Selectable* owningSelectable(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled) return s;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Topmost first: later children before earlier ones, children before their parent.
GameObject* hitTree(GameObject& object, const UiLayout& parent, Vec2 p) {
    const auto* rt = object.getComponent<RectTransform>();
    if (!rt) return nullptr;
    const UiLayout layout = rt->layoutWithin(parent);
    const auto& children = object.children();
    // Runs against the drawing order, so the first hit is the one drawn last. Children are tried
    // before the parent's own rectangle is checked, so a child that sticks out of its parent can
    // still be pressed.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (usable(**it))
            if (GameObject* hit = hitTree(**it, layout, p)) return hit;
    if (takesPresses(object) && contains(layout.canvasRect(), p)) return &object;
    return nullptr;
}

void collectTargets(const GameObject& object, const UiLayout& parent,
                    std::vector<UiSystem::Target>& out) {
    const auto* rt = object.getComponent<RectTransform>();
    if (!rt) return;
    const UiLayout layout = rt->layoutWithin(parent);
    for (const auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled)
            out.push_back({s, layout.canvasRect(), false});
    for (const GameObject* child : object.children())
        if (usable(*child)) collectTargets(*child, layout, out);
}

void collectTexts(const GameObject& object, const UiLayout& parent,
                  std::vector<UiSystem::ShownText>& out) {
    const auto* rt = object.getComponent<RectTransform>();
    if (!rt) return;
    const UiLayout layout = rt->layoutWithin(parent);
    for (const auto& c : object.components())
        if (const auto* t = dynamic_cast<const Text*>(c.get());
            t && t->enabled && !t->text.empty() && t->color.a > 0) {
            const RectF r = t->drawnRect(layout);
            if (r.w > 0 && r.h > 0) out.push_back({t, r, t->letterHeight(layout)});
        }
    for (const GameObject* child : object.children())
        if (usable(*child)) collectTexts(*child, layout, out);
}

}  // namespace

std::vector<UiSystem::ShownText> UiSystem::texts() const {
    std::vector<ShownText> out;
    std::vector<Canvas*> live;
    liveCanvases(live);
    for (Canvas* canvas : live) {
        const GameObject& root = canvas->gameObject();
        if (const auto* rt = root.getComponent<RectTransform>())
            collectTexts(root, rt->rootParentLayout(), out);
    }
    return out;
}

std::vector<UiSystem::Target> UiSystem::targets() const {
    std::vector<Target> out;
    std::vector<Canvas*> live;
    liveCanvases(live);
    for (Canvas* canvas : live) {
        const GameObject& root = canvas->gameObject();
        if (const auto* rt = root.getComponent<RectTransform>())
            collectTargets(root, rt->rootParentLayout(), out);
    }
    // A rectangle at (10, 20) of size 40 by 10 is tested at (30, 25). Comparing the target, not
    // the object hit, lets a widget covered by its own label count as reachable.
    for (Target& t : out)
        t.reachable =
            hitTest({t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2}).target == t.widget;
    return out;
}

void UiSystem::addCanvas(Canvas& canvas) {
    // Entries of canvases that are gone are dropped whenever one joins, so the list does not grow
    // as scenes come and go.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.push_back(refTo(&canvas));
}

void UiSystem::liveCanvases(std::vector<Canvas*>& live) const {
    live.clear();
    for (const auto& c : canvases_)
        if (c && c->isActiveAndEnabled()) live.push_back(c.get());
    // Stable, in place: a handful of canvases, and std::stable_sort asks for a buffer each time.
    for (std::size_t i = 1; i < live.size(); ++i)
        for (std::size_t j = i; j > 0 && live[j]->sortOrder < live[j - 1]->sortOrder; --j)
            std::swap(live[j], live[j - 1]);
}

UiSystem::Hit UiSystem::hitTest(Vec2 p) const {
    std::vector<Canvas*>& live = tested_;  // nothing below tests again
    liveCanvases(live);
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        GameObject& root = (*it)->gameObject();
        const auto* rt = root.getComponent<RectTransform>();
        if (!rt) continue;
        // The first hit ends the search even when no selectable owns it, so a plain panel blocks
        // the canvases below.
        if (GameObject* object = hitTree(root, rt->rootParentLayout(), p))
            return {object, owningSelectable(object)};
    }
    return {};
}

void UiSystem::collect(DrawList& out) {
    // Handlers run by these releases may change the interface, so they come before the canvases
    // are listed and drawn.
    releaseLostPresses();
    // One past the highest order among the canvas-space quads already in the list: orders 2 and 5
    // give 6, and none gives 0. Quads of other spaces do not count.
    int first = 0;
    for (const DrawQuad& q : out.quads())
        if (q.space == DrawSpace::Canvas) first = std::max(first, q.order + 1);
    UiQuadSink sink(out, first);
    liveCanvases(drawn_);
    for (Canvas* canvas : drawn_) {
        const GameObject& root = canvas->gameObject();
        if (const auto* rt = root.getComponent<RectTransform>())
            drawTree(root, rt->rootParentLayout(), sink);
    }
}

bool UiSystem::pointerOverInterface(Vec2 canvasPoint) const {
    return hitTest(canvasPoint).object != nullptr;
}

Selectable* UiSystem::pressedBy(std::int64_t pointerId) const {
    auto it = pressed_.find(pointerId);
    // A widget destroyed while held gives nullptr too, even before its entry is cleared away.
    return it == pressed_.end() ? nullptr : it->second.widget.get();
}

void UiSystem::dispatch(const PointerEvent& event) {
    releaseLostPresses();
    switch (event.phase) {
        case PointerPhase::Down: {
            // A pointer that goes down again without having come up lets go of the old widget.
            if (pressed_.count(event.pointerId)) release(event.pointerId, event, false);
            // Tested after the old press is released, as that release may have changed what is
            // under the point.
            Selectable* target = hitTest(event.position).target;
            // Nothing is stored in this case, so the Move and Up that follow find no entry and do
            // nothing.
            if (!target || !target->interactable) return;
            // Stored before the widget hears of it, so a handler asking pressedBy() already gets
            // this widget.
            pressed_[event.pointerId] = Press{refTo(target), event.position};
            target->pointerDown(event);
            return;
        }
        case PointerPhase::Move: {
            auto it = pressed_.find(event.pointerId);
            if (it == pressed_.end()) return;
            // Kept for a later Cancel, which has no pointer position of its own. It is written
            // before the handler runs, since that may erase the entry.
            it->second.lastPosition = event.position;
            if (Selectable* s = it->second.widget.get()) s->pointerMove(event);
            return;
        }
        case PointerPhase::Up:
            release(event.pointerId, event, true);
            return;
        case PointerPhase::Cancel:
            release(event.pointerId, event, false);
            return;
    }
}

void UiSystem::release(std::int64_t pointerId, PointerEvent event, bool allowClick) {
    auto it = pressed_.find(pointerId);
    if (it == pressed_.end()) return;
    // A copy, because the entry it comes from is erased next.
    Ref<Selectable> widget = it->second.widget;
    pressed_.erase(it);  // before any handler runs, which may dispatch again
    Selectable* s = widget.get();
    if (!s) return;
    // The release counts as over the widget only if a fresh hit test still leads to it; sliding
    // off, or something now covering it, gives false. A cancel skips the test.
    bool over = allowClick && hitTest(event.position).target == s;
    s->pointerUp(event, over);
}

// Works in two steps because release() erases from the map and runs handlers that may change it,
// which would upset the loop. Destroyed widgets have no one to tell and are erased on the spot.
void UiSystem::releaseLostPresses() {
    std::vector<std::pair<std::int64_t, Vec2>> lost;
    for (auto it = pressed_.begin(); it != pressed_.end();) {
        Selectable* s = it->second.widget.get();
        if (!s) {
            it = pressed_.erase(it);
            continue;
        }
        if (!s->isActiveAndEnabled()) lost.emplace_back(it->first, it->second.lastPosition);
        ++it;
    }
    // release() looks the id up again, so one already let go by an earlier handler is passed over.
    for (const auto& [id, position] : lost)
        release(id, PointerEvent{id, PointerPhase::Cancel, position}, false);
}

void UiSystem::releaseAll() {
    std::vector<std::pair<std::int64_t, Vec2>> held;
    // Copied out first for the same reason as in releaseLostPresses(): each release changes the
    // map.
    for (const auto& [id, press] : pressed_) held.emplace_back(id, press.lastPosition);
    for (const auto& [id, position] : held)
        release(id, PointerEvent{id, PointerPhase::Cancel, position}, false);
}

}  // namespace engine
