// flagrunner_shots: takes the README's pictures of the game, headless, through the real app.
//
//   flagrunner_shots <shot> <out.png>     shot: title, round1, challenge, menu, gameover
//
// Each shot plays the real scenes and captures the screen once the moment has come: the title
// after its first second, round 1 after ten seconds of play, round 4's banner while it types,
// the settings menu opened in play, and the game-over panel after a last car is lost.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "controls/ui.h"
#include "engine/app/app.h"
#include "engine/app/command_line.h"
#include "engine/assets/level_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "flow/settings.h"
#include "scenes/game_scene.h"
#include "scenes/scenes.h"

namespace {

constexpr int kMaxFrames = 60 * 300;  // gives up after five minutes of game time

struct Shot {
    const char* name;
    const char* scene;
    int round;
    int lives;
    // True once the moment to capture has come; called every frame from the first. `mark` is
    // the shot's own memory between frames, -1 at first.
    std::function<bool(int frame, int& mark)> ready;
};

bool gameOverShown() {
    const flagrunner::UI* ui = flagrunner::UI::control.get();
    return ui && ui->MsgGameOver && ui->MsgGameOver->activeSelf();
}

const Shot kShots[] = {
    {"title", "Start", 1, 3, [](int f, int&) { return f == 60; }},
    {"round1", "ShotGame", 1, 3, [](int f, int&) { return f == 600; }},
    {"challenge", "ShotGame", 4, 3, [](int f, int&) { return f == 420; }},
    {"menu", "ShotGame", 1, 3,
     [](int f, int&) {
         if (f == 300 && flagrunner::UI::control) flagrunner::UI::control->openSettingMenu();
         return f == 302;
     }},
    {"gameover", "ShotGame", 1, 1,
     [](int f, int& shownAt) {
         if (shownAt < 0 && gameOverShown()) shownAt = f;
         return shownAt >= 0 && f == shownAt + 30;
     }},
};

// Watches the frames, captures at the shot's moment and then closes the app.
class Photographer : public engine::Component {
  public:
    const Shot* shot = nullptr;
    std::string out;
    bool taken = false;

    void update() override {
        ++frame_;
        if (taken || !shot->ready(frame_, mark_)) return;
        if (auto* screen = world().service<engine::Screen>()) screen->requestCapture(out);
        taken = true;
    }
    void lateUpdate() override {
        if (taken && ++afterTaken_ > 1)
            if (auto* input = world().service<engine::Input>()) input->requestQuit();
    }

  private:
    int frame_ = 0;
    int mark_ = -1;
    int afterTaken_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: flagrunner_shots <title|round1|challenge|menu|gameover> <out.png>\n",
                   stderr);
        return 2;
    }
    const Shot* shot = nullptr;
    for (const Shot& s : kShots)
        if (std::strcmp(s.name, argv[1]) == 0) shot = &s;
    if (!shot) {
        std::fprintf(stderr, "flagrunner_shots: unknown shot '%s'\n", argv[1]);
        return 2;
    }

    engine::AppOptions options;
    options.headless = true;
    options.scene = shot->scene;
    options.frames = kMaxFrames;
    // A scratch data folder: the pictures never touch the player's high score.
    char scratch[] = "/tmp/flagrunner-shots-XXXXXX";
    if (!::mkdtemp(scratch)) {
        std::perror("flagrunner_shots: mkdtemp");
        return 1;
    }
    options.dataDir = scratch;
    engine::App app(options);
    if (!app.open()) {
        std::fprintf(stderr, "flagrunner_shots: %s\n", app.error().c_str());
        return 1;
    }
    engine::World& world = app.world();
    engine::addLevelResolver(world, app.assets(), "Wall");
    registerScenes(world);
    // The play scene as it loads, started in the shot's round with the shot's spare cars.
    world.registerScene(
        "ShotGame",
        engine::SceneDef{{}, [shot](engine::World& w) {
                             flagrunner::buildGameScene(w);
                             engine::GameObject* controller = w.find("GameController");
                             if (auto* s = controller
                                               ? controller->getComponent<flagrunner::Settings>()
                                               : nullptr) {
                                 s->Round = shot->round;
                                 s->Lives = shot->lives;
                             }
                         }});

    engine::GameObject& watcher = world.createObject("Photographer");
    watcher.keepOnSceneLoad = true;
    auto& photographer = watcher.addComponent<Photographer>();
    photographer.shot = shot;
    photographer.out = argv[2];

    if (app.run() != 0) {
        std::fprintf(stderr, "flagrunner_shots: %s\n", app.error().c_str());
        return 1;
    }
    if (!photographer.taken) {
        std::fprintf(stderr, "flagrunner_shots: the moment for '%s' never came\n", shot->name);
        return 1;
    }
    return 0;
}
