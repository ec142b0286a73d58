#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mix_limiter.h"
#include "engine/core/file_read.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
// Every sound is mono and nothing is panned: mixing in mono holds each loaded sound in half the
// memory, and SDL spreads the result over the speakers. The mixer keeps exactly this format and
// rate (SDL converts for the hardware), so sounds recorded at 44.1 kHz are never resampled on
// loading: SDL_mixer's Ogg path loses the last block of a sound it resamples.
constexpr int kOutputChannels = 1;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz

// The mixer's channels are global, so only one system at a time may own the device; a second
// one runs without it rather than share channel numbers with the first.
bool deviceTaken = false;

// 0..1; anything else, NaN included, is pulled into range (NaN to silence).
float unitVolume(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

// The mixer's post-mix hook: the summed block, 16-bit mono, through the limiter.
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<MixLimiter*>(limiter)->process(
        {samples, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
}

}  // namespace

AudioSystem::AudioSystem(World& world, AudioSettings settings)
    : world_(world), settings_(std::move(settings)), volumes_(kInitialChannels, MIX_MAX_VOLUME) {
    if (settings_.openDevice) {
        openDevice();
    } else {
        world_.log().info(
            "audio: running without a sound device (none requested); sounds keep "
            "their state but are not heard");
    }
}

void AudioSystem::openDevice() {
    std::string reason;
    if (deviceTaken) {
        reason = "another audio system holds the device";
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames,
                                   nullptr, 0) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        deviceOpen_ = true;
        deviceTaken = true;
        Mix_AllocateChannels(channels_.size());
        for (int channel = 0; channel < channels_.size(); ++channel)
            Mix_Volume(channel, MIX_MAX_VOLUME / MixLimiter::kHeadroom);
        limiter_ = std::make_unique<MixLimiter>(kFrequency);
        Mix_SetPostMix(limitMix, limiter_.get());
        return;
    }
    world_.log().info("audio: no sound device (", reason,
                      "); sounds keep their state but are not heard");
}

AudioSystem::~AudioSystem() {
    if (!deviceOpen_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    clips_.clear();  // chunks are freed while the mixer is still open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
}

std::string AudioSystem::fileFor(const std::string& path) const {
    // The desktop ships WAVs; the browser build packs the same sounds as Ogg Vorbis instead.
    // Neither there: the WAV is named, so the error says what was looked for first.
    constexpr const char* kExtensions[] = {".wav", ".ogg"};
    const Assets* assets = world_.service<Assets>();
    auto named = [&](const char* extension) {
        return assets ? assets->fileFor(path, extension)
                      : settings_.assetsRoot + "/" + path + extension;
    };
    for (const char* extension : kExtensions)
        if (std::string file = named(extension); isRegularFile(file)) return file;
    return named(kExtensions[0]);
}

AudioClip* AudioSystem::clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip> named;
    if (std::string file = fileFor(path); isRegularFile(file)) {
        named = std::make_unique<AudioClip>();
        named->path = path;
        named->file = std::move(file);
        named->loaded = false;
    } else {
        std::string error;
        loadAudioClip(path, file, deviceOpen_, error);  // says why, as for any unreadable file
        report(error);
    }
    return (clips_[path] = std::move(named)).get();
}

bool AudioSystem::load(AudioClip& clip) {
    if (clip.awaited) return true;
    if (clip.loaded) return clip.length > 0;
    clip.loaded = true;
    std::string error;
    std::unique_ptr<AudioClip> read = loadAudioClip(clip.path, clip.file, deviceOpen_, error);
    if (!read) {
        report(error);
        return false;
    }
    clip.length = read->length;
    clip.frequency = read->frequency;
    clip.channels = read->channels;
    clip.chunk = std::exchange(read->chunk, nullptr);
    return true;
}

