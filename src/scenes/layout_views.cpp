/*
 * Registers three scenes that reach their screen without any input by reusing the play and title
 * builders. The two play variants build the whole play scene, then put a callback on an extra
 * object, which opens the panel when that object starts. The title variant works through shared
 * state instead: it leaves a finished game for the leaderboard to take.
 */
#include "scenes/layout_views.h"

#include <functional>

#include "controls/ui.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "leaderboard/last_game.h"
#include "scenes/game_scene.h"
#include "scenes/start_scene.h"

namespace flagrunner {

namespace {
// Runs `open` once the scene's controllers have woken.
class OpenOnFirstFrame : public engine::Component {
  public:
    std::function<void()> open;
    void start() override {
        // Calling an empty std::function would throw.
        if (open) open();
    }
};

void openInPlay(engine::World& w, std::function<void()> open) {
    buildGameScene(w);
    w.createObject("LayoutView").addComponent<OpenOnFirstFrame>().open = std::move(open);
}

// The initials panel opens if this score enters the device's stored top ten or may go to the
// world's list; otherwise the title shows its table alone.
constexpr LastGame kNewHighScore{12340, 5, true};
}  // namespace

void registerLayoutViews(engine::World& world) {
    world.registerScene("Menu", engine::SceneDef{{}, [](engine::World& w) {
                                                     openInPlay(w, [] {
                                                         if (UI* ui = UI::control.get())
                                                             ui->openSettingMenu();
                                                     });
                                                 }});
    world.registerScene("GameOver", engine::SceneDef{{}, [](engine::World& w) {
                                                         openInPlay(w, [] {
                                                             UI* ui = UI::control.get();
                                                             if (ui && ui->MsgGameOver)
                                                                 ui->MsgGameOver->setActive(true);
                                                         });
                                                     }});
    world.registerScene("Initials", engine::SceneDef{{}, [](engine::World& w) {
                                                         // Must come before the title is built, because the
                                                         // leaderboard takes the last game while it is being
                                                         // built.
                                                         leaveLastGame(w, kNewHighScore);
                                                         buildStartScene(w);
                                                     }});
}

}  // namespace flagrunner
