// flagrunner_shots: takes the README's pictures of the game, headless, through the real app.
//
//   flagrunner_shots [--window WxH] [--dpi N] [--draw-rate HZ] [--at FRAME] [--round N] <shot>
//                    <out.png> [count step]
//   flagrunner_shots [--window WxH] [--dpi N] --events|--scan <shot> -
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
#include "player/move.h"
#include "scenes/game_scene.h"
#include "scenes/scenes.h"
#include "shot_moments.h"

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

using shots::inView;
using shots::midAction;
using shots::redCarNear;
using shots::redCarsInView;
using shots::settings;
using shots::shown;

// Ready `after` frames once `moment` first holds.
std::function<bool(engine::World&, int, int&)> after(std::function<bool(engine::World&)> moment,
                                                     int frames, int from = 0) {
    return [moment, frames, from](engine::World& w, int f, int& at) {
        if (at < 0 && f >= from && moment(w)) at = f;
        return at >= 0 && f == at + frames;
    };
}

// From frame `from` on, runs the car into the first red car that comes within a cell and a half
// of it, as a crash it nearly had (if the autopilot has not crashed by then), so the explosion is
// in the middle of the picture; ready `frames` frames after the explosion.
std::function<bool(engine::World&, int, int&)> crashNear(int from, int frames) {
    return [from, frames](engine::World& w, int f, int& bang) {
        if (bang < 0 && f >= from && settings() && settings()->isGameStart)
            if (engine::GameObject* red = redCarNear(w, 1.5f)) settings()->die(red);
        if (bang < 0 && w.findWithTag("Bang")) bang = f;
        return bang >= 0 && f == bang + frames;
    };
}

// A flag taken: its sparkles and pop-up `frames` frames after it, with red cars about.
std::function<bool(engine::World&, int, int&)> flagTaken(int frames, int from) {
    return [frames, from](engine::World& w, int f, int& at) {
        const flagrunner::Move* car = flagrunner::Move::control.get();
        static int taken = 0;
        const int now = car ? car->flagsTaken() : 0;
        if (at < 0 && f >= from && now > taken && redCarsInView(w) >= 2 && !shown(w, "RoundCard"))
            at = f;
        taken = now;
        if (at < 0 || f != at + frames) return false;
        // A plain flag's moment: the lucky flag's count and the call-outs cover the car.
        for (const char* card : {"FuelTally", "LuckyCallout", "SpecialCallout", "RoundCard"})
            if (shown(w, card)) at = -1;
        return at >= 0;
    };
}

// The frames a stunned car has been stunned, for the one in view that is newest to it.
std::function<bool(engine::World&, int, int&)> stunBegins(int frames, int from) {
    return [frames, from](engine::World& w, int f, int& at) {
        static bool was = false;
        const bool now = shots::stunnedInView(w);
        if (at < 0 && f >= from && now && !was && redCarsInView(w) >= 2 && settings() &&
            settings()->Scores >= 500)
            at = f;
        was = now;
        return at >= 0 && f == at + frames;
    };
}

// The clip's game: played by the autopilot from round 5; soon after a flag and a stun in view,
// its car is run into a red car that comes close, so that one stretch of play holds all three.
// Never ready by itself: cut it with --events and --at.
std::function<bool(engine::World&, int, int&)> clipGame() {
    return [](engine::World& w, int f, int&) {
        constexpr int kRecent = 420;  // frames: seven seconds
        // Cells: a red car this close might have got the car. The autopilot keeps its distance
        // but for the moments it lays smoke on a chasing car, so the crash comes then, the
        // stunned car spinning beside the explosion.
        constexpr float kReach = 2.0f;
        static int flags = 0, lastFlag = -kRecent, stunBegan = -kRecent;
        static bool stunned = false;
        const flagrunner::Move* car = flagrunner::Move::control.get();
        const int now = car ? car->flagsTaken() : 0;
        if (now > flags) lastFlag = f;
        flags = now;
        const bool stun = shots::stunnedInView(w);
        if (stun && !stunned) stunBegan = f;
        stunned = stun;
        const bool ripe = f - lastFlag < kRecent && f - stunBegan < kRecent && f > 600;
        if (ripe && settings() && settings()->isGameStart)
            if (engine::GameObject* red = redCarNear(w, kReach)) settings()->die(red);
        return false;
    };
}

