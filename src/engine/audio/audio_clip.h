#pragma once
// AudioClip: one sound file, loaded once by the AudioSystem and shared by every source that
// plays it. Its length is read from the file itself, so it is known with or without a device.
// The system reads a clip on its first play (AudioSystem::load), not when it is named: a game
// that never plays a sound never holds it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

struct AudioClip {
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string path;   // resource path ("Sounds/mainMusic")
    std::string file;   // the file it was read from
    double length = 0;  // seconds, always > 0 for a loaded clip
    int frequency = 0;  // sample frames per second, as stored in the file
    int channels = 0;
    Mix_Chunk* chunk = nullptr;  // samples converted for the open device; null without one
    bool loaded = true;          // false: named by the system, its file not read yet
    bool awaited = false;        // its file comes later (AudioSystem::expectLater); length 0
};

// Reads a WAV or Ogg Vorbis file (told apart by its first bytes, not its name). With
// `forDevice`, also converts it for the open mixer. On failure returns nullptr and sets `error`
// to one line naming the file and the fault.
std::unique_ptr<AudioClip> loadAudioClip(const std::string& path, const std::string& file,
                                         bool forDevice, std::string& error);

// What an Ogg Vorbis file's headers say, read without decoding it: the identification header
// gives the format, the last page's granule position the number of sample frames.
struct OggVorbisInfo {
    int frequency = 0;
    int channels = 0;
    std::uint64_t frames = 0;
};

// Walks the file's pages. nullopt and `error` set (the fault, without the file name) for
// anything that is not one whole Vorbis stream.
std::optional<OggVorbisInfo> readOggVorbisInfo(std::string_view bytes, std::string& error);

}  // namespace engine
