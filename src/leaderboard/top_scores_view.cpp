#include "leaderboard/top_scores_view.h"

#include "engine/ui/text.h"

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

}  // namespace flagrunner
