#pragma once
// Persistent integer preferences, kept in one small text file.
//
// Each line is "key=value;checksum". Every change is written with writeWholeFile (one replace:
// part file, flush, rename, folder flush), so a group of keys set together (the top ten, the
// window's settings) is read back old or new, never a mix. A value set to what it already holds
// costs no write.
//
// What could not be read is never overwritten: a file that is unreadable, too large, not a
// regular file or has damaged lines is renamed aside ("prefs.txt.unreadable-<UTC time>") and
// problem() says so once; the good lines of a damaged file are kept. When even that fails, or
// the data folder is unusable (an empty path), the values live in memory only and every write
// fails.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {

class Prefs {
  public:
    // A larger file is set aside: a preference file is a few lines.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // `path` is the preference file; its folder must exist. An empty path keeps values in memory.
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
    // As setInts, and every other key starting with `prefix` is removed, in the same write.
    bool replaceGroup(const std::string& prefix, const std::map<std::string, int>& values);

    const std::string& path() const { return path_; }
    // What went wrong reading the file at start (set aside, not readable), for the player; empty
    // when nothing did.
    const std::string& problem() const { return problem_; }
    // False when nothing can be written: no data folder, or a file that could not be set aside.
    bool canSave() const { return writable_; }
    // The last write's error, one line.
    const std::string& lastError() const { return lastError_; }
    // True the first time a write of this kind ("high score", "top ten") fails: a full disk is
    // reported once, not at every save.
    bool firstFailure(const std::string& kind) { return reported_.insert(kind).second; }

    // Called after every successful write (the browser build syncs its storage here).
    std::function<void()> onSaved;
    // A stand-in copy for a run the player does not play (a demo, the autopilot, a replay):
    // what it holds is thrown away, and nothing the player keeps is made from it. It is never
    // written to disk.
    bool throwaway = false;

    // Parses file text into values; bad lines are skipped. Exposed for tests and fuzzing.
    static std::map<std::string, int> parse(const std::string& text);
    // As parse, also counting the lines that held something and were not understood.
    static std::map<std::string, int> parse(const std::string& text, int& badLines);
    static std::string format(const std::map<std::string, int>& values);

  private:
    void load();
    void setAside(const std::string& why);
    bool save();

    std::string path_;
    std::map<std::string, int> values_;
    std::string problem_, lastError_;
    std::set<std::string> reported_;
    bool writable_ = true;
};

}  // namespace engine
