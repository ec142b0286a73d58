#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace engine::physics {

std::vector<ContactPair>& ContactTracker::beginUpdate() {
    current_.clear();
    return current_;
}

void ContactTracker::finishUpdate() {
    began_.clear();
    ended_.clear();
    // Both sets are sorted, so one merge pass splits them into new, kept and lost pairs.
    auto now = current_.begin();
    auto before = previous_.begin();
    while (now != current_.end() || before != previous_.end()) {
        if (before == previous_.end() || (now != current_.end() && *now < *before)) {
            began_.push_back(*now++);
        } else if (now == current_.end() || *before < *now) {
            ended_.push_back(*before++);
        } else {
            ++now;
            ++before;
        }
    }
    std::swap(previous_, current_);
    // The two sets trade buffers every update; keep both as large as the largest set so far.
    if (current_.capacity() < previous_.capacity()) current_.reserve(previous_.capacity());
}

void ContactTracker::forget(ContactPair pair) {
    auto it = std::lower_bound(previous_.begin(), previous_.end(), pair);
    if (it != previous_.end() && *it == pair) previous_.erase(it);
}

}  // namespace engine::physics
