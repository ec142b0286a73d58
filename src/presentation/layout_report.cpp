#include "presentation/layout_report.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "platform/stick_zone.h"
#include "presentation/screen_layout.h"

namespace flagrunner {

namespace {
const ScreenLayout* findLayout(engine::World& world) {
    engine::GameObject* canvas = world.find("Canvas");
    return canvas ? canvas->getComponent<ScreenLayout>() : nullptr;
}
}  // namespace

LayoutReport reportLayout(engine::World& world) {
    LayoutReport report;
    const engine::Screen fallback;
    const engine::Screen* screen = world.service<engine::Screen>();
    const engine::Letterbox box =
        screen ? screen->windowLetterbox()
               : engine::Letterbox::fit(fallback.canvasSize, fallback.canvasSize);
    report.screen = box.outputSize;
    report.orientation =
        box.outputSize.y > box.outputSize.x ? Orientation::Portrait : Orientation::Landscape;
    if (const ScreenLayout* layout = findLayout(world))
        report.mazeView = box.rectToOutput(layout->current().mazeView);

    const auto* ui = world.service<engine::UiSystem>();
    if (!ui) return report;
    for (const engine::UiSystem::Target& t : ui->targets()) {
        if (dynamic_cast<const platform::StickZone*>(t.widget)) {
            report.zones.push_back(
                {t.widget->gameObject().name, box.rectToOutput(t.rect), t.reachable});
            continue;
        }
        report.targets.push_back(
            {t.widget->gameObject().name, box.rectToOutput(t.rect), t.reachable});
        const auto* slider = dynamic_cast<const engine::Slider*>(t.widget);
        if (const engine::RectTransform* handle = slider ? slider->handle() : nullptr)
            report.targets.push_back(
                {handle->gameObject().name, box.rectToOutput(handle->worldRect()), t.reachable});
    }
    return report;
}

}  // namespace flagrunner
