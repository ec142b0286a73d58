/*
 * Sets the pace of a watched game through two values of the world: the logic frames run per frame
 * and the time scale. Being paused is not stored here but read from the world as a frame count of
 * 0, while the chosen speed and the earlier time scale are remembered for resuming. Every frame
 * the bar hides the play controls, recolours its buttons and places itself again.
 */
#include "controls/watch_bar.h"

#include <algorithm>

#include "controls/ui.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace flagrunner {

namespace {
constexpr engine::Color kChosen{1, 0.92f, 0.2f, 1};
constexpr engine::Color kOther{1, 1, 1, 1};
}  // namespace

void WatchBar::start() {
    // At least 1 even if the world is held at 0 frames, since resuming with a speed of 0 would
    // leave it paused.
    speed_ = std::max(1, world().logicFramesPerFrame());
    place();
}

bool WatchBar::paused() const {
    return world().logicFramesPerFrame() == 0;
}

void WatchBar::setSpeed(int framesPerFrame) {
    // Comes before the frame count is written, because paused() reads that count. Choosing a speed
    // while paused therefore also resumes the game.
    if (paused()) world().setTimeScale(heldTimeScale_);
    speed_ = framesPerFrame;
    world().setLogicFramesPerFrame(framesPerFrame);
}

void WatchBar::togglePause() {
    if (paused()) {
        // Resumes at the remembered speed and restores the time scale on the way.
        setSpeed(speed_);
        return;
    }
    // Held, the picture does not change: the game's time stops too, so that the screen rests.
    heldTimeScale_ = world().time().timeScale;
    // The scale is saved above before it is overwritten; a second press takes the resuming branch,
    // so this 0 is not saved by it.
    world().setTimeScale(0);
    world().setLogicFramesPerFrame(0);
}

// Hiding is repeated each frame because closing the settings menu switches these controls on
// again.
void WatchBar::update() {
    // What watching has no use for stays away: the stick, the pad, smoke and the gear.
    if (UI* ui = UI::control.get())
        for (engine::GameObject* o : ui->PlayControls)
            if (o->activeSelf()) o->setActive(false);
    // While paused no speed is highlighted, though speed_ still holds one.
    const bool held = paused();
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
        if (auto* image =
                speedButtons[i] ? speedButtons[i]->getComponent<engine::Image>() : nullptr)
            image->color = !held && kSpeeds[i] == speed_ ? kChosen : kOther;
    if (pauseLabel) pauseLabel->text = held ? "PLAY" : "PAUSE";
    // Placed every frame so that the bar follows a change of canvas size or safe area.
    place();
}

void WatchBar::place() {
    // Along the bottom, centred, clear of the safe area's edge.
    const auto* screen = world().service<engine::Screen>();
    const engine::Vec2 canvas = screen ? screen->canvasSize : engine::Canvas::kReferenceSize;
    const engine::Insets safe = screen ? screen->canvasSafeArea() : engine::Insets{};
    const float count = static_cast<float>(kSpeeds.size());
    const float room = canvas.x - safe.left - safe.right - 2 * kGap;
    // Four buttons, a pause 1.6 as wide and four gaps share the room. A canvas 400 wide without
    // insets has 384 of room, so a button is (384 - 32) / 5.6, about 62.9; one 800 wide would give
    // 134 and is held to 72.
    const float button =
        std::clamp((room - count * kGap) / (count + kPauseShare), kMinButtonWidth, kMaxButtonWidth);
    const float pauseWidth = kPauseShare * button;
    const float width = count * button + pauseWidth + count * kGap;
    float x = safe.left + (canvas.x - safe.left - safe.right - width) / 2;
    const float y = safe.bottom + kGap;
    // Moves x on even when a widget is missing, so the others keep their places.
    auto put = [&](engine::GameObject* o, float w) {
        auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr;
        if (r) {
            r->setAnchors({0, 0});
            r->setPivot({0, 0});
            r->anchoredPosition = {x, y};
            r->setSize(w, kButtonHeight);
        }
        x += w + kGap;
    };
    for (engine::GameObject* b : speedButtons) put(b, button);
    put(pauseButton, pauseWidth);
}

}  // namespace flagrunner
