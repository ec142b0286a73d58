#include "replay/run_options.h"

#include "engine/core/rates.h"

namespace flagrunner::replay {

engine::CommandLineExtension runOptionsOnCommandLine(RunOptions& run) {
    engine::CommandLineExtension extension;
    extension.options = {
        {"--autoplay", "", "the game plays itself",
         [&run](const std::string&, engine::AppOptions&) {
             run.autoplay = true;
             return std::string();
         }},
        {"--one-game", "", "stop at the first game over",
         [&run](const std::string&, engine::AppOptions&) {
             run.oneGame = true;
             return std::string();
         }},
        {"--record", "FILE", "write a replay of this run to FILE",
         [&run](const std::string& file, engine::AppOptions&) {
             run.recordPath = file;
             return std::string();
         }},
        {"--replay", "FILE", "play back a replay written by --record",
         [&run](const std::string& file, engine::AppOptions&) {
             run.replayPath = file;
             return std::string();
         }},
        {"--soak-report", "",
         "end with a report of rounds reached, game time per round\nand peak memory (implies "
         "--no-draw)",
         [&run](const std::string&, engine::AppOptions& options) {
             run.soakReport = true;
             options.drawEveryFrame = false;
             return std::string();
         }},
    };
    extension.check = [&run](const engine::AppOptions& options) -> std::string {
        if (run.replayPath.empty()) return {};
        if (run.autoplay || !run.recordPath.empty())
            return "option --replay plays a recording back; it cannot go with --autoplay or "
                   "--record";
        if (options.frames)
            return "option --replay runs as many frames as were recorded; leave out --frames";
        if (options.logicRate != engine::kDefaultLogicRate ||
            options.physicsRate != engine::kDefaultPhysicsRate)
            return "option --replay plays at the rates it was recorded at; leave out --logic-rate "
                   "and --physics-rate";
        return {};
    };
    return extension;
}

}  // namespace flagrunner::replay
