#include "server/replay_check.h"

#include <sstream>

#include "engine/app/app.h"
#include "engine/assets/level_loader.h"
#include "replay/build_id.h"
#include "replay/replay_file.h"
#include "replay/run_session.h"
#include "scenes/scenes.h"
#include "server/digest.h"

namespace flagrunner::server {

namespace {

constexpr const char* kWallTag = "Wall";  // the maze's wall layer, as the game sets it up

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
        r.malformed = true;
        return r;
    }
    if (data->build.empty())
        return refused("replay carries no build name (recorded by an older build of the game)");
    if (data->build != replay::buildIdentity())
        return refused("replay is from another build of the game (" + data->build +
                       "); this server verifies " + replay::buildIdentity());
    if (data->frames.size() > static_cast<std::size_t>(maxFrames))
        return refused("replay is longer than " + std::to_string(maxFrames) + " frames");
    if (data->scene != "Start" && data->scene != "Game")
        return refused("replay does not start on the title or in a game");
    // The stored high score and the claimed ending change nothing of the play: a copy that
    // differs only there is the same game.
    replay::ReplayData game = *data;
    game.storedHighScore.reset();
    game.ending = {};
    CheckResult ok;
    ok.accepted = true;
    ok.frames = static_cast<std::int64_t>(data->frames.size());
    ok.gameHash = sha256Hex(replay::encodeReplay(game));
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
    if (!session.prepare(options, run, problem)) return refused(problem);
    if (options.frames && *options.frames > request.maxFrames)
        return refused("replay is longer than " + std::to_string(request.maxFrames) + " frames");
    long frames = 0;
    {
        engine::App app(options);
        if (!app.open()) return refused("the game could not start: " + app.error());
        engine::addLevelResolver(app.world(), app.assets(), kWallTag);
        registerScenes(app.world());
        session.attach(app.world());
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
    const replay::GameSummary ended = session.summary(frames);
    CheckResult ok;
    ok.accepted = true;
    ok.score = ended.score;
    ok.round = ended.round;
    ok.frames = frames;
    return ok;
}

std::string resultLine(const CheckResult& r) {
    if (!r.accepted) {
        std::string why = r.error;
        for (char& c : why)
            if (c == '\n' || c == '\r') c = ' ';
        return "refused " + why + "\n";
    }
    return "verified " + std::to_string(r.score) + " " + std::to_string(r.round) + " " +
           std::to_string(r.frames) + "\n";
}

CheckResult parseResultLine(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "verified") {
        CheckResult r;
        if (in >> r.score >> r.round >> r.frames) {
            r.accepted = true;
            return r;
        }
    } else if (word == "refused") {
        std::string why;
        std::getline(in, why);
        if (!why.empty() && why.front() == ' ') why.erase(0, 1);
        if (!why.empty() && why.back() == '\n') why.pop_back();
        return refused(why.empty() ? "replay refused" : why);
    }
    return refused("");  // no verdict: the caller reports a failed verification
}

}  // namespace flagrunner::server