void AudioSystem::expectLater(const std::string& path) {
    std::unique_ptr<AudioClip>& slot = clips_[path];
    if (slot && !slot->awaited) return;  // already here
    slot = std::make_unique<AudioClip>();
    slot->path = path;
    slot->file = fileFor(path);
    slot->awaited = true;
}

bool AudioSystem::waitingFor(const std::string& path) const {
    const auto it = clips_.find(path);
    return it != clips_.end() && it->second && it->second->awaited;
}

bool AudioSystem::arrived(const std::string& path) {
    std::unique_ptr<AudioClip>& slot = clips_[path];
    if (!slot) {
        slot = std::make_unique<AudioClip>();
        slot->path = path;
        slot->awaited = true;
    }
    // Sources hold the clip itself: it is filled in where it is.
    AudioClip& clip = *slot;
    if (!clip.awaited) return load(clip);
    clip.file = fileFor(path);
    clip.awaited = false;
    clip.loaded = false;
    if (!load(clip)) {
        clip.awaited = true;  // a later arrival may still bring it
        return false;
    }
    for (int channel = 0; channel < channels_.size(); ++channel) {
        const AudioSource* source = channels_.owner(channel);
        if (deviceOpen_ && clip.chunk && source && source->playingClip() == &clip)
            Mix_PlayChannel(channel, clip.chunk, -1);
    }
    return true;
}

void AudioSystem::report(const std::string& error) {
    world_.log().error(error);
    world_.setError(error);
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = unitVolume(volume);
    for (int channel = 0; channel < channels_.size(); ++channel)
        if (const AudioSource* source = channels_.owner(channel))
            setChannelVolume(channel, mixerVolume(*source));
}

int AudioSystem::channelVolume(int channel) const {
    if (channel < 0 || channel >= channels_.size()) return 0;
    return volumes_[static_cast<std::size_t>(channel)];
}

bool AudioSystem::channelPlaying(int channel) const {
    if (channel < 0 || channel >= channels_.size()) return false;
    if (deviceOpen_) return Mix_Playing(channel) != 0;
    const AudioSource* source = channels_.owner(channel);
    return source && source->isPlaying();
}

void AudioSystem::startChannel(const AudioSource& source, const AudioClip& clip, bool loop) {
    const int before = channels_.size();
    const int channel = channels_.acquire(&source);
    if (channels_.size() != before) {
        volumes_.resize(static_cast<std::size_t>(channels_.size()), MIX_MAX_VOLUME);
        if (deviceOpen_) Mix_AllocateChannels(channels_.size());
    }
    // The volume goes first so that a silenced source starts silent, not with a click.
    setChannelVolume(channel, mixerVolume(source));
    if (deviceOpen_ && clip.chunk) Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0);
}

void AudioSystem::haltChannel(const AudioSource& source) {
    const int channel = channels_.channelOf(&source);
    if (channel >= 0 && deviceOpen_) Mix_HaltChannel(channel);
}

void AudioSystem::refreshVolume(const AudioSource& source) {
    const int channel = channels_.channelOf(&source);
    if (channel < 0) return;
    const int volume = mixerVolume(source);
    if (volumes_[static_cast<std::size_t>(channel)] != volume) setChannelVolume(channel, volume);
}

void AudioSystem::releaseChannel(const AudioSource& source) {
    haltChannel(source);
    channels_.release(&source);
}

int AudioSystem::mixerVolume(const AudioSource& source) const {
    return static_cast<int>(
        std::lround(unitVolume(source.volume) * listenerVolume_ * MIX_MAX_VOLUME));
}

void AudioSystem::setChannelVolume(int channel, int volume) {
    volumes_[static_cast<std::size_t>(channel)] = volume;
    // The mixer plays every channel with headroom; the limiter makes it up after the sum.
    if (deviceOpen_)
        Mix_Volume(channel, static_cast<int>(
                                std::lround(static_cast<float>(volume) / MixLimiter::kHeadroom)));
}

}  // namespace engine
