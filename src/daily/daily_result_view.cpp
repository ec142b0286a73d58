/*
 * Shows a finished daily run once, then keeps the open panel up to date by polling. Each frame,
 * update waits for a run that has ended and for the initials entry to close, and then fills the
 * texts. After that it compares the rank and the online setting with the values last displayed,
 * and rewrites the lines when one differs. The facts are read afresh from the world's DailyRun, so
 * a rank that arrives late also reaches the shared text and the card.
 */
#include "daily/daily_result_view.h"

#include <algorithm>

#include "daily/daily_card.h"
#include "daily/daily_record.h"
#include "daily/daily_run.h"
#include "daily/daily_share.h"
#include "engine/app/share_text.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/online_scores.h"
#include "presentation/game_layout.h"

namespace flagrunner {

namespace {
constexpr float kRoomShare = 0.96f;       // of the screen the panel may take
constexpr float kMaxScale = 2.0f / 3.0f;  // made for the 1080-unit canvas, as the initials
}  // namespace

DailyResult DailyResultView::result() const {
    const DailyRun* run = DailyRun::of(world());
    return run ? dailyResultOf(*run) : DailyResult{};
}

// The order of the tests matters: practice comes before the online setting, as such a run is not
// sent either way, and a rank already received stays visible if online scores are switched off
// later.
std::string DailyResultView::statusText() const {
    const DailyRun* run = DailyRun::of(world());
    if (!run || !run->attempt()) return "";
    if (run->attempt()->practice) return "PRACTICE - NOT SENT";
    if (run->rank()) return "RANK #" + std::to_string(*run->rank()) + " TODAY";
    if (!sending()) return "ONLINE SCORES OFF - NOT SENT";
    return "WAITING FOR THE DAY'S BOARD";
}

void DailyResultView::show() {
    shown_ = true;
    if (panel) panel->setActive(true);
    const DailyResult r = result();
    if (heading) heading->text = "DAILY RUN " + r.day.text() + (r.practice ? " PRACTICE" : "");
    // The rank is left empty here because the status line shows it.
    if (facts) facts->text = dailyFactsLine({r.day, r.practice, r.score, r.round, {}, {}});
    showRecord();
    showStatus();
}

// Without an OnlineScores object, sending counts as off.
bool DailyResultView::sending() {
    const OnlineScores* online = OnlineScores::control.get();
    return online && online->enabled();
}

void DailyResultView::showStatus() {
    statusSending_ = sending();
    if (status) status->text = statusText();
}

void DailyResultView::showRecord() {
    const DailyRun* run = DailyRun::of(world());
    if (!record || !world().prefs() || !run || !run->attempt()) return;
    // Read as of the run's own day, so the streak and the 30-day window do not shift if midnight
    // has passed since. DailyRun::listed stores a rank in the same call that sets it, so a reload
    // after its arrival takes it into account.
    const DailyRecord rec = DailyRecord::load(*world().prefs(), run->attempt()->day);
    std::string line =
        "STREAK " + std::to_string(rec.streak) + (rec.streak == 1 ? " DAY" : " DAYS");
    if (rec.bestRank) line += "  BEST #" + std::to_string(*rec.bestRank);
    record->text = line;
    recordRank_ = run->rank();
    // With no stored scores, as after practice alone, the history text stays as it was.
    if (!history || rec.recent.empty()) return;
    int best = 0;
    for (const DailyScore& d : rec.recent) best = std::max(best, d.score);
    const std::size_t runs = rec.recent.size();
    history->text = "30 DAYS: " + std::to_string(runs) + (runs == 1 ? " RUN" : " RUNS") +
                    ", BEST " + std::to_string(best);
}

void DailyResultView::fit() {
    auto* holder = gameObject().getComponent<engine::RectTransform>();
    auto* r = panel ? panel->getComponent<engine::RectTransform>() : nullptr;
    if (!holder || !r) return;
    const engine::RectF box = holder->rect();
    // The panel is scaled again only when its room changes. The remembered size starts at -1 by
    // -1, which no real box has, so the first call gets through.
    if (box.w == fittedTo_.x && box.h == fittedTo_.y) return;
    fittedTo_ = {box.w, box.h};
    const float scale = fitScale(r->size(), {box.w * kRoomShare, box.h * kRoomShare}, kMaxScale);
    r->localScale = {scale, scale};
}

void DailyResultView::update() {
    DailyRun* run = DailyRun::of(world());
    if (!shown_) {
        // After the initials (the day's board needs them), never over them.
        if (!run || !run->ending() || run->resultShown || InitialsEntry::isOpen(world())) return;
        // The mark sits on the run, which outlives this view: a title opened again later does not
        // show the same result twice. The next play scene clears it.
        run->resultShown = true;
        show();
    }
    if (!panel || !panel->activeSelf()) return;  // closed: nothing left to keep up
    fit();
    // The status and record change with the rank's arrival or the ONLINE SCORES choice only.
    if (run && run->rank() == recordRank_ && sending() == statusSending_) return;
    // The record goes first, as it also remembers the rank that the check above compares;
    // showStatus remembers the online setting.
    if (run && run->rank() != recordRank_) showRecord();  // a new rank may be the best
    showStatus();
}

void DailyResultView::writeCard() {
    if (const DailyRun* run = DailyRun::of(world())) cardPath_ = writeDailyCardOf(world(), *run);
}

void DailyResultView::share() {
    writeCard();  // with the rank, if it has come since
    const DailyResult r = result();
    const std::string text = dailyShareText(r, gameAddress());
    const engine::ShareWay way = engine::shareText("Flag Runner daily run", text);
    world().log().info("daily run: result ",
                       way == engine::ShareWay::Shared   ? "shared"
                       : way == engine::ShareWay::Copied ? "copied"
                                                         : "not shared",
                       ": ", dailyFactsLine(r));
    if (shareLabel)
        shareLabel->text = way == engine::ShareWay::Shared   ? "SHARED"
                           : way == engine::ShareWay::Copied ? "COPIED"
                                                             : "CARD SAVED";
}

void DailyResultView::close() {
    // shown_ stays true, so update does not open the panel again.
    if (panel) panel->setActive(false);
}

}  // namespace flagrunner
