/*
 * Tracks playback by the world's unscaled clock, not the mixer, so a source keeps time even
 * without an AudioSystem. Playing records the clip, its loop flag and the start time, and the
 * queries are worked out from these.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

AudioSource::~AudioSource() {
    if (AudioSystem* audio = system()) audio->releaseChannel(*this);
}

AudioSystem* AudioSource::system() const {
    return world().service<AudioSystem>();
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::update() {
    if (!isPlaying()) return;
    if (AudioSystem* audio = system()) audio->refreshVolume(*this);
}

void AudioSource::play() {
    if (!clip || gameObject().destroyed()) return;
    // A one-shot whose file has not come yet is not heard late: it did not play.
    if (clip->awaited && !loop) return;
    AudioSystem* audio = system();
    // Loading comes before any state changes, so a failed clip leaves the current playback as it
    // was.
    if (audio && !audio->load(*clip)) return;  // unreadable: reported, silent
    playing_ = clip;
    playingLoops_ = loop;
    startedAt_ = world().time().unscaledTime;
    if (audio) audio->startChannel(*this, *clip, loop);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = nullptr;
    if (AudioSystem* audio = system()) audio->haltChannel(*this);
}

double AudioSource::elapsed() const {
    return world().time().unscaledTime - startedAt_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || gameObject().destroyed()) return false;
    // A one-shot ends by the clock while playing_ stays set: a 2-second clip started at 10 is over
    // at 12.
    return playingLoops_ || elapsed() < playing_->length;
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double t = elapsed();
    if (playing_->length <= 0) return static_cast<float>(t);  // still awaiting its file
    // A loop wraps: 7 seconds into a 3-second clip gives 1.
    return static_cast<float>(playingLoops_ ? std::fmod(t, playing_->length) : t);
}

}  // namespace engine
