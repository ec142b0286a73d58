/*
 * Decides whether a submitted replay counts, in two stages: a look at the decoded file that needs
 * no playing, then a full run in a headless game. The first yields the game's hash and the day it
 * was laid out for, the second the score, round, frames and play marks. A verdict can be written
 * as one line of text and read back from it; there a refusal with an empty reason stands for no
 * verdict at all.
 */
#include "server/replay_check.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "daily/daily_submission.h"
#include "engine/app/app.h"
#include "engine/assets/level_loader.h"
#include "replay/build_id.h"
#include "replay/control_state.h"
#include "replay/replay_file.h"
#include "replay/run_session.h"
#include "scenes/game_rates.h"
#include "scenes/scenes.h"
#include "server/autopilot_likeness.h"
#include "server/digest.h"

namespace flagrunner::server {

namespace {

constexpr const char* kWallTag = "Wall";  // the maze's wall layer, as the game sets it up
constexpr const char* kAutopilotRefusal =
    "replay was played by the game's autopilot; the world board lists only a person's games";

CheckResult refused(std::string why) {
    CheckResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

CheckResult precheckReplay(const std::string& bytes, long maxFrames) {
    std::string why;
    const auto data = replay::decodeReplay(bytes, why);
    if (!data) {
        CheckResult r = refused(why);
        // Only undecodable data sets this flag; the refusals below concern files that can be read.
        r.malformed = true;
        return r;
    }
    if (data->build.empty())
        return refused("replay carries no build name (recorded by an older build of the game)");
    if (data->build != replay::buildIdentity())
        return refused("replay is from another build of the game (" + data->build +
                       "); this server verifies " + replay::buildIdentity());
    // A released build plays at these rates and no others; at other rates the cars cover
    // other ground a second, and the scores mean something else.
    if (data->logicRate != kLogicFramesPerSecond || data->physicsRate != kPhysicsStepsPerSecond ||
        data->frameSeconds != 1.0 / kLogicFramesPerSecond) {
        char rates[160];
        std::snprintf(rates, sizeof rates,
                      "replay was played at %g logic frames and %g physics steps a second; the "
                      "world board takes games at the game's own %d and %d",
                      data->logicRate, data->physicsRate, kLogicFramesPerSecond,
                      kPhysicsStepsPerSecond);
        return refused(rates);
    }
    if (data->scene != "Start" && data->scene != "Game")
        return refused("replay does not start on the title or in a game");
    for (const replay::FrameControls& f : data->frames) {
        // Both control states of a frame are joined, so a bit set at either moment is enough to
        // refuse.
        if ((f.afterInput | f.atFrameEnd) & replay::kAutopilotDriving)
            return refused(kAutopilotRefusal);
        if ((f.afterInput | f.atFrameEnd) & replay::kUnusedControlBits)
            return refused("replay holds control bits no build of the game sets");
    }
    if (data->frames.size() > static_cast<std::size_t>(maxFrames))
        return refused("replay is " + playTime(static_cast<std::int64_t>(data->frames.size())) +
                       " of play, longer than this server verifies (" + playTime(maxFrames) +
                       ": --max-game-minutes)");
    // The stored high score and the claimed ending change nothing of the play: a copy that
    // differs only there is the same game.
    replay::ReplayData game = *data;
    game.storedHighScore.reset();
    game.ending = {};
    CheckResult ok;
    ok.accepted = true;
    ok.frames = static_cast<std::int64_t>(data->frames.size());
    // Hashed from the re-encoded data, not the received bytes, and only after the two fields are
    // cleared: files that differ in their stored high score alone get the same hash.
    ok.gameHash = sha256Hex(replay::encodeReplay(game));
    ok.laidOutFor = dailyDayOfTape(*data);
    return ok;
}

CheckResult checkReplay(const CheckRequest& request) {
    engine::AppOptions options;
    options.headless = true;
    options.drawEveryFrame = false;
    options.logicOnly = true;
    options.assetsDir = request.assetsDir;
    options.dataDir = request.scratchDir;
    replay::RunOptions run;
    run.replayPath = request.replayPath;
    run.oneGame = true;
    replay::RunSession session;
    std::string problem;
    // Must come before the app is built, since the app is made from these options and the replay's
    // length is read from them next. A file that is too long is thus refused before any of it is
    // played.
    if (!session.prepare(options, run, problem)) return refused(problem);
    if (options.frames && *options.frames > request.maxFrames)
        return refused("replay is longer than this server verifies (" +
                       playTime(request.maxFrames) + ": --max-game-minutes)");
    // Declared outside the block, like the session, so that they outlive the world they are hooked
    // into and can be asked for results once the app is gone.
    PlayDigest digest;
    AutopilotLikeness autopilot;
    long frames = 0;
    {
        engine::App app(options);
        if (!app.open()) return refused("the game could not start: " + app.error());
        engine::addLevelResolver(app.world(), app.assets(), kWallTag);
        registerScenes(app.world());
        // The session attaches first: the digest hooks in behind whatever is there already, so the
        // order of these calls decides what it sees.
        session.attach(app.world());
        digest.attach(app.world());
        autopilot.attach(app.world());
        if (app.run() != 0) return refused("the game stopped: " + app.error());
        frames = app.framesRun();
        // Whether the run ended as the file claims does not matter here: the server's own
        // playing is the score.
        session.finish(frames, problem);
    }
    if (!session.gameOver()) return refused("replay does not play to a game over");
    // Frames or readings past the game over would make copies of one game look like many.
    if (options.frames && frames < *options.frames)
        return refused(
            "replay does not end at its game over (it plays otherwise than it was "
            "recorded, or goes on past the end)");
    if (!session.readEveryReading())
        return refused("replay holds clock readings the game never made");
    if (autopilot.looksLikeAutopilot()) return refused(kAutopilotRefusal);
    const replay::GameSummary ended = session.summary(frames);
    CheckResult ok;
    ok.accepted = true;
    ok.score = ended.score;
    ok.round = ended.round;
    ok.frames = frames;
    ok.marks = digest.finish();
    return ok;
}

// Turns to hours at 120 minutes: 119 minutes reads "119.0 minutes", 120 reads "2.0 hours".
std::string playTime(std::int64_t frames) {
    const double minutes = static_cast<double>(frames) / kLogicFramesPerSecond / 60;
    char text[48];
    if (minutes >= 120)
        std::snprintf(text, sizeof text, "%.1f hours", minutes / 60);
    else
        std::snprintf(text, sizeof text, "%.1f minutes", minutes);
    return text;
}

// Writes, for example, "verified 1200 3 5400 64:0123456789abcdef": score, round, frames, then the
// marks as samples:mark. Line breaks in a reason become spaces, as parseResultLine reads a reason
// only up to the first one.
std::string resultLine(const CheckResult& r) {
    if (!r.accepted) {
        std::string why = r.error;
        for (char& c : why)
            if (c == '\n' || c == '\r') c = ' ';
        return "refused " + why + "\n";
    }
    std::string line = "verified " + std::to_string(r.score) + " " + std::to_string(r.round) + " " +
                       std::to_string(r.frames);
    for (const PlayMark& m : r.marks) line += " " + std::to_string(m.samples) + ":" + m.mark;
    return line + "\n";
}

CheckResult parseResultLine(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "verified") {
        CheckResult r;
        if (in >> r.score >> r.round >> r.frames) {
            std::string mark;
            while (in >> mark) {
                const std::size_t colon = mark.find(':');
                // For "64:" and 16 digits the colon is at 2 and the length is 19, so 19 - 2 - 1 =
                // 16. atoll gives 0 for text that is no number, which the test on samples turns
                // away.
                if (colon == std::string::npos || mark.size() - colon - 1 != 16) return refused("");
                PlayMark m{std::atoll(mark.substr(0, colon).c_str()), mark.substr(colon + 1)};
                if (m.samples <= 0) return refused("");
                r.marks.push_back(std::move(m));
            }
            // An accepted game has at least the mark of the whole game, so a line without marks is
            // not taken as a verdict.
            if (r.marks.empty()) return refused("");
            r.accepted = true;
            return r;
        }
    } else if (word == "refused") {
        std::string why;
        std::getline(in, why);
        if (!why.empty() && why.front() == ' ') why.erase(0, 1);
        if (!why.empty() && why.back() == '\n') why.pop_back();
        // A refusal without a reason gets a text here, since an empty error is kept for no
        // verdict.
        return refused(why.empty() ? "replay refused" : why);
    }
    return refused("");  // no verdict: the caller reports a failed verification
}

}  // namespace flagrunner::server
