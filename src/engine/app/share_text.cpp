#include "engine/app/share_text.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 1: handed to the share sheet, 2: copied to the clipboard, 0: neither is there. The sheet
// opens only after a tap; its promise runs on its own, and a refusal falls back to the clipboard.
EM_JS(int, flagrunner_share_text, (const char* title, const char* text), {
    var t = UTF8ToString(title);
    var body = UTF8ToString(text);
    function copy() {
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(body).catch(function(){});
    }
    if (navigator.share) {
        navigator.share({title : t, text : body}).catch(copy);
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        copy();
        return 2;
    }
    return 0;
});
#endif

namespace engine {

ShareWay shareText(const std::string& title, const std::string& text) {
#ifdef __EMSCRIPTEN__
    const int way = flagrunner_share_text(title.c_str(), text.c_str());
    return way == 1 ? ShareWay::Shared : way == 2 ? ShareWay::Copied : ShareWay::Failed;
#else
    (void)title;
    return SDL_SetClipboardText(text.c_str()) == 0 ? ShareWay::Copied : ShareWay::Failed;
#endif
}

}  // namespace engine
