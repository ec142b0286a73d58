/*
 * Builds the title's result panel under the given canvas when a daily run has ended and its result
 * has not been shown. A full-size holder carries the DailyResultView, and the panel beneath it
 * carries five text lines and two buttons. The lines start empty: the builder only hands the view
 * pointers to them, and the buttons call back into that same view.
 */
#include "scenes/daily_builder.h"

#include "daily/daily_result_view.h"
#include "daily/daily_run.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ui_builder.h"

namespace flagrunner {

namespace {
using ui::Place;
constexpr engine::Vec2 kPanelSize{760, 620};
constexpr engine::Vec2 kButtonSize{300, 96};  // thumb-sized on a phone

// Returns the label rather than the button, which comes back through `out`, because the SHARE text
// is kept by the view.
engine::Text& button(engine::World& w, engine::GameObject* panel, const std::string& name, float x,
                     const std::string& label, engine::Button*& out) {
    out = &ui::slicedButton(w, name, panel, Place{{0.5f, 0}, {0.5f, 0}, {x, 40}, kButtonSize}, 2);
    return ui::text(w, name + "Label", &out->gameObject(),
                    Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kButtonSize.x - 20, 48}}, label, 48,
                    ui::kWhite);
}
}  // namespace

void buildDailyResult(engine::World& w, engine::GameObject* canvas) {
    const DailyRun* run = DailyRun::of(w);
    if (!run || !run->ending() || run->resultShown) return;
    engine::GameObject& holder = ui::node(w, DailyResultView::kObjectName, canvas, Place{});
    // The holder is stretched over its parent: anchors at opposite corners with a zero sizeDelta
    // give it exactly the canvas's size.
    if (auto* r = holder.getComponent<engine::RectTransform>()) {
        r->setAnchors({0, 0}, {1, 1});
        r->sizeDelta = {0, 0};
    }
    auto& view = holder.addComponent<DailyResultView>();
    engine::GameObject& panel =
        ui::panel(w, "DailyResultPanel", &holder, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, kPanelSize},
                  ui::kPanel)
            .gameObject();
    view.panel = &panel;
    auto line = [&](const std::string& name, float y, float size, engine::Color color) {
        // Anchor and pivot are at the panel's top centre, so y is negative downwards: the last
        // line, at -354 and 40 high, ends 394 down, above the buttons' top at 620 - 40 - 96 = 484.
        return &ui::text(w, name, &panel, Place{{0.5f, 1}, {0.5f, 1}, {0, y}, {720, size}}, "",
                         size, color);
    };
    view.heading = line("DailyResultTitle", -44, 40, ui::kCyan);
    view.facts = line("DailyResultFacts", -124, 44, ui::kWhite);
    view.status = line("DailyResultStatus", -204, 40, ui::kYellow);
    view.record = line("DailyResultRecord", -284, 40, ui::kWhite);
    view.history = line("DailyResultHistory", -354, 40, ui::kCyan);
    engine::Button* share = nullptr;
    engine::Button* ok = nullptr;
    view.shareLabel = &button(w, &panel, "DailyShare", -170, "SHARE", share);
    button(w, &panel, "DailyResultOk", 170, "OK", ok);
    share->onClick.add([&view] { view.share(); });
    ok->onClick.add([&view] { view.close(); });
    panel.setActive(false);
}

}  // namespace flagrunner
