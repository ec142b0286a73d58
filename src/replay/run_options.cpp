/*
 * Builds the table of the game's own command-line options, where each callback stores its value in
 * the caller's RunOptions and returns an empty string, or returns the message that refuses the
 * value. A final check judges combinations, which no single callback can do because the options
 * may come in either order. Both keep a reference to the RunOptions, not a copy.
 */
#include "replay/run_options.h"

#include "engine/core/rates.h"
#include "leaderboard/server_address.h"

namespace flagrunner::replay {

std::string badServerAddress(const std::string& source, const std::string& url,
                             const std::string& why) {
    constexpr std::size_t kShown = 80;
    std::string shown;
    // Works byte by byte: whatever is outside printable ASCII becomes '?', so an accented letter
    // in UTF-8 shows as two. A 90-byte address is cut to its first 80 bytes, followed by "...".
    for (char c : url.substr(0, kShown)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    if (url.size() > kShown) shown += "...";
    return "bad " + source + " address '" + shown + "': " + why;
}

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
             // Without --autoplay this still makes the session ask to quit at the first game over;
             // with it, the autopilot is also limited to starting one game.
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
             // Changes the engine's options as well as the game's: this is how the report implies
             // --no-draw.
             options.drawEveryFrame = false;
             return std::string();
         }},
        {"--server", "URL",
         "the world leaderboard's server (else $FLAGRUNNER_SERVER),\ne.g. http://127.0.0.1:8080",
         [&run](const std::string& url, engine::AppOptions&) -> std::string {
             std::string why;
             const auto address = parseServerAddress(url, why);
             if (!address) return badServerAddress("--server", url, why);
             // Keeps the text of the parsed address, not what was typed, so the run holds only an
             // address that parsed.
             run.server = address->text();
             return {};
         }},
        {"--online-scores", "on|off", "send scores to the world leaderboard in this run",
         [&run](const std::string& value, engine::AppOptions&) -> std::string {
             if (value != "on" && value != "off")
                 return "option --online-scores wants on or off, not '" + value + "'";
             // Either word gives the optional a value, so "off" differs from leaving the option
             // out, which keeps the menu's choice.
             run.onlineScores = value == "on";
             return {};
         }},
        {"--daily", "",
         "every game of this run is the day's daily run, as DAILY RUN\non the title starts it",
         [&run](const std::string&, engine::AppOptions&) {
             run.daily = true;
             return std::string();
         }},
        {"--autoplay-submits", "",
         "with --autoplay: its games ask for initials and go to the\nleaderboard as the "
         "player's would",
         [&run](const std::string&, engine::AppOptions&) {
             run.autoplaySubmits = true;
             return std::string();
         }},
        {"--layout-report", "FILE",
         "at the end, write the layout of the scene open (targets,\ntexts, maze view, radar) to "
         "FILE as JSON",
         [&run](const std::string& file, engine::AppOptions&) {
             run.layoutReportPath = file;
             return std::string();
         }},
    };
    extension.check = [&run](const engine::AppOptions& options) -> std::string {
        if (run.autoplaySubmits && !run.autoplay)
            return "option --autoplay-submits goes with --autoplay";
        // What follows concerns playback only. An empty file name counts as no replay.
        if (run.replayPath.empty()) return {};
        if (run.autoplay || !run.recordPath.empty())
            return "option --replay plays a recording back; it cannot go with --autoplay or "
                   "--record";
        if (options.frames)
            return "option --replay runs as many frames as were recorded; leave out --frames";
        // Compares values, so a rate given explicitly but equal to the default passes. That
        // changes nothing: RunSession::prepare() overwrites both rates with the recording's.
        if (options.logicRate != engine::kDefaultLogicRate ||
            options.physicsRate != engine::kDefaultPhysicsRate)
            return "option --replay plays at the rates it was recorded at; leave out --logic-rate "
                   "and --physics-rate";
        return {};
    };
    return extension;
}

}  // namespace flagrunner::replay
