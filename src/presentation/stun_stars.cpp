#include "presentation/stun_stars.h"

#include <string>

#include "enemies/red_car.h"
#include "engine/core/game_object.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace flagrunner {

namespace {
constexpr int kStarsOrder = 17;  // over everything else in the maze
}  // namespace

void StunStars::start() {
    for (auto& star : stars_) {
        engine::GameObject& o = world().createObject("StunStars", &gameObject());
        star = &o.addComponent<engine::SpriteRenderer>();
        o.addComponent<engine::Interpolated>();  // sampled as the red cars are: they keep together
        star->sortingOrder = kStarsOrder;
        star->visible = false;
    }
}

void StunStars::update() {
    age_ += world().time().deltaTime;
    const engine::Sprite* frame =
        frames.empty() ? nullptr
                       : frames[static_cast<std::size_t>(age_ * kFramesPerSecond) % frames.size()];
    std::size_t used = 0;
    for (engine::FindCache& find : cars_) {
        engine::GameObject* car = find.get(world());
        const RedCar* red = car ? car->getComponent<RedCar>() : nullptr;
        if (!red || !red->isFaint || used == stars_.size()) continue;
        engine::SpriteRenderer* star = stars_[used++];
        const engine::Vec3 at = car->position();
        star->gameObject().setPosition({at.x, at.y + kAbove, at.z});
        star->sprite = frame;
        star->visible = true;
    }
    for (; used < stars_.size(); ++used) stars_[used]->visible = false;
}

}  // namespace flagrunner
