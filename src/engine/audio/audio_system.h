#pragma once
// AudioSystem: the sound service. It opens the mixer, loads and caches clips by resource path,
// gives every audio source a mixer channel of its own and holds the listener volume that scales
// them all. Set it on the world with
//   world.setService<engine::AudioSystem>(std::make_shared<engine::AudioSystem>(world));
// Without a sound device (none present, or not asked for) everything keeps working -- clips,
// lengths, channels, volumes, the sources' play state -- and nothing is heard.
//
// Clips and channels belong to this system: keep it for as long as the world's objects live
// (the world releases its services after its objects).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/channel_table.h"

namespace engine {

class World;
class AudioSource;
class MixLimiter;

struct AudioSettings {
    // Where clips are read from when the world has no Assets service: "Sounds/x" is
    // <root>/Sounds/x.wav. With an Assets service, its root is used, so all resources agree.
    std::string assetsRoot = FLAGRUNNER_SOURCE_ASSETS;
    bool openDevice = true;  // false: run without a device, as on a machine with no sound
};

class AudioSystem {
  public:
    explicit AudioSystem(World& world, AudioSettings settings = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Whether a sound device is open (sounds are heard).
    bool hasDevice() const { return deviceOpen_; }
    // The file a clip's resource path names (see AudioSettings::assetsRoot).
    std::string fileFor(const std::string& path) const;

    // The clip at a resource path ("Sounds/mainMusic" -> <root>/Sounds/mainMusic.wav). Its file
    // is only looked for here; it is read on its first play (or load). nullptr for a missing
    // file: the error, naming the file, goes to the log and to the world's lastError once; later
    // calls for that path return nullptr.
    AudioClip* clip(const std::string& path);
    // Reads a clip named by clip() if it is not read yet: its length and, with a device, its
    // samples. False for a file that cannot be read: its error is reported once, as clip()'s,
    // and the clip stays silent (length 0). True for an awaited clip, which plays unheard.
    bool load(AudioClip& clip);

    // A clip whose file comes later (the browser build fetches its music after the title is up):
    // until arrived(path), clip(path) gives a clip of no samples that plays unheard, with no
    // error. A looping source started on it meanwhile counts as playing; a one-shot plays nothing.
    void expectLater(const std::string& path);
    // The file of an expected clip is now there: it is read into the same clip, and every looping
    // source playing it is heard from then on. False (the error reported, the clip still
    // awaited) when the file cannot be read.
    bool arrived(const std::string& path);
    // Whether a clip at this path is still waiting for its file.
    bool waitingFor(const std::string& path) const;

    // Global volume, 0..1, multiplying every source's own volume at once (0 silences all).
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // --- What the mixer holds, for diagnostics and tests -------------------------------------
    // The source's channel, or -1 before its first play.
    int channelOf(const AudioSource& source) const { return channels_.channelOf(&source); }
    // Channels held by sources, and channels the mixer has.
    int usedChannels() const { return channels_.used(); }
    int channelCount() const { return channels_.size(); }
    // A channel's volume, 0..MIX_MAX_VOLUME (128), as its source and the listener set it (the
    // mixer itself is given a quarter of it, made up after the sum: see MixLimiter).
    int channelVolume(int channel) const;
    // Whether the mixer is playing a channel (with no device: whether its source is playing).
    bool channelPlaying(int channel) const;

  private:
    friend class AudioSource;
    // Starts the source's clip on the source's channel, from its beginning.
    void startChannel(const AudioSource& source, const AudioClip& clip, bool loop);
    void haltChannel(const AudioSource& source);
    // Gives the source's channel the source's current volume, if it changed.
    void refreshVolume(const AudioSource& source);
    // The source is going away: its channel falls silent and becomes free.
    void releaseChannel(const AudioSource& source);

    void openDevice();
    void report(const std::string& error);
    int mixerVolume(const AudioSource& source) const;
    void setChannelVolume(int channel, int volume);

    static constexpr int kInitialChannels = 8;

    World& world_;
    AudioSettings settings_;
    bool deviceOpen_ = false;
    float listenerVolume_ = 1;
    ChannelTable channels_{kInitialChannels};
    std::vector<int> volumes_;                                 // last volume given to each channel
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;  // nullptr: failed to load
    std::unique_ptr<MixLimiter> limiter_;                      // with a device: the post-mix
};

}  // namespace engine
