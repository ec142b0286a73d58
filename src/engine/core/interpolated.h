#pragma once
// Interpolated: the last few positions of a moving object, each with the game time it holds
// for, so that a frame can show the object where it was at the moment the frame is shown, not
// where the last step left it. The logic moves things at fixed rates (a body per physics step,
// most things per logic frame) that beat against the display's: drawn as they stand, they move
// unevenly from one shown frame to the next. Only what is drawn reads these; the rules never do.
//
//   auto& smooth = car.addComponent<engine::Interpolated>();
//   smooth.sampling = engine::Interpolated::Sampling::PhysicsSteps;   // moved by its body
//   ... renderers call engine::drawnPosition(object) ...

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

class Interpolated : public Component {
  public:
    // When the object's position is taken: after each physics step (an object its body moves)
    // or once a frame, after the late updates (an object its components move).
    enum class Sampling : unsigned char { PhysicsSteps, Frames };
    Sampling sampling = Sampling::Frames;
    // Drawn where `follow` is drawn, plus this object's own offset from it (a camera that keeps
    // to a car): then the two never drift apart on the screen, whatever their sampling.
    Ref<GameObject> follow;
    // A move longer than this between two samples (world units) is a jump, not motion: the
    // object is drawn at its new place at once.
    float jumpDistance = 1.5f;

    // Takes the position as it stands, holding for game time `time` (the World calls this).
    void sample(double time);
    // Forgets the samples: the next one starts afresh.
    void clear() { count_ = 0; }
    // Where to draw the object for the moment `time`: between the two samples around it, never
    // past the newest; the position as it stands when it has moved since (or has no samples).
    Vec2 positionAt(double time) const;

    // The samples kept, oldest first (for tests).
    int sampleCount() const { return count_; }
    double newestTime() const { return count_ ? samples_[newest_].time : 0; }

  private:
    static constexpr int kKept = 4;  // enough to reach back a logic frame and a physics step
    struct Sample {
        double time = 0;
        Vec2 position;
    };
    std::array<Sample, kKept> samples_{};
    int count_ = 0;
    int newest_ = 0;
};

// Where `object` is drawn in the frame being drawn (World time's drawTime): its Interpolated
// position, or that of the nearest parent that has one plus its offset from it, or its position
// as it stands.
Vec3 drawnPosition(const GameObject& object);

}  // namespace engine
