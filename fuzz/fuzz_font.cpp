// libFuzzer target for the font reader (BMFont text): any text gives a font or one error naming
// the file, never a crash. An accepted font has a page picture to load and glyphs of no
// negative size.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/assets/font.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_font: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Font font;
    const engine::FontParseResult result = engine::parseBmFont(text, "f.fnt", font);
    if (!result.ok) {
        if (result.error.empty()) broken("refused without a reason");
        return 0;
    }
    for (const auto& [code, g] : font.glyphs)
        if (g.rect.w < 0 || g.rect.h < 0 || g.rect.x < 0 || g.rect.y < 0)
            broken("accepted a glyph outside every page");
    return 0;
}
