#pragma once
// AudioSource: a component that plays one clip on a mixer channel of its own. Its play state is
// the engine's: a source plays from play() until stop(), or until its clip's length has passed
// (unless it loops), counted in the world's unscaled frame time; the device only mirrors that.
// So a game paused with time scale 0 does not pause its sounds, and tests need no real time.
// With no AudioSystem on the world, or no device, the state is kept and nothing is heard.

#include "engine/core/component.h"

namespace engine {

struct AudioClip;
class AudioSystem;

class AudioSource : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    // The clip and its looping are taken at play(); changing them affects the next play.
    AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;          // 0..1, scaled by the listener volume
    bool playOnAwake = false;  // plays at wake-up: set the fields while building a template or
                               // scene, since a lone addComponent wakes the source at once

    // Plays the clip from its beginning; a source already playing starts over. No clip: nothing.
    void play();
    // Stops at once; a source that is not playing stays silent.
    void stop();
    bool isPlaying() const;
    // Seconds into the clip (0 when not playing; wraps round for a looping clip).
    float time() const;
    // The clip this source is playing, or nullptr.
    const AudioClip* playingClip() const { return isPlaying() ? playing_ : nullptr; }

    void awake() override;
    // Carries a change of `volume` to the mixer.
    void update() override;

  private:
    AudioSystem* system() const;
    double elapsed() const;

    const AudioClip* playing_ = nullptr;  // the clip of the current play, kept if `clip` changes
    bool playingLoops_ = false;
    double startedAt_ = 0;  // the world's unscaled time at play()
};

}  // namespace engine
