#pragma once
// A world with the interface service and one canvas, and helpers to place widgets by their
// canvas rectangle and to press them with synthetic pointers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() : ui(world.setService(std::make_shared<engine::UiSystem>())) {
        root = &engine::createUiObject(world, "Canvas");
        root->addComponent<engine::Canvas>();
    }

    // An object whose rectangle is (x, y, w, h) in its parent's rectangle, from its lower-left.
    engine::GameObject& place(const std::string& name, float x, float y, float w, float h,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine::createUiObject(world, name, parent ? parent : root);
        auto* rt = o.getComponent<engine::RectTransform>();
        rt->setAnchors({0, 0});
        rt->setPivot({0, 0});
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return o;
    }

    void pointer(std::int64_t id, engine::PointerPhase phase, float x, float y) {
        ui.dispatch(engine::PointerEvent{id, phase, {x, y}});
    }
    void down(std::int64_t id, float x, float y) { pointer(id, engine::PointerPhase::Down, x, y); }
    void move(std::int64_t id, float x, float y) { pointer(id, engine::PointerPhase::Move, x, y); }
    void up(std::int64_t id, float x, float y) { pointer(id, engine::PointerPhase::Up, x, y); }

    engine::World world;
    engine::UiSystem& ui;
    engine::GameObject* root = nullptr;
};

}  // namespace uitest
