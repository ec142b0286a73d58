#pragma once
// AudioClip: one sound file, loaded once by the AudioSystem and shared by every source that
// plays it. Its length is read from the file itself, so it is known with or without a device.

#include <memory>
#include <string>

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
};

// Reads a WAV file. With `forDevice`, also converts it for the open mixer. On failure returns
// nullptr and sets `error` to one line naming the file and the fault.
std::unique_ptr<AudioClip> loadAudioClip(const std::string& path, const std::string& file,
                                         bool forDevice, std::string& error);

}  // namespace engine
