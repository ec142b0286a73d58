#pragma once
// Persistent integer preferences, kept in one small text file.
//
// Each line is "key=value;checksum". Writes go to a temporary file that is flushed and renamed
// over the old one, and the previous file is kept as a backup, so a crash mid-write never loses a
// value. A missing, empty or corrupt file (or line) reads as absent; a key the main file lost is
// taken from the backup.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Prefs {
  public:
    // A larger file reads as absent: a preference file is a few lines.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // `path` is the preference file; its folder must exist.
    explicit Prefs(std::string path);

    std::optional<int> getInt(const std::string& key) const;
    int getInt(const std::string& key, int fallback) const {
        return getInt(key).value_or(fallback);
    }
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Stores the value and writes the file at once. False (value kept in memory) if writing failed.
    bool setInt(const std::string& key, int value);
    // Stores several values with one write; unchanged values cost no write at all. False (values
    // kept in memory) if a key is invalid or writing failed.
    bool setInts(const std::map<std::string, int>& values);

    const std::string& path() const { return path_; }
    // Called after every successful write (the browser build syncs its storage here).
    std::function<void()> onSaved;
    // A stand-in copy for a run the player does not play (a demo, the autopilot, a replay):
    // what it holds is thrown away, and nothing the player keeps is made from it.
    bool throwaway = false;

    // Parses file text into values; bad lines are skipped. Exposed for tests and fuzzing.
    static std::map<std::string, int> parse(const std::string& text);
    static std::string format(const std::map<std::string, int>& values);

  private:
    bool save() const;

    std::string path_;
    std::map<std::string, int> values_;
};

}  // namespace engine
