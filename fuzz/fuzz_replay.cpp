// libFuzzer target for the replay reader: any bytes come back as a replay or as one reason,
// never a crash or an allocation the bytes cannot pay for. A replay that is accepted must
// write back to a file that reads as the same replay.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/replay_file.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_replay: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace flagrunner::replay;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = decodeReplay(bytes, error);
    if (!replay) {
        if (error.empty()) broken("refused without a reason");
        return 0;
    }
    const std::string again = encodeReplay(*replay);
    std::string error2;
    const auto reread = decodeReplay(again, error2);
    if (!reread) broken("an accepted replay does not read back");
    if (encodeReplay(*reread) != again) broken("an accepted replay reads back differently");
    if (reread->frames.size() != replay->frames.size() ||
        reread->clockReadings != replay->clockReadings || reread->scene != replay->scene)
        broken("an accepted replay lost frames, readings or its scene");
    return 0;
}
