#pragma once
// The executable's command line.

#include <optional>
#include <string>

namespace engine {

struct AppOptions {
    static constexpr double kDefaultLogicRate = 60;    // frames of game logic per second
    static constexpr double kDefaultPhysicsRate = 66;  // physics steps per second

    bool headless = false;        // no window: offscreen video, dummy audio, software drawing
    std::optional<long> frames;   // stop after this many logic frames
    std::string screenshot;       // write the last frame here as PNG
    std::string scene = "Start";  // the scene to open
    std::string assetsDir;        // empty: found next to the executable or in the source tree
    std::string dataDir;          // empty: FLAGRUNNER_DATA_DIR, else the user's preference folder
    double logicRate = kDefaultLogicRate;
    double physicsRate = kDefaultPhysicsRate;
    bool autoplay = false;    // the game plays itself (the title starts games, an autopilot drives)
    std::string recordPath;   // write a replay of this run here
    std::string replayPath;   // play back this replay
    bool soakReport = false;  // at the end, report rounds reached, time per round, peak memory
    bool drawEveryFrame = true;  // headless: false draws only the last frame (full-speed runs)
};

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    AppOptions options;
    std::string error;  // for Action::Error
};

CommandLine parseCommandLine(int argc, const char* const* argv);
std::string usageText(const std::string& program);

}  // namespace engine
