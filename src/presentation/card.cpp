/*
 * Showing a card restarts its age and countdown and activates its object; update then eases the
 * scale down to 1 and hides a timed card when its seconds run out.
 */
#include "presentation/card.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace flagrunner {

void Card::show(float seconds) {
    timed_ = seconds > 0;
    left_ = seconds;
    age_ = 0;
    setScale(kPopScale);
    gameObject().setActive(true);
}

void Card::hide() {
    gameObject().setActive(false);
}

bool Card::showing() const {
    return gameObject().activeSelf();
}

void Card::setScale(float s) {
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) rect->localScale = {s, s};
}

void Card::update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    const float t = std::min(1.0f, age_ / kPopSeconds);
    // Fast first, then settling: halfway, t * (2 - t) is 0.75 and the scale 1.0875.
    setScale(kPopScale + (1 - kPopScale) * t * (2 - t));
    if (timed_ && (left_ -= dt) <= 0) hide();
}

}  // namespace flagrunner
