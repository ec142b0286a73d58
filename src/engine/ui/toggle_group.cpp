/*
 * Holds weak handles to toggles, which join and leave through add() and remove(). A toggle that
 * turns on calls turnOthersOff(), which calls back into the others; turning off does not call the
 * group again, so the recursion ends there.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    for (const auto& t : toggles_)
        if (t) live.push_back(t.get());
    return live;
}

bool ToggleGroup::anyTogglesOn() const {
    return activeToggle() != nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    // Joining changes no state, so several members may be on; the earliest to join wins.
    for (const auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::add(Toggle& t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (const auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.push_back(refTo(&t));
}

void ToggleGroup::remove(Toggle& t) {
    std::erase_if(toggles_, [&t](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::turnOthersOff(const Toggle& on, bool notify) {
    // Handlers may change the group; work on a snapshot of weak handles.
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const auto& r : members) {
        // Looked up afresh each round, as an earlier handler may have destroyed this member.
        Toggle* t = r.get();
        if (!t || t == &on || !t->isOn()) continue;
        if (notify) {
            t->setIsOn(false);
        } else {
            t->setIsOnWithoutNotify(false);
        }
    }
}

}  // namespace engine
