#pragma once
// The engine's log. Lines go to standard error when printing is on for their level, and to a
// capture buffer while one is open (tests read it). With neither, a line costs one branch and
// its parts are never joined.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Error };

class Log {
  public:
    // Whether a line of this level would go anywhere.
    bool wants(LogLevel level) const { return capturing_ || level >= printLevel_; }

    template <class... Parts>
    void write(LogLevel level, const Parts&... parts) {
        if (!wants(level)) return;
        std::string line;
        (append(line, parts), ...);
        emit(level, line);
    }
    template <class... Parts>
    void debug(const Parts&... parts) {
        write(LogLevel::Debug, parts...);
    }
    template <class... Parts>
    void info(const Parts&... parts) {
        write(LogLevel::Info, parts...);
    }
    template <class... Parts>
    void error(const Parts&... parts) {
        write(LogLevel::Error, parts...);
    }

    // Lines of this level and above are printed; Error + 1 prints nothing.
    void setPrintLevel(LogLevel level) { printLevel_ = level; }
    void setPrintNothing() {
        printLevel_ = static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1);
    }

    void startCapture() {
        capturing_ = true;
        captured_.clear();
    }
    void stopCapture() { capturing_ = false; }
    const std::vector<std::string>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }

  private:
    static void append(std::string& s, std::string_view v) { s += v; }
    static void append(std::string& s, const char* v) { s += v; }
    static void append(std::string& s, const std::string& v) { s += v; }
    static void append(std::string& s, char c) { s += c; }
    template <class N>
    static void append(std::string& s, N n) {
        s += std::to_string(n);
    }
    void emit(LogLevel level, const std::string& line);

    LogLevel printLevel_ = LogLevel::Info;
    bool capturing_ = false;
    std::vector<std::string> captured_;
};

}  // namespace engine
