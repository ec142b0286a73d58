// flagrunner_shots: takes the README's pictures of the game, headless, through the real app.
//
//   flagrunner_shots [--window WxH] [--dpi N] [--draw-rate HZ] <shot> <out.png> [count step]
//
// Each shot plays the real scenes on a fixed clock (so the same seed lays out every round the
// same way) and captures the screen once its moment has come. With a count, it takes that many
// pictures `step` logic frames apart, out-01.png, out-02.png and so on, to see a moment in
// motion; a step of 0 takes every picture drawn, out-001.png on (at --draw-rate, as a screen of
// that rate shows them).
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/autoplay.h"
#include "controls/ui.h"
#include "enemies/red_car.h"
#include "engine/app/app.h"
#include "engine/app/command_line.h"
#include "engine/assets/level_loader.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "flow/settings.h"
#include "scenes/game_scene.h"
#include "scenes/scenes.h"

namespace {

constexpr int kMaxFrames = 60 * 600;  // gives up after ten minutes of game time
constexpr std::int64_t kClock = 638'400'000'000'000'000;

struct Shot {
    const char* name;
    const char* scene;
    int round;
    int lives;
    bool autoplay;
    int storedHighScore;  // 0: the game's default
    // True once the moment to capture has come; called every frame from the first. `mark` is
    // the shot's own memory between frames, -1 at first.
    std::function<bool(engine::World& w, int frame, int& mark)> ready;
};

bool shown(engine::World& w, const char* name) {
    const engine::GameObject* o = w.find(name);
    return o && o->activeInHierarchy();
}

flagrunner::Settings* settings() {
    return flagrunner::Settings::control.get();
}

// Red cars whose centre is in the maze view.
int redCarsInView(engine::World& w) {
    const engine::GameObject* cam = w.find("Main Camera");
    const auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
    if (!camera) return 0;
    const engine::RectF view = camera->viewRect();
    int n = 0;
    for (engine::GameObject* car : w.findAllWithTag("RedCar")) {
        const engine::Vec3 p = car->position();
        if (p.x > view.x + 1 && p.x < view.x + view.w - 1 && p.y > view.y + 1 &&
            p.y < view.y + view.h - 1)
            ++n;
    }
    return n;
}

bool popUpInView(engine::World& w) {
    for (const char* name : {"Scores_100", "Scores_200", "Scores_300", "Scores_400", "Scores_500",
                             "Scores_200x2", "Scores_400x2", "Scores_600x2"})
        if (w.find(name)) return true;
    return false;
}

bool smokeInView(engine::World& w) {
    const engine::GameObject* cam = w.find("Main Camera");
    const auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
    if (!camera) return false;
    const engine::RectF view = camera->viewRect();
    for (engine::GameObject* puff : w.findAllWithTag("Fart")) {
        const engine::Vec3 p = puff->position();
        if (p.x > view.x + 1 && p.x < view.x + view.w - 1 && p.y > view.y + 1 &&
            p.y < view.y + view.h - 1)
            return true;
    }
    return false;
}

bool stunned(engine::World& w) {
    for (engine::GameObject* car : w.findAllWithTag("RedCar"))
        if (const auto* red = car->getComponent<flagrunner::RedCar>(); red && red->isFaint)
            return true;
    return false;
}

// Ready `after` frames once `moment` first holds.
std::function<bool(engine::World&, int, int&)> after(std::function<bool(engine::World&)> moment,
                                                     int frames, int from = 0) {
    return [moment, frames, from](engine::World& w, int f, int& at) {
        if (at < 0 && f >= from && moment(w)) at = f;
        return at >= 0 && f == at + frames;
    };
}

// Runs the car into the lead red car at frame `at` (if the autopilot has not crashed by then)
// and is ready `frames` frames after the explosion.
std::function<bool(engine::World&, int, int&)> crashAt(int at, int frames) {
    return [at, frames](engine::World& w, int f, int& bang) {
        if (f == at && settings() && settings()->isGameStart && w.find("RedCar1"))
            settings()->die(w.find("RedCar1"));
        if (bang < 0 && w.findWithTag("Bang")) bang = f;
        return bang >= 0 && f == bang + frames;
    };
}

const Shot kShots[] = {
    {"title", "Start", 1, 3, false, 0, [](engine::World&, int f, int&) { return f == 60; }},
    {"challenge", "ShotGame", 4, 3, false, 0, [](engine::World&, int f, int&) { return f == 420; }},
    {"menu", "ShotGame", 1, 3, true, 0,
     [](engine::World&, int f, int&) {
         if (f == 700 && flagrunner::UI::control) flagrunner::UI::control->openSettingMenu();
         return f == 702;
     }},
    {"gameover", "ShotGame", 2, 1, true, 0,
     [](engine::World& w, int f, int& at) {
         // The last car runs into the lead red car after a minute of play.
         if (f == 3600 && settings() && w.find("RedCar1")) settings()->die(w.find("RedCar1"));
         if (at < 0 && shown(w, "MsgGameOver")) at = f;
         return at >= 0 && f == at + 30;
     }},
    // Mid-chase: several red cars close behind, smoke laid, a pop-up, a real score.
    {"chase", "ShotGame", 5, 3, true, 0,
     after(
         [](engine::World& w) {
             return settings() && settings()->Scores >= 1500 && redCarsInView(w) >= 2 &&
                    smokeInView(w) && popUpInView(w);
         },
         0, 300)},
    {"roundcard", "ShotGame", 2, 3, true, 0,
     after([](engine::World& w) { return shown(w, "RoundCard"); }, 12)},
    {"crash", "ShotGame", 3, 3, true, 0, crashAt(1800, 6)},
    {"ready", "ShotGame", 3, 3, true, 0, crashAt(1800, 90)},
    {"special", "ShotGame", 2, 3, true, 0,
     after([](engine::World& w) { return shown(w, "SpecialCallout"); }, 10)},
    {"lucky", "ShotGame", 2, 3, true, 0,
     after([](engine::World& w) { return shown(w, "LuckyCallout"); }, 10)},
    {"tally", "ShotGame", 2, 3, true, 0,
     after(
         [](engine::World& w) {
             return shown(w, "FuelTally") && settings() && settings()->Fuel < 120;
         },
         0)},
    {"roundclear", "ShotGame", 1, 3, true, 0,
     after([](engine::World& w) { return shown(w, "MsgWin") && shown(w, "FuelTally"); }, 100)},
    {"hiscore", "ShotGame", 1, 3, true, 400,
     after([](engine::World&) { return settings() && settings()->Scores > 400; }, 4)},
    {"stunned", "ShotGame", 3, 3, true, 0, after(stunned, 20)},
    // Round 1 as it starts: left alone, the car drives straight up for two and a half seconds.
    {"straight", "ShotGame", 1, 3, false, 0, [](engine::World&, int f, int&) { return f == 40; }},
};

// Watches the frames, captures at the shot's moment (and the frames after it for a sequence),
// then closes the app.
class Photographer : public engine::Component {
  public:
    const Shot* shot = nullptr;
    std::string out;
    int count = 0;  // 0: one picture named `out`
    int step = 1;
    int taken = 0;

