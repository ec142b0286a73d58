#pragma once
// The device's own top ten: initials and score, best first, kept in the preference file beside
// the high score (whose key and meaning stay as they are). Initials are stored as one number
// each (three letters A-Z in base 26), as the preference file holds numbers.

#include <string>
#include <vector>

namespace engine {
class Prefs;
}

namespace flagrunner {

struct ScoreEntry {
    std::string initials;
    int score = 0;
    bool operator==(const ScoreEntry&) const = default;
};

class LocalScores {
  public:
    static constexpr int kSize = 10;

    // The stored table; entries that are missing, damaged or out of order end it.
    static LocalScores load(const engine::Prefs& prefs);
    // Writes the whole table in one replace; false if the preference file could not be written.
    bool save(engine::Prefs& prefs) const;

    // Whether `score` would enter the table (a score of zero never does).
    bool qualifies(int score) const;
    // Puts the entry in its place (after equal scores already there); its row from 0, or -1
    // when it does not enter.
    int insert(const ScoreEntry& entry);
    const std::vector<ScoreEntry>& entries() const { return entries_; }

    static int packInitials(const std::string& initials);  // -1 if not three letters A-Z
    static std::string unpackInitials(int packed);         // empty if out of range

  private:
    std::vector<ScoreEntry> entries_;
};

}  // namespace flagrunner
