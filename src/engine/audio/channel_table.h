#pragma once
// ChannelTable: which mixer channel belongs to which audio source. Each source keeps one
// channel of its own from its first play until it is destroyed, so a source can never sound
// twice at once and two sources never fight over a channel.

#include <vector>

namespace engine {

class AudioSource;

class ChannelTable {
  public:
    explicit ChannelTable(int initialChannels)
        : owners_(static_cast<std::size_t>(initialChannels)) {}

    // The owner's channel, or -1 when it has none.
    int channelOf(const AudioSource* owner) const;
    // The owner's channel, taking the lowest free one when it has none; the table grows (to
    // twice its size) when every channel is taken, so check size() afterwards.
    int acquire(const AudioSource* owner);
    // Frees the owner's channel and returns it, or -1 when it had none.
    int release(const AudioSource* owner);

    // The source holding a channel, or nullptr.
    const AudioSource* owner(int channel) const {
        return owners_[static_cast<std::size_t>(channel)];
    }
    int size() const { return static_cast<int>(owners_.size()); }
    int used() const;

  private:
    std::vector<const AudioSource*> owners_;
};

}  // namespace engine
