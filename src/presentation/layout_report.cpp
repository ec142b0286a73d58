/*
 * Takes a snapshot of the interface, then turns it into JSON. reportLayout gathers rectangles from
 * the screen layout, the object tree and the UI system, passes them through one letterbox so that
 * they land in window points, and stores two factors beside them: canvas units and CSS pixels per
 * point. layoutReportJson needs no world, as it only multiplies the stored rectangles by those
 * factors. A rectangle must therefore stay in window points until then, or it would be scaled
 * twice.
 */
#include "presentation/layout_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "controls/play_options.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "platform/stick_zone.h"
#include "presentation/radar_marker.h"
#include "presentation/screen_layout.h"
#include "shell/title_motion.h"

namespace flagrunner {

namespace {
constexpr const char* kAdBanner = "AdsBanner";
constexpr const char* kLogo = "Logo";

const ScreenLayout* findLayout(engine::World& world) {
    engine::GameObject* canvas = world.find("Canvas");
    return canvas ? canvas->getComponent<ScreenLayout>() : nullptr;
}

// Counts an object as its own ancestor, since the walk starts at `o` itself; the text check in
// reportLayout relies on this.
bool isAncestorOf(const engine::GameObject* a, const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}

// Density-independent points (a CSS pixel on a phone) per window point: a window point is at
// least one, and more on a dense screen whose system does not scale (Screen).
float cssPerPoint(const engine::Screen* screen) {
#ifdef __EMSCRIPTEN__
    (void)screen;
    return 1;  // the page's own points are CSS pixels
#else
    if (!screen || screen->pixelWidth <= 0 || screen->windowWidth <= 0) return 1;
    const float dpi = screen->dpiOverride > 0 ? screen->dpiOverride : screen->dpi;
    // Pixels per inch times points per pixel gives window points per inch, and kDpInch turns that
    // into window points per density-independent point. Where the system scales, pixelWidth
    // exceeds windowWidth and brings the figure down.
    const float perPoint = dpi * static_cast<float>(screen->windowWidth) /
                           static_cast<float>(screen->pixelWidth) / engine::Screen::kDpInch;
    // Two window points to a density-independent one give 0.5. The floor of 1 keeps a coarse
    // screen from reporting more than one CSS pixel per point.
    return 1 / std::max(1.0f, perPoint);
#endif
}

void collectMarkers(engine::GameObject& o, const engine::Letterbox& box,
                    std::vector<TouchTarget>& out) {
    // Returning here drops the whole subtree, so a marker under a hidden parent is left out
    // although its own flag is still on.
    if (!o.activeSelf()) return;
    if (o.getComponent<map>())
        if (const auto* r = o.getComponent<engine::RectTransform>())
            out.push_back({o.name, box.rectToOutput(r->worldRect()), true});
    for (engine::GameObject* child : o.children()) collectMarkers(*child, box, out);
}
// Panels: raycast pictures that belong to no button (a button's own picture is a target).
void collectPanels(engine::GameObject& o, const engine::Letterbox& box,
                   std::vector<TouchTarget>& out) {
    // As in collectMarkers, a hidden object hides its children too. A panel does not end the walk,
    // so panels nested in it are listed as well, parents first.
    if (!o.activeSelf()) return;
    const auto* image = o.getComponent<engine::Image>();
    if (image && image->enabled && image->raycastTarget && image->sprite &&
        !o.getComponent<engine::Selectable>())
        if (const auto* r = o.getComponent<engine::RectTransform>())
            out.push_back({o.name, box.rectToOutput(r->worldRect()), true});
    for (engine::GameObject* child : o.children()) collectPanels(*child, box, out);
}

// Where the logo is drawn, stretched over the heights its ride takes it to.
std::optional<engine::RectF> logoReach(engine::World& world, const engine::Letterbox& box) {
    const engine::GameObject* logo = world.find(kLogo);
    const auto* r =
        logo && logo->activeInHierarchy() ? logo->getComponent<engine::RectTransform>() : nullptr;
    if (!r) return std::nullopt;
    engine::RectF rect = r->worldRect();
    const float ride = playOptions().reducedMotion ? 0 : TitleMotion::kBobHeight;
    // Widened in canvas units, before the conversion, because the ride is measured in them. With a
    // ride of 10, a logo at y 100 and 50 high becomes y 90 and 70 high, covering both ends of the
    // movement.
    rect.y -= ride;
    rect.h += 2 * ride;
    return box.rectToOutput(rect);
}
}  // namespace

LayoutReport reportLayout(engine::World& world) {
    LayoutReport report;
    const engine::Screen fallback;
    const engine::Screen* screen = world.service<engine::Screen>();
    // Without a screen service the default canvas is fitted to itself, so the report still has a
    // size and a usable scale.
    const engine::Letterbox box =
        screen ? screen->windowLetterbox()
               : engine::Letterbox::fit(fallback.canvasSize, fallback.canvasSize);
    report.screen = box.outputSize;
    // The letterbox scale is window points per canvas unit, so a scale of 0.5 gives 2 units per
    // point. The guard avoids dividing by zero.
    report.unitsPerPoint = box.scale > 0 ? 1 / box.scale : 1;
    report.cssPerPoint = cssPerPoint(screen);
    // A square window counts as landscape, since portrait needs the height to be strictly greater.
    report.orientation =
        box.outputSize.y > box.outputSize.x ? Orientation::Portrait : Orientation::Landscape;
    if (const ScreenLayout* layout = findLayout(world)) {
        report.mazeView = box.rectToOutput(layout->current().mazeView);
        // A hidden radar leaves both its rectangle and its markers out, while the maze view is
        // still reported.
        if (layout->radar && layout->radar->activeInHierarchy()) {
            report.radar = box.rectToOutput(layout->current().radar);
            collectMarkers(*layout->radar, box, report.radarMarkers);
        }
    }
    if (const engine::GameObject* banner = world.find(kAdBanner);
        banner && banner->activeInHierarchy())
        if (const auto* r = banner->getComponent<engine::RectTransform>())
            report.adBanner = box.rectToOutput(r->worldRect());
    report.logo = logoReach(world, box);
    if (engine::GameObject* canvas = world.find("Canvas"))
        collectPanels(*canvas, box, report.panels);

    const auto* ui = world.service<engine::UiSystem>();
    // Targets, zones and texts come from the UI system alone; without one they stay empty and the
    // rest of the report stands.
    if (!ui) return report;
    for (const engine::UiSystem::Target& t : ui->targets()) {
        // Sorted out before the targets are filled, so a stick zone never appears in both lists.
        if (dynamic_cast<const platform::StickZone*>(t.widget)) {
            report.zones.push_back(
                {t.widget->gameObject().name, box.rectToOutput(t.rect), t.reachable});
            continue;
        }
        report.targets.push_back(
            {t.widget->gameObject().name, box.rectToOutput(t.rect), t.reachable});
        // The handle takes its reachability from the slider, not from a test of its own, and
        // carries the slider's name in partOf so that a reader can pair the two.
        const auto* slider = dynamic_cast<const engine::Slider*>(t.widget);
        if (const engine::RectTransform* handle = slider ? slider->handle() : nullptr)
            report.targets.push_back({handle->gameObject().name,
                                      box.rectToOutput(handle->worldRect()), t.reachable,
                                      t.widget->gameObject().name});
    }
    for (const engine::UiSystem::ShownText& t : ui->texts()) {
        // Under a panel drawn over it, a text is out of sight.
        const engine::GameObject* over =
            ui->topmostAt({t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2});
        // Only the text's centre is tested. A label on a button stays, because the topmost object
        // there is the label's own parent; a label beneath an unrelated panel goes. With nothing
        // at that point the text is kept.
        if (over && !isAncestorOf(over, &t.text->gameObject())) continue;
        report.texts.push_back(
            {t.text->text, box.rectToOutput(t.rect), t.letterHeight * box.scale});
    }
    return report;
}

namespace {
nlohmann::json rectJson(const engine::RectF& r, float scale) {
    return {{"x", r.x * scale}, {"y", r.y * scale}, {"w", r.w * scale}, {"h", r.h * scale}};
}

// Scales position and size alike, so both versions keep the window's top-left origin; the "units"
// rectangle is not in the canvas's own bottom-left coordinates. With 2 units per point, a width of
// 30 points is written as 60 units.
nlohmann::json both(const engine::RectF& r, const LayoutReport& report) {
    return {{"units", rectJson(r, report.unitsPerPoint)}, {"css", rectJson(r, report.cssPerPoint)}};
}

nlohmann::json targetsJson(const std::vector<TouchTarget>& list, const LayoutReport& report) {
    nlohmann::json out = nlohmann::json::array();
    for (const TouchTarget& t : list) {
        nlohmann::json one = both(t.rect, report);
        one["name"] = t.name;
        one["reachable"] = t.active;
        // Left out for ordinary targets, so the key's presence marks a slider's handle.
        if (!t.partOf.empty()) one["partOf"] = t.partOf;
        out.push_back(std::move(one));
    }
    return out;
}
}  // namespace

std::string layoutReportJson(const LayoutReport& report, const std::string& scene) {
    nlohmann::json j;
    j["scene"] = scene;
    j["orientation"] = report.orientation == Orientation::Portrait ? "portrait" : "landscape";
    j["screen"] = both({0, 0, report.screen.x, report.screen.y}, report);
    // An absent rectangle becomes a JSON null, so the key is there whatever the scene shows.
    auto optional = [&](const std::optional<engine::RectF>& r) {
        return r ? both(*r, report) : nlohmann::json();
    };
    j["mazeView"] = optional(report.mazeView);
    j["radar"] = optional(report.radar);
    j["radarMarkers"] = targetsJson(report.radarMarkers, report);
    j["adBanner"] = optional(report.adBanner);
    j["targets"] = targetsJson(report.targets, report);
    j["zones"] = targetsJson(report.zones, report);
    nlohmann::json texts = nlohmann::json::array();
    for (const ShownText& t : report.texts) {
        nlohmann::json one = both(t.rect, report);
        one["text"] = t.text;
        one["letterHeight"] = {{"units", t.letterHeight * report.unitsPerPoint},
                               {"css", t.letterHeight * report.cssPerPoint}};
        texts.push_back(std::move(one));
    }
    j["texts"] = std::move(texts);
    j["logo"] = optional(report.logo);
    j["panels"] = targetsJson(report.panels, report);
    // Indents by one space a level. The strings must be valid UTF-8, as dump throws otherwise.
    return j.dump(1);
}

}  // namespace flagrunner
