#pragma once
// The executable's command line: the engine's own options, and any the program adds.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/rates.h"

namespace engine {

struct AppOptions {
    static constexpr int kMinWindowWidth = 320, kMinWindowHeight = 180;
    static constexpr int kMaxWindowSide = 16384;

    bool headless = false;        // no window: offscreen video, dummy audio, software drawing
    std::optional<long> frames;   // stop after this many logic frames
    std::string screenshot;       // write the last frame here as PNG
    std::string scene = "Start";  // the scene to open
    std::string assetsDir;        // empty: found next to the executable or in the source tree
    std::string dataDir;          // empty: FLAGRUNNER_DATA_DIR, else the user's preference folder
    std::string windowTitle;      // the window's caption
    std::string windowIcon;       // the window's icon, a PNG file under the assets folder
    std::string windowClass;      // the window's class (X11) or app id (Wayland); empty: SDL's
    bool hiddenWindow = false;    // open the window unseen (to report on the system, not play)
    LogLevel logLevel = LogLevel::Info;     // lines of this level and above go to standard error
    std::optional<bool> fullscreen;         // unset: as the player last left it
    int windowWidth = 0, windowHeight = 0;  // 0: as the player last left it (headless: 1920x1080)
    float dpi = 0;                          // the display's density; 0: as the display says
    double logicRate = kDefaultLogicRate;
    double physicsRate = kDefaultPhysicsRate;
    bool drawEveryFrame = true;  // headless: false draws only the last frame (full-speed runs)
    // Headless with the logic alone (checking a replay): no video, sound device or events, and
    // nothing drawn, not even the last frame.
    bool logicOnly = false;
    // Headless: pictures drawn a second, as a screen of that refresh rate would show them, while
    // the logic keeps its own rate; 0: one a logic frame.
    double drawRate = 0;
};

// An option the program adds to the engine's: parsed the same way (`--name VALUE`,
// `--name=VALUE`, or a switch that takes no value), listed after the engine's in the usage.
struct ExtraOption {
    std::string name;       // "--record"
    std::string valueName;  // "FILE"; empty for a switch
    std::string help;       // the usage's description; a '\n' starts an indented line
    // Takes the value ("" for a switch); returns why it cannot, or "". It may also change the
    // engine's options (a run that reports at the end need not draw every frame).
    std::function<std::string(const std::string& value, AppOptions& options)> apply;
};

struct CommandLineExtension {
    std::vector<ExtraOption> options;
    // Once the whole line is read: why the options do not go together, or "".
    std::function<std::string(const AppOptions& options)> check;
};

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    AppOptions options;
    std::string error;  // for Action::Error
};

CommandLine parseCommandLine(int argc, const char* const* argv,
                             const CommandLineExtension& extension = {});
std::string usageText(const std::string& program, const CommandLineExtension& extension = {});

}  // namespace engine
