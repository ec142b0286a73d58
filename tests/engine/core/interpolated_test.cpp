// Moving things drawn between their last two states: even steps from one shown picture to the
// next whatever the rates, never ahead of the newest state, jumps drawn as jumps, and still
// while the game is held.
#include "engine/core/interpolated.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

constexpr double kLogicRate = 60, kPhysicsRate = 66;
constexpr float kStep = 0.1f;  // world units a physics step, as the player's car drives

// Moves its body a fixed distance every physics step, as the player's car does.
struct Driver : Component {
    Rigidbody* body = nullptr;
    void awake() override { body = gameObject().getComponent<Rigidbody>(); }
    void fixedUpdate() override {
        body->movePosition(gameObject().position().xy() + Vec2{kStep, 0});
    }
};

// Moves itself at a fixed speed in game time every logic frame, as a pop-up rises.
constexpr float kRise = 3;  // world units a second
struct Riser : Component {
    void update() override {
        const Vec3 p = gameObject().position();
        gameObject().setPosition({p.x, p.y + kRise * time().deltaTime, p.z});
    }
};

struct Scene {
    World world{WorldSettings{static_cast<float>(1 / kPhysicsRate), kMaxStepsPerFrame}};
    GameObject& car = world.createObject("car");
    GameObject& popUp = world.createObject("pop-up");
    Scene() {
        car.addComponent<Rigidbody>();
        car.addComponent<Interpolated>().sampling = Interpolated::Sampling::PhysicsSteps;
        car.addComponent<Driver>();
        popUp.addComponent<Interpolated>();
        popUp.addComponent<Riser>();
    }
};

// The drawn positions of `o` (x for the car, y for the pop-up) at each picture a screen of
// `drawRate` shows over `seconds`, logic frames run as they come due.
std::vector<float> shown(Scene& s, GameObject& o, bool alongX, double drawRate, double seconds) {
    std::vector<float> out;
    const double frame = 1 / kLogicRate;
    double logic = 0;  // real time the logic frames run so far cover
    for (int i = 1; i <= static_cast<int>(seconds * drawRate); ++i) {
        const double now = i / drawRate;
        while (logic + frame <= now + 1e-9) {
            s.world.runFrame(static_cast<float>(frame));
            logic += frame;
        }
        s.world.setDrawLead(now - logic);
        const Vec3 p = drawnPosition(o);
        out.push_back(alongX ? p.x : p.y);
    }
    return out;
}

TEST(Interpolated, EveryPictureMovesTheSameDistanceAtSixtyAndOneHundredTwentyHertz) {
    for (double rate : {60.0, 120.0, 144.0}) {
        for (bool car : {true, false}) {
            Scene fresh;
            GameObject& o = car ? fresh.car : fresh.popUp;
            const double speed = car ? kStep * kPhysicsRate : kRise;
            const std::vector<float> at = shown(fresh, o, car, rate, 2);
            // From the first second on (the first pictures wait for a history).
            for (std::size_t i = static_cast<std::size_t>(rate) + 1; i < at.size(); ++i)
                EXPECT_NEAR(at[i] - at[i - 1], speed / rate, 1e-3)
                    << "picture " << i << " at " << rate << " Hz, " << o.name;
        }
    }
}

TEST(Interpolated, NeverAheadOfTheNewestPhysicsState) {
    Scene s;
    const double frame = 1 / kLogicRate;
    for (int i = 0; i < 120; ++i) {
        s.world.runFrame(static_cast<float>(frame));
        // Whatever the picture's moment, up to a whole frame past the newest logic frame.
        for (double lead : {0.0, frame / 3, frame / 2, frame * 0.999, frame * 5}) {
            s.world.setDrawLead(lead);
            EXPECT_LE(drawnPosition(s.car).x, s.car.position().x + 1e-5f) << "frame " << i;
            EXPECT_LE(drawnPosition(s.popUp).y, s.popUp.position().y + 1e-5f) << "frame " << i;
        }
    }
    // And well inside the last step's reach, not lagging far behind.
    s.world.setDrawLead(0);
    EXPECT_GE(drawnPosition(s.car).x, s.car.position().x - 3 * kStep);
}

TEST(Interpolated, AJumpIsDrawnAtItsNewPlaceAndAHeldGameHoldsStill) {
    Scene s;
    for (int i = 0; i < 30; ++i) s.world.runFrame(1 / 60.0f);
    // Sent back to the start between steps (a crash's reset): drawn there, not on the way.
    s.car.setPosition({-20, 0, 0});
    EXPECT_EQ(drawnPosition(s.car).x, -20);
    for (int i = 0; i < 3; ++i) s.world.runFrame(1 / 60.0f);
    EXPECT_LT(drawnPosition(s.car).x, -19) << "moving on from the start, not from before it";

    s.world.setTimeScale(0);
    s.world.runFrame(1 / 60.0f);
    const float popUpHeld = drawnPosition(s.popUp).y, carHeld = drawnPosition(s.car).x;
    for (int i = 0; i < 10; ++i) {
        s.world.runFrame(1 / 60.0f);
        s.world.setDrawLead(1 / 120.0);
        EXPECT_EQ(drawnPosition(s.popUp).y, popUpHeld) << "held frame " << i;
        EXPECT_EQ(drawnPosition(s.car).x, carHeld) << "held frame " << i;
    }
    // Moved while held (the menu's own doing, say): shown where it is.
    s.popUp.setPosition({0, 7, 0});
    s.world.runFrame(1 / 60.0f);
    EXPECT_EQ(drawnPosition(s.popUp).y, 7);
}

TEST(Interpolated, AFollowerIsDrawnAtItsOffsetFromItsLeader) {
    Scene s;
    GameObject& camera = s.world.createObject("camera");
    camera.addComponent<Interpolated>().follow = s.car.ref();
    for (int i = 0; i < 20; ++i) {
        s.world.runFrame(1 / 60.0f);
        camera.setPosition(s.car.position() + Vec3{1.25f, 0, 0});
        s.world.setDrawLead(1 / 120.0);
        EXPECT_FLOAT_EQ(drawnPosition(camera).x - drawnPosition(s.car).x, 1.25f);
    }
}

}  // namespace