    void update() override {
        ++frame_;
        if (done()) return;
        if (taken == 0) {
            if (!shot->ready(world(), frame_, mark_)) return;
            firstAt_ = frame_;
            if (step == 0) {  // the screen writes the pictures as they are drawn
                if (auto* screen = world().service<engine::Screen>())
                    screen->requestCaptureSeries(out, count);
                taken = count;
                return;
            }
        } else if ((frame_ - firstAt_) % step != 0) {
            return;
        }
        if (auto* screen = world().service<engine::Screen>()) screen->requestCapture(path());
        ++taken;
    }
    void lateUpdate() override {
        const auto* screen = world().service<engine::Screen>();
        if (screen && screen->captureRequested() && taken > 0) return;  // a series still going
        if (done() && ++afterTaken_ > 1)
            if (auto* input = world().service<engine::Input>()) input->requestQuit();
    }
    bool done() const { return taken >= std::max(1, count); }

  private:
    std::string path() const {
        if (count == 0) return out;
        char number[16];
        std::snprintf(number, sizeof number, "-%02d", taken + 1);
        const std::size_t dot = out.rfind('.');
        return out.substr(0, dot) + number + out.substr(dot);
    }
    int frame_ = 0;
    int mark_ = -1;
    int firstAt_ = 0;
    int afterTaken_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // The screen's options go to the engine's own parser; the rest are the shot's.
    std::vector<const char*> engineArgs{argv[0]}, rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--window" || a == "--dpi" || a == "--draw-rate") && i + 1 < argc) {
            engineArgs.push_back(argv[i]);
            engineArgs.push_back(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    engineArgs.push_back("--headless");
    const engine::CommandLine screen =
        engine::parseCommandLine(static_cast<int>(engineArgs.size()), engineArgs.data());
    if (screen.action != engine::CommandLine::Action::Run) {
        std::fprintf(stderr, "flagrunner_shots: %s\n", screen.error.c_str());
        return 2;
    }
    argc = static_cast<int>(rest.size());
    argv = const_cast<char**>(rest.data());
    if (argc != 3 && argc != 5) {
        std::fputs(
            "usage: flagrunner_shots [--window WxH] [--dpi N] [--draw-rate HZ] <shot> <out.png> "
            "[count step]\nshots:",
            stderr);
        for (const Shot& s : kShots) std::fprintf(stderr, " %s", s.name);
        std::fputs("\n", stderr);
        return 2;
    }
    const Shot* shot = nullptr;
    for (const Shot& s : kShots)
        if (std::strcmp(s.name, argv[1]) == 0) shot = &s;
    if (!shot) {
        std::fprintf(stderr, "flagrunner_shots: unknown shot '%s'\n", argv[1]);
        return 2;
    }
    const int count = argc == 5 ? std::atoi(argv[3]) : 0;
    const int step = argc == 5 ? std::atoi(argv[4]) : 1;
    if (argc == 5 && (count < 1 || count > 999 || step < 0 || (step > 0 && count > 99))) {
        std::fputs("flagrunner_shots: count is 1..99 (1..999 for every picture, step 0)\n", stderr);
        return 2;
    }

    engine::AppOptions options = screen.options;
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
    // One clock reading: the rounds are laid out the same way on every run.
    world.clock().setFixed(kClock);
    if (shot->storedHighScore > 0 && world.prefs())
        world.prefs()->setInt(flagrunner::Settings::kHighScoreKey, shot->storedHighScore);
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
    if (shot->autoplay) flagrunner::startAutoplay(world);

    engine::GameObject& watcher = world.createObject("Photographer");
    watcher.keepOnSceneLoad = true;
    auto& photographer = watcher.addComponent<Photographer>();
    photographer.shot = shot;
    photographer.out = argv[2];
    photographer.count = count;
    photographer.step = step;

    if (app.run() != 0) {
        std::fprintf(stderr, "flagrunner_shots: %s\n", app.error().c_str());
        return 1;
    }
    if (!photographer.done()) {
        std::fprintf(stderr, "flagrunner_shots: the moment for '%s' never came\n", shot->name);
        return 1;
    }
    return 0;
}
