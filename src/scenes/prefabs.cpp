/*
 * Registers the recipes from which the world builds its cars, flags, rocks, puffs, explosions and
 * score pop-ups. Registration only stores a function under a path; objects and sprites are made
 * when the template is run, with the world it is given. Most recipes start from a tagged sprite
 * object with a fixed draw order, then add a collider, movement smoothing and the component that
 * gives the object its behaviour. Tags tell the kinds of object apart, and the two kinds of red
 * car share theirs.
 */
#include "scenes/prefabs.h"

#include <string>

#include "enemies/red_car.h"
#include "enemies/rock.h"
#include "engine/assets/assets.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/physics/body_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/flag_kinds.h"
#include "player/move.h"
#include "presentation/crash_burst.h"
#include "presentation/pop_up_rise.h"
#include "presentation/sprite_flipbook.h"

namespace flagrunner {

namespace {
// Collider sizes, as half extents in cells. Every collider contains its object's centre and
// stays inside its cell; a red car's never reaches a neighbouring cell's centre.
constexpr engine::Vec2 kCarHalf{0.3f, 0.3f};
// Half a cell is 0.5, so 0.4 leaves a tenth of a cell free on each side. A car and a red car
// centred in neighbouring cells are 1 apart and their halves add up to 0.7, so they do not touch
// until one has moved more than 0.3 towards the other.
constexpr engine::Vec2 kRedCarHalf{0.4f, 0.4f};
constexpr engine::Vec2 kFlagHalf{0.3f, 0.3f};
constexpr engine::Vec2 kRockHalf{0.4f, 0.4f};
constexpr engine::Vec2 kPuffHalf{0.4f, 0.4f};

// Draw order of the world's sprites (the maze's tilemaps draw below 0).
constexpr int kFlagOrder = 10, kRockOrder = 11, kPuffOrder = 12, kRedCarOrder = 13;
// Each kind has a number of its own, so two different kinds never tie. Cars cover what lies on the
// road, the explosion covers the cars, and the score pop-ups stay readable above everything else
// here.
constexpr int kCarOrder = 14, kBangOrder = 15, kPopUpOrder = 16;

constexpr float kBangFramesPerSecond = 14;
constexpr float kPuffFramesPerSecond = 6;
constexpr int kBangFrames = 8;

// Returns null when the world has no Assets service. The templates pass that on as an empty
// picture, so objects are still built with their colliders and components.
const engine::Sprite* sprite(engine::World& w, const std::string& path) {
    engine::Assets* assets = w.service<engine::Assets>();
    return assets ? assets->sprite(path) : nullptr;
}

// The name and the tag are separate because they may differ: the explosion's child is named Blast
// but tagged Bang.
engine::GameObject& spriteObject(engine::World& w, const char* name, const char* tag,
                                 const std::string& picture, int order) {
    engine::GameObject& o = w.createObject(name);
    o.tag = tag;
    auto& renderer = o.addComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite(w, picture);
    renderer.sortingOrder = order;
    return o;
}

// Drawn between its last two places: smooth on any screen, whatever rate moves it.
void addSmoothing(engine::GameObject& o, engine::Interpolated::Sampling sampling) {
    o.addComponent<engine::Interpolated>().sampling = sampling;
}

// A trigger reports overlaps without pushing bodies apart. Among these templates only the player's
// car has a solid collider.
void addTrigger(engine::GameObject& o, engine::Vec2 half) {
    o.addComponent<engine::BoxCollider>(half).isTrigger = true;
}

// The eight sprites of a car: resting, five clockwise and two counter-clockwise turn frames.
template <class C>
void setCarSprites(engine::World& w, C& car, const std::string& base) {
    // C has to offer these eight fields, and the pictures must follow the naming: the base
    // "RedCar" loads Sprites/RedCar, Sprites/RedCar_right1 and so on.
    car.original = sprite(w, "Sprites/" + base);
    car.right1 = sprite(w, "Sprites/" + base + "_right1");
    car.right2 = sprite(w, "Sprites/" + base + "_right2");
    car.right3 = sprite(w, "Sprites/" + base + "_right3");
    car.right4 = sprite(w, "Sprites/" + base + "_right4");
    car.right5 = sprite(w, "Sprites/" + base + "_right5");
    car.left1 = sprite(w, "Sprites/" + base + "_left1");
    car.left2 = sprite(w, "Sprites/" + base + "_left2");
}

// The kinds differ only in the component added at the end. Name, tag, picture and collider are the
// same, so code that goes by the tag treats both alike.
template <class Kind>
engine::GameObject& buildRedCar(engine::World& w) {
    engine::GameObject& o = spriteObject(w, "RedCar", "RedCar", "Sprites/RedCar", kRedCarOrder);
    o.addComponent<engine::Rigidbody>();
    // It asks for one move a logic frame: sampled by frame, it moves as evenly as it drives.
    addSmoothing(o, engine::Interpolated::Sampling::Frames);
    addTrigger(o, kRedCarHalf);
    setCarSprites(w, o.addComponent<Kind>(), "RedCar");
    return o;
}

// The tag doubles as the object's name, and no component tells the flag's kind, so the tag is what
// sets one flag apart from another.
engine::GameObject& buildFlag(engine::World& w, const char* tag, const char* picture) {
    engine::GameObject& o = spriteObject(w, tag, tag, picture, kFlagOrder);
    addTrigger(o, kFlagHalf);
    return o;
}
}  // namespace

void registerPrefabs(engine::World& world) {
    world.registerTemplate("Prefabs/Car", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = spriteObject(w, "Car", "Car", "Sprites/Car", kCarOrder);
        o.addComponent<engine::Rigidbody>();
        addSmoothing(o, engine::Interpolated::Sampling::PhysicsSteps);  // it moves every step
        o.addComponent<engine::BoxCollider>(kCarHalf).isTrigger = false;
        setCarSprites(w, o.addComponent<Move>(), "Car");
        return o;
    });
    world.registerTemplate("Prefabs/RedCar", buildRedCar<RedCar>);
    world.registerTemplate("Prefabs/RedCarBonus", buildRedCar<RedCarBonus>);
    // The function keeps a reference to the table's own entry, which must live as long as the
    // registration. Looping over copies instead would leave it pointing at a dead variable.
    for (const FlagKind& kind : kFlagKinds)
        world.registerTemplate(kind.templ, [&kind](engine::World& w) -> engine::GameObject& {
            return buildFlag(w, kind.tag, kind.picture);
        });
    world.registerTemplate("Prefabs/Rock", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = spriteObject(w, "Rock", "Rock", "Sprites/Rock", kRockOrder);
        addTrigger(o, kRockHalf);
        o.addComponent<Rock>();
        return o;
    });
    world.registerTemplate("Prefabs/Fart", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = spriteObject(w, "Fart", "Fart", "Sprites/Fart", kPuffOrder);
        addTrigger(o, kPuffHalf);
        auto& wobble = o.addComponent<SpriteFlipbook>();
        // The second picture comes again on the way back, so the cycle returns to the first
        // without a jump. Four frames at 6 a second make a cycle of two thirds of a second.
        wobble.frames = {sprite(w, "Sprites/Fart"), sprite(w, "Sprites/Fart_2"),
                         sprite(w, "Sprites/Fart_3"), sprite(w, "Sprites/Fart_2")};
        wobble.framesPerSecond = kPuffFramesPerSecond;
        return o;
    });
    world.registerTemplate("Prefabs/Bang", [](engine::World& w) -> engine::GameObject& {
        // The burst (shake, flash, debris) outlives the fireball on its child.
        engine::GameObject& o = w.createObject("Bang");
        o.tag = "Bang";
        o.addComponent<CrashBurst>();
        engine::GameObject& fire = spriteObject(w, "Blast", "Bang", "Sprites/Bang_1", kBangOrder);
        // As a child, the fireball follows wherever the Bang object is placed.
        fire.setParent(&o);
        auto& blast = fire.addComponent<SpriteFlipbook>();
        // The pictures are numbered from 1. Eight frames at 14 a second play for about 0.57
        // seconds, once.
        for (int i = 1; i <= kBangFrames; ++i)
            blast.frames.push_back(sprite(w, "Sprites/Bang_" + std::to_string(i)));
        blast.framesPerSecond = kBangFramesPerSecond;
        blast.loop = false;
        blast.destroyWhenDone = true;
        return o;
    });
    // Registers two pop-ups for each flag of a round, plain and doubled: n = 3 gives Scores_300
    // and Scores_300x2. The number is the score before doubling, so the second stands for 300 x2,
    // not for 300 in all.
    for (int n = 1; n <= kFlagsPerRound; ++n) {
        for (bool doubled : {false, true}) {
            const std::string name = "Scores_" + std::to_string(n * 100) + (doubled ? "x2" : "");
            // The name is captured by value because it ends with each turn of the loop, while the
            // function runs later. It serves as template path, object name and sprite path, so the
            // three must change together.
            world.registerTemplate("Prefabs/" + name,
                                   [name](engine::World& w) -> engine::GameObject& {
                                       engine::GameObject& o = w.createObject(name);
                                       auto& renderer = o.addComponent<engine::SpriteRenderer>();
                                       renderer.sprite = sprite(w, "Sprites/" + name);
                                       renderer.sortingOrder = kPopUpOrder;
                                       o.addComponent<PopUpRise>();
                                       addSmoothing(o, engine::Interpolated::Sampling::Frames);
                                       return o;
                                   });
        }
    }
}

}  // namespace flagrunner
