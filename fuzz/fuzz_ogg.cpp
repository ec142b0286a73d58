// libFuzzer target for the Ogg Vorbis header reader: any bytes give the stream's format or one
// reason, never a crash or a read past the end. An accepted stream has a playable format.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_ogg: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto info = engine::readOggVorbisInfo(bytes, error);
    if (!info) {
        if (error.empty()) broken("refused without a reason");
        return 0;
    }
    if (info->channels < 1 || info->frequency < 1) broken("accepted a stream with no format");
    return 0;
}
