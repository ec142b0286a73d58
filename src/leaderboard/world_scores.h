#pragma once
// What the game reads from the leaderboard server's answers: the list of best scores, the
// answer to a submitted game, and the reason in a refusal. Every field is checked: an answer
// that is not what the server sends is no answer (the title then keeps the device's own table).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/local_scores.h"

namespace flagrunner {

class WorldScores {
  public:
    static constexpr int kTableSize = 100;  // a score in these places is asked for initials

    // From GET /api/scores: nullopt with `error` unless it is a list of rows with three
    // initials A-Z and a score of zero or more, best first.
    static std::optional<WorldScores> parse(const std::string& json, std::string& error);

    // Whether `score` would enter the world's top kTableSize (zero never does).
    bool qualifies(int score) const;
    const std::vector<ScoreEntry>& entries() const { return entries_; }
    // The best ten, for the title.
    std::vector<ScoreEntry> topTen() const;

  private:
    std::vector<ScoreEntry> entries_;
};

struct SubmitAnswer {
    int score = 0;  // as the server scored the replay
    int rank = 0;
};
// From a 201 to POST /api/scores.
std::optional<SubmitAnswer> parseSubmitAnswer(const std::string& json);
// The server's own refusal: a JSON object with an "error" string, which is given back printable
// and short; nullopt for anything else (an HTML page, a proxy's text, nothing).
std::optional<std::string> parseRefusal(const std::string& json);
// The "error" of a refusal, or the body itself, printable and short, when it has none.
std::string refusalReason(const std::string& json);

// Text from a server made safe to log or show: control characters (terminal escapes, new lines)
// and bytes outside printable ASCII each become '?', and at most `most` characters are kept
// ("..." marks a cut).
std::string printableText(std::string_view text, std::size_t most = 200);

// What a queued game's answer means for it.
enum class SubmitVerdict {
    Sent,     // 201 with the server's answer: the game is on the board
    Refused,  // a 4xx with the server's own refusal: it will never be taken as it is
    Later,    // anything else (offline, busy, 5xx, a redirect, a page that is not the server's)
};
SubmitVerdict judgeSubmitAnswer(int status, const std::string& body);

}  // namespace flagrunner
