/*
 * Writes each log entry as a UTC timestamp, a space and the caller's line. Callers pass client
 * text through loggable first, since the log functions print lines as they get them.
 */
#include "server/server_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace flagrunner::server {

std::string logTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below a second: 1234567 ms leaves 567, printed with leading zeros to three
    // digits.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

void logAccess(const std::string& line) {
    std::fprintf(stdout, "%s %s\n", logTimestamp().c_str(), line.c_str());
    // Standard output is buffered when it goes to a file or pipe; flushing makes each entry appear
    // at once.
    std::fflush(stdout);
}

void logEvent(const std::string& line) {
    std::fprintf(stderr, "%s %s\n", logTimestamp().c_str(), line.c_str());
}

std::string loggable(const std::string& text, std::size_t limit) {
    std::string out;
    for (const char ch : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(ch);
        // A newline becomes '?' and so cannot begin a second log line; bytes from 0x80 up pass,
        // which keeps UTF-8 text.
        out += byte < 0x20 || byte == 0x7f || ch == '"' ? '?' : ch;
    }
    return out;
}

}  // namespace flagrunner::server
