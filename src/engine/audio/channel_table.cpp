/*
 * Linear searches over one vector, where the index is the channel number and a null entry is a
 * free channel. Acquiring looks for the owner first, so asking again returns the same channel and
 * no owner fills two.
 */
#include "engine/audio/channel_table.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kMinimumGrowth = 8;
}

int ChannelTable::channelOf(const AudioSource* owner) const {
    auto it = std::find(owners_.begin(), owners_.end(), owner);
    return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
}

int ChannelTable::acquire(const AudioSource* owner) {
    if (int channel = channelOf(owner); channel >= 0) return channel;
    auto free = std::find(owners_.begin(), owners_.end(), nullptr);
    if (free == owners_.end()) {
        const std::size_t taken = owners_.size();
        // At least 8 entries are added: a table of 8 grows to 16, one of 2 to 10.
        owners_.resize(taken + std::max(taken, kMinimumGrowth), nullptr);
        // Found by index, because resizing may move the storage and leave the old iterator
        // invalid.
        free = owners_.begin() + static_cast<std::ptrdiff_t>(taken);
    }
    *free = owner;
    return static_cast<int>(free - owners_.begin());
}

int ChannelTable::release(const AudioSource* owner) {
    const int channel = channelOf(owner);
    if (channel >= 0) owners_[static_cast<std::size_t>(channel)] = nullptr;
    return channel;
}

int ChannelTable::used() const {
    return static_cast<int>(std::count_if(owners_.begin(), owners_.end(),
                                          [](const AudioSource* o) { return o != nullptr; }));
}

}  // namespace engine
