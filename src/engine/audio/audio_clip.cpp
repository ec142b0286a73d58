#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

namespace {

bool readFile(const std::string& file, std::vector<char>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

SDL_RWops* memoryReader(const std::vector<char>& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::unique_ptr<AudioClip> loadAudioClip(const std::string& path, const std::string& file,
                                         bool forDevice, std::string& error) {
    const std::string prefix = "audio: cannot load '" + path + "' from " + file + ": ";
    std::vector<char> bytes;
    if (!readFile(file, bytes)) {
        error = prefix + "no such file or not readable";
        return nullptr;
    }

    // SDL reads the header and samples in the file's own format; that gives the exact length.
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 sampleBytes = 0;
    if (!SDL_LoadWAV_RW(memoryReader(bytes), 1, &spec, &samples, &sampleBytes)) {
        error = prefix + "not a readable WAV file (" + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_FreeWAV(samples);
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes == 0 || spec.freq <= 0) {
        error = prefix + "the WAV header has no usable sample format";
        return nullptr;
    }
    const Uint32 frames = sampleBytes / frameBytes;
    // A clip of no samples would loop forever in no time; nothing can play it.
    if (frames == 0) {
        error = prefix + "the file holds no samples";
        return nullptr;
    }

    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    clip->file = file;
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    clip->length = static_cast<double>(frames) / spec.freq;
    if (forDevice) {
        clip->chunk = Mix_LoadWAV_RW(memoryReader(bytes), 1);
        if (!clip->chunk) {
            error = prefix + "cannot convert it for the sound device (" + SDL_GetError() + ")";
            return nullptr;
        }
        // The mixer keeps the whole work buffer of its conversion, several times the converted
        // sound when it resamples or widens; hand the rest back.
        if (clip->chunk->allocated && clip->chunk->alen > 0)
            if (void* fitted = SDL_realloc(clip->chunk->abuf, clip->chunk->alen))
                clip->chunk->abuf = static_cast<Uint8*>(fitted);

    }
    return clip;
}

}  // namespace engine
