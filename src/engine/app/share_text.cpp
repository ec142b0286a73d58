#include "engine/app/share_text.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The share sheet opens only from a tap; the page's promise is left to run on its own.
// 1: shared, 2: copied, 0: neither.
EM_JS(int, flagrunner_share_text, (const char* titleText, const char* bodyText), {
    var title = UTF8ToString(titleText);
    var text = UTF8ToString(bodyText);
    if (navigator.share) {
        navigator.share({title : title, text : text}).catch(function(){});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function(){});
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
