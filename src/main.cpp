// flagrunner: parses the command line, opens the window (or runs headless) and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/command_line.h"
#include "engine/app/memory_policy.h"
#include "engine/assets/level_loader.h"
#include "engine/core/file_write.h"
#include "flow/maze_check.h"
#include "presentation/layout_report.h"
#include "replay/run_options.h"
#include "replay/run_session.h"
#include "scenes/scenes.h"
#ifdef __EMSCRIPTEN__
#include "web/late_sounds.h"
#endif

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr const char* kProgram = "flagrunner";
constexpr const char* kTitle = "Flag Runner";
constexpr const char* kWindowIcon = "Icons/flagrunner-64.png";
constexpr const char* kWallTag = "Wall";  // the maze's wall layer, which the cars' casts hit
constexpr const char* kBugReport =
    "\nReport bugs at " FLAGRUNNER_BUG_TRACKER
    "\nwith what you did, what you saw, and what 'flagrunner --version --verbose' prints.\n";

int report(const engine::App& app) {
    if (!app.errorLogged()) std::fprintf(stderr, "%s: %s\n", kProgram, app.error().c_str());
    return kExitError;
}

// The layout of the scene open at the last frame, as JSON.
bool writeLayoutReport(engine::App& app, const std::string& path) {
    engine::World& world = app.world();
    const std::string json =
        flagrunner::layoutReportJson(flagrunner::reportLayout(world), world.activeScene());
    std::string error;
    if (engine::writeWholeFile(path, json + "\n", error)) return true;
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return false;
}

// The version; with --verbose, what the game would run on here, for a bug report: the app is
// opened as for a game, its window unseen, and closed again.
int printVersion(engine::AppOptions options) {
    std::printf("%s %s\n", kProgram, FLAGRUNNER_VERSION);
    if (options.logLevel != engine::LogLevel::Debug) return 0;
    options.hiddenWindow = true;
    options.windowIcon = kWindowIcon;
    options.logLevel = engine::LogLevel::Error;
    engine::App app(options);
    const bool opened = app.open();
    for (const std::string& line : app.systemReport()) std::printf("%s\n", line.c_str());
    if (!opened) std::printf("start-up: %s\n", app.error().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::keepLargeBlocksApart();
    flagrunner::replay::RunOptions run;
    const engine::CommandLineExtension gameOptions =
        flagrunner::replay::runOptionsOnCommandLine(run);
    const engine::CommandLine cl = engine::parseCommandLine(argc, argv, gameOptions);
    switch (cl.action) {
        case engine::CommandLine::Action::Help:
            std::fputs(engine::usageText(kProgram, gameOptions).c_str(), stdout);
            std::fputs(kBugReport, stdout);
            return 0;
        case engine::CommandLine::Action::Version:
            return printVersion(cl.options);
        case engine::CommandLine::Action::Error:
            std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                         cl.error.c_str(), kProgram);
            return kExitUsage;
        case engine::CommandLine::Action::Run:
            break;
    }

    engine::AppOptions options = cl.options;
    options.windowTitle = kTitle;
    options.windowIcon = kWindowIcon;
    options.windowClass = FLAGRUNNER_APP_ID;
    flagrunner::replay::RunSession session;
    std::string problem;
    if (!session.prepare(options, run, problem)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
        return kExitError;
    }
    int status = 0;
    long frames = 0;
    bool started = false;
    {
        engine::App app(options);
        if (!app.open()) return report(app);
        app.world().log().debug(kProgram, " ", FLAGRUNNER_VERSION);
        for (const std::string& line : app.systemReport()) app.world().log().debug(line);
        engine::addLevelResolver(app.world(), app.assets(), kWallTag, flagrunner::mazeRules);
#ifdef __EMSCRIPTEN__
        flagrunner::web::expectLateSounds(app.world());
#endif
        registerScenes(app.world());
        session.attach(app.world());
        if (app.run() != 0) status = report(app);
        if (status == 0 && !run.layoutReportPath.empty() &&
            !writeLayoutReport(app, run.layoutReportPath))
            status = kExitError;
        frames = app.framesRun();
        started = app.started();
        // A run that failed has said why; that its replay then did not end as recorded
        // would only be a second line about the same fault.
        if (!session.finish(frames, problem) && status == 0) {
            std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
            status = kExitError;
        }
    }
    // Last on standard output, once the app (and everything it logs on the way out) is gone;
    // a run that never got going has nothing to sum up.
    if (options.headless && started) {
        std::fputs(session.soakText().c_str(), stdout);
        std::printf("%s\n", flagrunner::replay::summaryLine(session.summary(frames)).c_str());
    }
    return status;
}
