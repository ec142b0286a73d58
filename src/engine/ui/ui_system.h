#pragma once
// UiSystem: the interface service. It routes pointer events to widgets and turns the widgets of
// every active canvas into canvas-space quads. Set it on the world with
// world.setService<engine::UiSystem>(std::make_shared<engine::UiSystem>()); canvases join it
// when they wake (or on their next frame, if the service came later).
//
// Order: a canvas draws its tree depth first, an object before its children and children in
// sibling order, so later siblings and children are on top. A press goes to the topmost thing
// under the point that takes presses: a selectable widget, or a graphic marked raycastTarget
// (a panel), in which case the press goes to the selectable it belongs to (itself or an
// ancestor) or, if none, stops there. Inactive objects and disabled components are skipped.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/render/draw_list.h"

namespace engine {

class Canvas;
class GameObject;
class Selectable;
class Text;
struct UiLayout;

class UiSystem {
  public:
    // Called by Canvas; joining twice is harmless.
    void addCanvas(Canvas& canvas);

    // Delivers one pointer event. Each pointer id keeps the widget it went down on until it is
    // released or cancelled, so two fingers can hold two buttons. A held widget that is hidden
    // or disabled gets its release (not over it) at the next dispatch or collect, so nothing it
    // holds down can stick; a destroyed one is forgotten.
    void dispatch(const PointerEvent& event);
    // Releases every held pointer (the app lost focus, say), without clicks.
    void releaseAll();

    // Appends the quads of every active canvas, bottom canvas first, in draw order.
    void collect(DrawList& out);

    // A widget that takes presses, where it is, and whether a press at its centre reaches it (or
    // something over it takes the press instead).
    struct Target {
        Selectable* widget = nullptr;
        RectF rect;  // canvas units
        bool reachable = false;
    };
    // Every enabled selectable shown by an active canvas, bottom canvas first, in draw order.
    std::vector<Target> targets() const;

    // A text shown by an active canvas: where its lines fall and its letters' height (canvas
    // units), in draw order.
    struct ShownText {
        const Text* text = nullptr;
        RectF rect;
        float letterHeight = 0;
    };
    std::vector<ShownText> texts() const;

    // The topmost thing under a point (canvas units) that takes presses, or nullptr.
    const GameObject* topmostAt(Vec2 canvasPoint) const { return hitTest(canvasPoint).object; }
    // Whether a point (canvas units) lies over something of the interface that takes presses.
    bool pointerOverInterface(Vec2 canvasPoint) const;
    // The widget a pointer is holding, or nullptr.
    Selectable* pressedBy(std::int64_t pointerId) const;

  private:
    struct Hit {
        GameObject* object = nullptr;  // what the point landed on
        Selectable* target = nullptr;  // who gets the press (nullptr: blocked)
    };
    // The active canvases, back to front, into `live` (its buffer kept).
    void liveCanvases(std::vector<Canvas*>& live) const;
    Hit hitTest(Vec2 p) const;
    void releaseLostPresses();
    void release(std::int64_t pointerId, PointerEvent event, bool allowClick);

    struct Press {
        Ref<Selectable> widget;
        Vec2 lastPosition;
    };

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> drawn_;           // collect()'s canvases, kept between frames
    mutable std::vector<Canvas*> tested_;  // hitTest()'s
    std::map<std::int64_t, Press> pressed_;
};

}  // namespace engine
