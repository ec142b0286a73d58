/*
 * Exchanges scores with a server from a component's update: the transport is polled, then a list
 * fetch and a queue send are each started when their time has come and none of that kind is in
 * flight. The reply callbacks clear the in-flight flag and set the next time, and this is how
 * retries, back-off and moving on to the next game work. A world list that loads leads on to a
 * fetch of the daily board. Games wait as files in the outbox folder, which is read again for each
 * send.
 */
#include "leaderboard/online_scores.h"

#include <algorithm>

#include "daily/daily_day.h"
#include "daily/daily_run.h"
#include "daily/daily_submission.h"
#include "engine/app/data_folder.h"
#include "engine/core/file_read.h"
#include "engine/core/prefs.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "leaderboard/score_outbox.h"
#include "leaderboard/score_server.h"
#include "leaderboard/score_transport.h"

namespace flagrunner {

namespace {
constexpr const char* kListPath = "/api/scores?period=all&limit=100";
}  // namespace

OnlineScores::OnlineScores() = default;
OnlineScores::~OnlineScores() = default;

void OnlineScores::awake() {
    // When the claim fails nothing below runs, so server_ stays null and enabled() is false: such
    // an instance neither fetches nor sends.
    if (!engine::claimSingleton(control, *this)) return;
    gameObject().keepOnSceneLoad = true;
    server_ = world().service<ScoreServer>();
    if (const std::string folder = outboxFolder(); !folder.empty()) {
        if (const int removed = ScoreOutbox(folder).removeLeftovers())
            world().log().info("online scores: removed ", removed, " unfinished file",
                               removed == 1 ? "" : "s", " from the queue");
    }
}

bool OnlineScores::enabled() const {
    if (!server_) return false;
    // An override decides alone, whether on or off. Otherwise the preference counts, and with no
    // preferences or no stored value the answer is off.
    if (server_->onlineOverride) return *server_->onlineOverride;
    const engine::Prefs* prefs = world().prefs();
    return prefs && prefs->getInt(kPrefKey, 0) != 0;
}

void OnlineScores::setEnabled(bool on) {
    if (engine::Prefs* prefs = world().prefs()) prefs->setInt(kPrefKey, on ? 1 : 0);
    // A remaining override would go on hiding the choice just stored.
    if (server_) server_->onlineOverride.reset();
    if (on) {
        // Zero is a time already past, so the next update may fetch and send at once, even after
        // kNever or a long back-off.
        nextFetch_ = 0;
        nextSend_ = 0;
    }
}

void OnlineScores::setTransport(std::unique_ptr<ScoreTransport> transport) {
    transport_ = std::move(transport);
}

ScoreTransport* OnlineScores::transport() {
    // A transport set from outside or made earlier is returned as it is. Without the server
    // service there is no address to make one from, and the result is null.
    if (transport_ || !server_) return transport_.get();
#ifndef __EMSCRIPTEN__
    // The browser talks to its own origin; the desktop must be told where the server is.
    if (server_->baseUrl.empty()) {
        if (!noServerLogged_)
            world().log().info("online scores: no server address (give --server URL or set ",
                               ScoreServer::kEnvironment, ")");
        noServerLogged_ = true;
        return nullptr;
    }
#endif
    transport_ = makeScoreTransport(server_->baseUrl, server_->limits);
    return transport_.get();
}

void OnlineScores::queueChanged() {
    if (const auto* folder = world().service<engine::DataFolder>(); folder && folder->changed)
        folder->changed();
}

std::string OnlineScores::outboxFolder() const {
    const auto* folder = world().service<engine::DataFolder>();
    return folder ? folder->path + "/" + ScoreOutbox::kFolder : std::string();
}

void OnlineScores::update() {
    // Polled before the enabled() test, so a request already in flight is still served after the
    // player switches scores off.
    if (transport_) transport_->poll();
    if (!enabled()) return;
    // The due times are measured on this unscaled clock, so a time computed for them elsewhere
    // must come from it too.
    const double now = time().unscaledTime;
    if (!fetching_ && now >= nextFetch_) fetchWorld();
    if (!sending_ && now >= nextSend_) sendNext();
}

void OnlineScores::refreshWorld() {
    // The title opens after every game: a list fetched moments ago is fresh enough.
    nextFetch_ = std::min(nextFetch_, lastFetch_ + kRetrySeconds);
}

void OnlineScores::fetchWorld() {
    ScoreTransport* link = transport();
    if (!link) {
        // Without a link there is no use in asking every frame; refreshWorld() or setEnabled(true)
        // brings the time back.
        nextFetch_ = kNever;
        return;
    }
    // The flag and times are set before the request goes out, so that a transport answering inside
    // get() would not have its callback's changes overwritten.
    fetching_ = true;
    lastFetch_ = time().unscaledTime;
    // Asked again at the next title; sooner while the server cannot be reached.
    nextFetch_ = lastFetch_ + kRetrySeconds;
    link->get(kListPath, [this](const HttpReply& reply) {
        fetching_ = false;
        // On this failure and on the parse failure below, nextFetch_ keeps the retry time set
        // before the request, and the list already held stays in place.
        if (reply.status != 200) {
            world().log().info("online scores: world top not loaded (",
                               reply.reached() ? "status " + std::to_string(reply.status)
                                               : printableText(reply.error),
                               ")");
            return;
        }
        std::string error;
        auto list = WorldScores::parse(reply.body, error);
        if (!list) {
            world().log().info("online scores: ", error);
            return;
        }
        nextFetch_ = kNever;
        world_ = std::move(list);
        ++worldVersion_;
        world().log().info("online scores: world top loaded (", world_->entries().size(),
                           " scores)");
        // The transport is looked up again rather than captured, since setTransport() may have
        // replaced it after the request was made.
        if (ScoreTransport* again = transport()) fetchDaily(*again);
    });
}

void OnlineScores::fetchDaily(ScoreTransport& link) {
    const DailyRun* run = DailyRun::of(world());
    const DailyDay today = DailyDay::containing(run ? run->utcSeconds() : utcSecondsNow());
    link.get("/api/daily/" + today.text() + "?limit=10", [this](const HttpReply& reply) {
        std::string error;
        // Any status but 200 is treated like an unreadable list: the board already held and its
        // version stay as they are, and no retry of its own is scheduled.
        auto list = reply.status == 200 ? WorldScores::parse(reply.body, error) : std::nullopt;
        if (!list) return;  // the world's list stands alone
        daily_ = std::move(list);
        ++dailyVersion_;
    });
}

// True means the game is stored on disk, not that the server has it; the sending happens from
// update(). Games are queued even while online scores are off, and wait there until they are
// switched on.
bool OnlineScores::queue(const std::string& initials, int score, const std::string& replay) {
    ScoreOutbox outbox(outboxFolder());
    std::string error;
    if (!outbox.add(initials, score, replay, error)) {
        world().log().error("online scores: could not queue the game: ", error);
        return false;
    }
    queueChanged();
    ++gamesQueued_;
    world().log().info("online scores: queued ", initials, " ", score);
    // Cuts short a back-off wait. failures_ is left alone, so if the next try fails too, the waits
    // go on growing from where they were.
    nextSend_ = 0;
    return true;
}

void OnlineScores::sendNext() {
    ScoreTransport* link = transport();
    // Read before the link is tested, because heldBack_ has to tell whether a game waits even when
    // there is no way to send it.
    const std::vector<WaitingScore> waiting = ScoreOutbox(outboxFolder()).waiting();
    if (!link) {
        heldBack_ = !waiting.empty();
        // queue() and setEnabled(true) both set the time back to 0, which ends this wait.
        nextSend_ = kNever;
        return;
    }
    if (waiting.empty()) {
        heldBack_ = false;
        nextSend_ = time().unscaledTime + kRetrySeconds;  // looks again now and then
        return;
    }
    // waiting() sorts by stamp, so this is the oldest game, and those behind it are not tried
    // until it leaves the queue.
    const WaitingScore entry = waiting.front();
    std::string replay, error;
    // A file that cannot be read would be picked first again each time and block the games behind
    // it, so it is moved out of the queue. If the move fails too, the wait below keeps this from
    // repeating every frame.
    if (!engine::readFileCapped(entry.path, kMaxReplayBytes, replay, error)) {
        std::string why;
        if (ScoreOutbox(outboxFolder()).setAside(entry, error, why))
            world().log().error("online scores: ", error, "; set aside, not sent");
        else
            world().log().error("online scores: ", error, "; ", why);
        nextSend_ = time().unscaledTime + kRetrySeconds;
        return;
    }
    sending_ = true;
    // A daily run goes to its day's board; its tape says which day.
    const std::optional<DailyDay> day = dailyDayOfReplay(replay);
    // The day is worked out beforehand because the replay text is moved into the request here. The
    // callback holds its own copies of entry and day, as the reply may come after this function
    // has returned.
    link->post(submitPath(day, entry.initials), std::move(replay),
               [this, entry, day](const HttpReply& reply) {
                   sent(entry, reply);
                   if (day && reply.status == 201) dailyListed(*day, reply);
               });
}

void OnlineScores::dailyListed(DailyDay day, const HttpReply& reply) {
    const auto answer = parseSubmitAnswer(reply.body);
    DailyRun* run = DailyRun::of(world());
    if (answer && run) run->listed(world(), day, answer->rank);
}

// Decides what becomes of the game that was posted: Later leaves its file in the queue, Refused
// moves it aside and Sent deletes it. A request that never reached the server counts as Later, so
// being offline loses no game.
void OnlineScores::sent(const WaitingScore& entry, const HttpReply& reply) {
    sending_ = false;
    ++sendsAnswered_;
    const std::string who = entry.initials + " " + std::to_string(entry.score);
    switch (reply.reached() ? judgeSubmitAnswer(reply.status, reply.body) : SubmitVerdict::Later) {
        case SubmitVerdict::Later: {
            // Tried again later, and less often while it keeps failing.
            failures_ = std::min(failures_ + 1, kMostBackOffSteps);
            heldBack_ = true;
            // The first failure waits 10 * 1 = 10 seconds, the second 20, the third 40. failures_
            // stops at 7, so the longest wait is 10 * 64 = 640 seconds.
            const double wait = kRetrySeconds * static_cast<double>(1 << (failures_ - 1));
            nextSend_ = time().unscaledTime + wait;
            world().log().info("online scores: not sent (",
                               reply.reached() ? "status " + std::to_string(reply.status) + ": " +
                                                     refusalReason(reply.body)
                                               : printableText(reply.error),
                               "), kept for later");
            return;
        }
        case SubmitVerdict::Refused: {
            // A refusal is still an answer, so the back-off starts afresh. After a successful move
            // nextSend_ is not pushed forward, and the next game can go at the next update.
            failures_ = 0;
            const std::string reason = refusalReason(reply.body);
            std::string error;
            if (!ScoreOutbox(outboxFolder()).setAside(entry, reason, error)) {
                world().log().error("online scores: the server refused ", who, ": ", reason, "; ",
                                    error);
                // The file is still first in the queue; without this wait it would be posted again
                // at the next update.
                nextSend_ = time().unscaledTime + kRetrySeconds;
                return;
            }
            queueChanged();
            world().log().info("online scores: the server refused ", who, ": ", reason,
                               " (kept in ", ScoreOutbox::kFolder, "/", ScoreOutbox::kRefusedFolder,
                               ")");
            return;
        }
        case SubmitVerdict::Sent:
            break;
    }
    failures_ = 0;
    heldBack_ = false;  // the next in the queue, if any, is tried at once
    ScoreOutbox(outboxFolder()).remove(entry);
    queueChanged();
    const auto answer = parseSubmitAnswer(reply.body);
    world().log().info("online scores: sent ", who, ", rank ", answer->rank, " (scored ",
                       answer->score, ")");
    nextFetch_ = 0;  // the list has changed
}

}  // namespace flagrunner
