/*
 * Runs the banner as one routine that adds a character, waits, and goes on to the next line, so
 * the order of the text is the order of the code. showMessage() clears the widgets first and then
 * starts the routine. The counts come from Settings for the current round, and the routine's last
 * act is to begin the stage and hide the banner.
 */
#include "presentation/show_challenge_stage.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr float kTitleTyping = 0.06f;
constexpr float kNumberTyping = 0.1f;
constexpr float kCountTyping = 0.06f;
constexpr float kRuleTyping = 0.05f;
constexpr float kLinePause = 0.3f;
constexpr float kPicturePause = 0.2f;
constexpr float kRulePause = 0.1f;
constexpr float kFinalPause = 3.0f;

// Adds to what the widget already holds, which is why the texts must be emptied before typing
// starts. A missing widget shows nothing, but its waits still pass.
void append(engine::Text* widget, const std::string& s) {
    if (widget) widget->text += s;
}
}  // namespace

void showChallengeStage::showMessage() {
    cleanMessage();
    startRoutine(typeMessage());
}

void showChallengeStage::cleanMessage() {
    for (engine::Text* t : {text00, text0, text1, text2, text3, text4})
        if (t) t->text.clear();
    if (image1) image1->setActive(false);
    if (image2) image2->setActive(false);
}

engine::Routine showChallengeStage::typeMessage() {
    const Settings* settings = Settings::control.get();
    // Without Settings the banner is typed as for round 4, which makes it stage number 1.
    const int round = settings ? settings->Round : 4;
    for (char c : string00) {
        append(text00, std::string(1, c));
        co_await engine::WaitForSeconds{kTitleTyping};
    }
    co_await engine::WaitForSeconds{kLinePause};
    for (char c : string0) {
        append(text0, std::string(1, c));
        co_await engine::WaitForSeconds{kNumberTyping};
    }
    // Integer division numbers the stages: round 4 gives 1 and round 8 gives 2.
    append(text0, std::to_string(round / 4));
    co_await engine::WaitForSeconds{kLinePause};
    if (image1) image1->setActive(true);
    co_await engine::WaitForSeconds{kPicturePause};
    for (char c : string1) {
        append(text1, std::string(1, c));
        co_await engine::WaitForSeconds{kCountTyping};
    }
    RockNumber = Settings::rockCount(round);
    append(text1, std::to_string(RockNumber));
    co_await engine::WaitForSeconds{kLinePause};
    if (image2) image2->setActive(true);
    co_await engine::WaitForSeconds{kPicturePause};
    for (char c : string2) {
        append(text2, std::string(1, c));
        co_await engine::WaitForSeconds{kCountTyping};
    }
    RedCarNumber = Settings::redCarCount(round);
    append(text2, std::to_string(RedCarNumber));
    co_await engine::WaitForSeconds{kLinePause};
    for (char c : string3) {
        append(text3, std::string(1, c));
        co_await engine::WaitForSeconds{kRuleTyping};
    }
    co_await engine::WaitForSeconds{kRulePause};
    for (char c : string4) {
        append(text4, std::string(1, c));
        co_await engine::WaitForSeconds{kRuleTyping};
    }
    co_await engine::WaitForSeconds{kFinalPause};
    // The stage begins before the object is switched off, so no work is left for the routine once
    // its own object is inactive.
    if (Settings* s = Settings::control.get()) s->beginChallengingStage();
    gameObject().setActive(false);
}

}  // namespace flagrunner
