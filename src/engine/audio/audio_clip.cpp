#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <iterator>
#include <vector>

#include "engine/core/file_read.h"

namespace engine {

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

namespace {

// An Ogg page header: capture pattern, version, flags, granule position, serial number, page
// sequence number, checksum and the segment count; the segment table follows.
constexpr std::size_t kOggPageHeader = 27;
constexpr unsigned kOggLastPage = 0x04;
constexpr unsigned kOggFirstPage = 0x02;
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};  // no packet ends on the page
// Packet type 1, "vorbis", version, channels, rate, three bitrates, block sizes, framing bit.
constexpr std::size_t kVorbisIdHeader = 30;

constexpr std::size_t kMaxSoundFileBytes = 32 << 20;  // the longest piece of music is 2.4 MB

SDL_RWops* memoryReader(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

std::uint64_t readLittleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

struct ClipFormat {
    int frequency = 0;
    int channels = 0;
    std::uint64_t frames = 0;
};

// SDL reads the header and samples in the file's own format; that gives the exact length.
std::optional<ClipFormat> readWavFormat(const std::string& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 sampleBytes = 0;
    if (!SDL_LoadWAV_RW(memoryReader(bytes), 1, &spec, &samples, &sampleBytes)) {
        error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
        return std::nullopt;
    }
    SDL_FreeWAV(samples);
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes == 0 || spec.freq <= 0) {
        error = "the WAV header has no usable sample format";
        return std::nullopt;
    }
    return ClipFormat{spec.freq, spec.channels, sampleBytes / frameBytes};
}

// The converted chunk's length in seconds at the open device's format; 0 if unknown.
double deviceSeconds(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0) return 0;
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<Uint32>(channels);
    if (frameBytes == 0) return 0;
    return static_cast<double>(chunk.alen / frameBytes) / frequency;
}

}  // namespace

std::optional<OggVorbisInfo> readOggVorbisInfo(std::string_view bytes, std::string& error) {
    OggVorbisInfo info;
    std::uint64_t lastGranule = kNoGranule;
    std::uint64_t serial = 0;
    std::uint64_t pages = 0;
    unsigned flags = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kOggPageHeader || bytes.substr(at, 4) != "OggS") {
            error =
                pages == 0 ? "not an Ogg file" : "page " + std::to_string(pages) + " is damaged";
            return std::nullopt;
        }
        const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        std::size_t body = at + kOggPageHeader + segments;
        if (body > bytes.size()) {
            error = "the file is cut short";
            return std::nullopt;
        }
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i)
            bodySize += static_cast<unsigned char>(bytes[at + kOggPageHeader + i]);
        if (bodySize > bytes.size() - body) {
            error = "the file is cut short";
            return std::nullopt;
        }
        flags = static_cast<unsigned char>(bytes[at + 5]);
        const std::uint64_t granule = readLittleEndian(bytes, at + 6, 8);
        const std::uint64_t pageSerial = readLittleEndian(bytes, at + 14, 4);
        const std::uint64_t sequence = readLittleEndian(bytes, at + 18, 4);
        if (pages == 0) {
            const std::string_view id = bytes.substr(body, bodySize);
            if (!(flags & kOggFirstPage) || id.size() < kVorbisIdHeader ||
                !id.starts_with("\x01vorbis")) {
                error = "the first stream is not Vorbis audio";
                return std::nullopt;
            }
            info.channels = static_cast<unsigned char>(id[11]);
            info.frequency = static_cast<int>(readLittleEndian(id, 12, 4));
            if (readLittleEndian(id, 7, 4) != 0 || info.channels == 0 || info.frequency <= 0) {
                error = "the Vorbis header has no usable sample format";
                return std::nullopt;
            }
            serial = pageSerial;
        } else if (pageSerial != serial) {
            error = "it holds more than one stream";
            return std::nullopt;
        } else if (sequence != pages) {
            error = "page " + std::to_string(pages) + " is missing";
            return std::nullopt;
        }
        if (granule != kNoGranule) lastGranule = granule;
        ++pages;
        at = body + bodySize;
    }
    if (pages == 0) {
        error = "not an Ogg file";
        return std::nullopt;
    }
    // Without the end-of-stream page the file was cut at a page boundary: its length is unknown.
    if (!(flags & kOggLastPage)) {
        error = "the stream has no last page (the file is cut short)";
        return std::nullopt;
    }
    // A stream encoded from the start counts its granules from sample 0, so the last one is the
    // number of frames.
    info.frames = lastGranule == kNoGranule ? 0 : lastGranule;
    return info;
}

std::unique_ptr<AudioClip> loadAudioClip(const std::string& path, const std::string& file,
                                         bool forDevice, std::string& error) {
    const std::string prefix = "audio: cannot load '" + path + "' from " + file + ": ";
    std::string bytes, why;
    if (!engine::readFileCapped(file, kMaxSoundFileBytes, bytes, why)) {
        error = prefix + why.substr(file.size() + 2);  // the reason, without the file again
        return nullptr;
    }
    why.clear();

    const std::string_view view(bytes.data(), bytes.size());
    const bool ogg = view.starts_with("OggS");
    std::optional<ClipFormat> format;
    if (!ogg) {
        format = readWavFormat(bytes, why);
    } else if (auto info = readOggVorbisInfo(view, why)) {
        format = ClipFormat{info->frequency, info->channels, info->frames};
    } else {
        why = "not a readable Ogg Vorbis file (" + why + ")";
    }
    if (!format) {
        error = prefix + why;
        return nullptr;
    }
    // A clip of no samples would loop forever in no time; nothing can play it.
    if (format->frames == 0) {
        error = prefix + "the file holds no samples";
        return nullptr;
    }

    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    clip->file = file;
    clip->frequency = format->frequency;
    clip->channels = format->channels;
    clip->length = static_cast<double>(format->frames) / format->frequency;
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
        // A compressed clip is as long as what it decodes to: the mixer's own decoder, not the
        // headers, decides where it ends.
        if (ogg) {
            const double decoded = deviceSeconds(*clip->chunk);
            if (decoded <= 0) {
                error = prefix + "it decodes to no samples";
                return nullptr;
            }
            clip->length = decoded;
        }
    }
    return clip;
}

}  // namespace engine