const Shot kShots[] = {
    {"title", "Start", 1, 3, false, 0, [](engine::World&, int f, int&) { return f == 60; }},
    {"challenge", "ShotGame", 4, 3, false, 0, [](engine::World&, int f, int&) { return f == 420; }},
    {"menu", "ShotGame", 5, 3, true, 0,
     [](engine::World& w, int f, int& at) {
         // Paused in the middle of a chase.
         if (at < 0 && f >= 600 && redCarsInView(w) >= 2 && flagrunner::UI::control) {
             flagrunner::UI::control->openSettingMenu();
             at = f;
         }
         return at >= 0 && f == at + 2;
     }},
    {"gameover", "ShotGame", 5, 1, true, 0,
     [](engine::World& w, int f, int& at) {
         // The last car runs into a red car that comes close after half a minute of play.
         if (at < 0 && f >= 1800 && settings() && settings()->isGameStart)
             if (engine::GameObject* red = redCarNear(w, 2.0f)) settings()->die(red);
         if (at < 0 && shown(w, "MsgGameOver")) at = f;
         return at >= 0 && f == at + 30;
     }},
    // A new record: the initials entry with its place and confetti, after the player's own
    // game (no autopilot: its games are not the player's) ends with a real score.
    {"record", "ShotGame", 3, 1, false, 0,
     [](engine::World& w, int f, int& at) {
         if (f == 200 && settings()) {
             settings()->Scores = 24650;
             settings()->die(nullptr);
         }
         if (at < 0 && shown(w, "InitialsEntry")) at = f;
         return at >= 0 && f == at + 40;
     }},
    // Mid-chase: several red cars in view, smoke laid, a stunned car, a pop-up, a real score.
    {"chase", "ShotGame", 5, 3, true, 0,
     after([](engine::World& w) { return midAction(w, 1500); }, 0, 300)},
    // The moment of a stun: the car's white flash, its stars over the smoke.
    {"stun", "ShotGame", 5, 3, true, 0, stunBegins(1, 300)},
    // A flag taken: its sparkles, its pop-up and the score swelling.
    {"flag", "ShotGame", 5, 3, true, 0, flagTaken(7, 600)},
    {"roundcard", "ShotGame", 2, 3, true, 0,
     after([](engine::World& w) { return shown(w, "RoundCard"); }, 12)},
    {"crash", "ShotGame", 5, 3, true, 0, crashNear(1200, 5)},
    {"ready", "ShotGame", 3, 3, true, 0, crashNear(1800, 90)},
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
    {"extracar", "ShotGame", 2, 3, true, 0,
     [](engine::World& w, int f, int& at) {
         // The score just short of the first extra car at the start of the round.
         if (f == 2 && settings()) settings()->Scores = settings()->preScores = 19900;
         if (at < 0 && shown(w, "ExtraCarCallout")) at = f;
         return at >= 0 && f == at + 12;
     }},
    {"stunned", "ShotGame", 3, 3, true, 0, after(shots::stunnedInView, 20)},
    {"clip", "ShotGame", 5, 3, true, 0, clipGame()},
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
    int at = -1;  // >= 0: the first picture at this frame, whatever the shot's moment

    void update() override {
        ++frame_;
        if (count < 0) {  // listing events: the shot still plays its game
            shot->ready(world(), frame_, mark_);
            return;
        }
        if (done()) return;
        if (taken == 0) {
            const bool moment = shot->ready(world(), frame_, mark_);  // it may act on the game
            if (at >= 0 ? frame_ != at : !moment) return;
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
    bool done() const { return count >= 0 && taken >= std::max(1, count); }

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
    int at = -1;
    bool events = false, scan = false;
    int round = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--at" && i + 1 < argc) {
            at = std::atoi(argv[++i]);
        } else if (a == "--round" && i + 1 < argc) {
            round = std::atoi(argv[++i]);
        } else if (a == "--events" || a == "--scan") {
            events = true;
            scan = a == "--scan";
        } else if ((a == "--window" || a == "--dpi" || a == "--draw-rate") && i + 1 < argc) {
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
            "usage: flagrunner_shots [--window WxH] [--dpi N] [--draw-rate HZ] [--at FRAME] "
            "[--round N] <shot> <out.png> [count step]\n"
            "       flagrunner_shots [--window WxH] [--dpi N] --events|--scan <shot> -\n"
            "--round starts the game in round N; --at takes the first picture at that logic frame; "
            "--events prints the stuns, flags "
            "and crashes\nby frame, until a while after the first crash; --scan the frames with "
            "more of the action in\nview than any before.\nshots:",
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
        engine::SceneDef{{}, [shot, round](engine::World& w) {
                             flagrunner::buildGameScene(w);
                             engine::GameObject* controller = w.find("GameController");
                             if (auto* s = controller
                                               ? controller->getComponent<flagrunner::Settings>()
                                               : nullptr) {
                                 s->Round = round > 0 ? round : shot->round;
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
    photographer.at = at;
    if (events) {
        photographer.count = -1;  // takes nothing
        watcher.addComponent<shots::EventLog>().scan = scan;
    }

    if (app.run() != 0) {
        std::fprintf(stderr, "flagrunner_shots: %s\n", app.error().c_str());
        return 1;
    }
    if (!events && !photographer.done()) {
        std::fprintf(stderr, "flagrunner_shots: the moment for '%s' never came\n", shot->name);
        return 1;
    }
    return 0;
}
