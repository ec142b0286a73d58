/*
 * Each frame picks the first notice that applies and shows it in the text widget, on two lines
 * when too wide for one.
 */
#include "shell/title_notice.h"

#include "engine/app/device_abilities.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "leaderboard/online_scores.h"

namespace flagrunner {

namespace {
// Split in two where one line is wider than the screen allows.
std::string twoLines(const std::string& line) {
    const std::size_t middle = line.size() / 2;
    // The last space up to four past the middle: 34 characters search back from 21 and cut at 19,
    // giving SCORES ARE NOT KEPT over IN THIS WINDOW.
    const std::size_t cut = line.rfind(' ', middle + 4);
    if (cut == std::string::npos) return line;
    return line.substr(0, cut) + "\n" + line.substr(cut + 1);
}
}  // namespace

std::string TitleNotice::notice() const {
    const engine::Prefs* prefs = world().prefs();
    const bool players = prefs && !prefs->throwaway;
    if (!engine::savedDataKept() || (players && (!prefs->canSave() || !prefs->lastError().empty())))
        return kNotKept;
    if (players && !prefs->problem().empty()) return kSetAside;
    const OnlineScores* online = OnlineScores::control.get();
    if (online && online->enabled() && online->heldBack()) return kQueued;
    return {};
}

void TitleNotice::update() {
    if (!text) return;
    std::string line = notice();
    if (!line.empty()) {
        const auto* rect = text->gameObject().getComponent<engine::RectTransform>();
        const std::string saved = text->text;
        // The widget measures its own text, so the line goes in only for measuring; with the old
        // text back, the comparison below writes only a real change.
        text->text = line;
        if (rect && text->preferredSize().x > rect->size().x) line = twoLines(line);
        text->text = saved;
    }
    if (text->text != line) text->text = line;
}

}  // namespace flagrunner
