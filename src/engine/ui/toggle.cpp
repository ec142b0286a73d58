#include "engine/ui/toggle.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/toggle_group.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    // The new state is stored before anyone hears of it, so handlers that read or set it again
    // see it settled and do not loop.
    isOn_ = on;
    std::shared_ptr<LifeToken> life = gameObject().lifeToken();
    if (ToggleGroup* g = group_.get(); g && on) g->turnOthersOff(*this, notify);
    if (notify && life->alive && isOn_ == on) onValueChanged.invoke(on);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = refTo(group);
    if (group) group->add(*this);
}

void Toggle::onPointerUp(const PointerEvent&, bool over) {
    if (over) activate();
}

void Toggle::activate() {
    if (!interactable) return;
    onClick.invoke();
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff) return;
    setIsOn(!isOn_);
}

void Toggle::styleImage(ImageLook& look) const {
    Selectable::styleImage(look);
    if (const Sprite* s = isOn_ ? onSprite : offSprite) look.sprite = s;
    if (interactable && isPressed()) look.tint = multiply(look.tint, pressedTint);
}

}  // namespace engine
