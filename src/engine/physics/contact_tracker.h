#pragma once
// Remembers which collider pairs overlapped at the last update and works out which began and
// which ended since, reusing its buffers so that a steady pair set costs no allocation.

#include <compare>
#include <span>
#include <vector>

#include "engine/physics/collider_types.h"

namespace engine::physics {

struct ContactPair {
    ColliderId a;  // the lower id
    ColliderId b;
    auto operator<=>(const ContactPair&) const = default;
};

class ContactTracker {
  public:
    // Starts an update: returns the emptied set of pairs overlapping now, to be filled in
    // ascending order.
    std::vector<ContactPair>& beginUpdate();
    // Compares the filled set with the previous one and keeps it for the next update.
    void finishUpdate();
    // Drops a pair from the kept set, so that the next update reports it as beginning if it
    // still overlaps then.
    void forget(ContactPair pair);

    std::span<const ContactPair> began() const { return began_; }
    std::span<const ContactPair> ended() const { return ended_; }
    std::span<const ContactPair> overlapping() const { return previous_; }

  private:
    std::vector<ContactPair> previous_;
    std::vector<ContactPair> current_;
    std::vector<ContactPair> began_;
    std::vector<ContactPair> ended_;
};

}  // namespace engine::physics
