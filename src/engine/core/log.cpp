#include "engine/core/log.h"

#include <cstdio>

namespace engine {

void Log::emit(LogLevel level, const std::string& line) {
    if (capturing_) captured_.push_back(line);
    if (level >= printLevel_) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace engine
