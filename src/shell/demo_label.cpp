/*
 * Picks one text per frame, a demo before a replay before a daily run, and shows or hides the
 * label to match.
 */
#include "shell/demo_label.h"

#include "daily/daily_run.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace flagrunner {

void DemoLabel::update() {
    if (!label) return;
    age_ += world().time().unscaledDeltaTime;
    const bool demo = demo_.get(world()) != nullptr;
    const bool replay = !demo && world().service<ReplayPlayback>();
    const DailyRun* daily = demo || replay ? nullptr : DailyRun::of(world());
    const bool dailyRun = daily && daily->playing() && daily->attempt() && age_ < kDailySeconds;
    const char* text = demo ? kDemoText : replay ? kReplayText : nullptr;
    if (dailyRun) text = daily->attempt()->practice ? kPracticeText : kDailyText;
    if (text && label->text != text) label->text = text;
    // Out of every 3.2 s the label shows for 2.4 and hides for 0.8: at age 2.5, 2.5 / 0.8 cuts to
    // 3, so it is hidden.
    label->gameObject().setActive((demo || replay || dailyRun) &&
                                  static_cast<int>(age_ / kBlinkSeconds) % 4 != 3);
}

}  // namespace flagrunner
