#include "engine/core/log.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void Log::emit(LogLevel level, const std::string& line) {
    if (capturing_) captured_.push_back(line);
    if (level < printLevel_) return;
#ifdef __EMSCRIPTEN__
    // The browser's console tells errors apart from other lines (and the page's test counts them).
    emscripten_log(level == LogLevel::Error ? EM_LOG_ERROR : EM_LOG_CONSOLE, "%s", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

}  // namespace engine
