/*
 * Fills the title's score rows from one of three tables, and redraws them only when the choice or
 * its data changes. Each update() chooses afresh from the online service; the pair of shown
 * versions records what is up, with both at -1 for the device's own table.
 */
#include "leaderboard/top_scores_view.h"

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "leaderboard/online_scores.h"

namespace flagrunner {

std::string TopScoresView::rowText(int place, const ScoreEntry* entry) {
    std::string text = std::to_string(place) + ". ";
    if (!entry) return text + "---";
    return text + entry->initials + "  " + std::to_string(entry->score);
}

void TopScoresView::show(const std::string& title, const std::vector<ScoreEntry>& entries) {
    if (heading) heading->text = title;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i])
            rows[i]->text =
                rowText(static_cast<int>(i) + 1, i < entries.size() ? &entries[i] : nullptr);
}

void TopScoresView::showLocal(const std::vector<ScoreEntry>& entries) {
    local_ = entries;
    shownWorld_ = -1;
    shownDaily_ = -1;
    show(kLocalTitle, local_);
}

void TopScoresView::update() {
    const OnlineScores* online = OnlineScores::control.get();
    const bool world = online && online->enabled() && online->worldList();
    const bool daily = world && online->dailyList() && !online->dailyList()->entries().empty();
    // Odd turns are the day's: at 7 seconds, 7 / 6 gives turn 1 and the daily table; at 13 it
    // gives 2 and the world's returns.
    const bool dailyTurn = daily && static_cast<long>(time().unscaledTime / kTurnSeconds) % 2 == 1;
    const int worldVersion = world && !dailyTurn ? online->worldVersion() : -1;
    const int dailyVersion = dailyTurn ? online->dailyVersion() : -1;
    if (worldVersion == shownWorld_ && dailyVersion == shownDaily_) return;
    shownWorld_ = worldVersion;
    shownDaily_ = dailyVersion;
    if (dailyTurn)
        show(kDailyTitle, online->dailyList()->topTen());
    else if (world)
        show(kWorldTitle, online->worldList()->topTen());
    else
        show(kLocalTitle, local_);
}

}  // namespace flagrunner
