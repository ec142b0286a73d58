/*
 * Reads the leaderboard server's JSON answers into checked values, and decides from a status and a
 * body what becomes of a submitted game. Parsing throws nothing on malformed text: it yields a
 * discarded value, which the parsers turn into nullopt. Wording taken from the server passes
 * through printableText() before it is handed on.
 */
#include "leaderboard/world_scores.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace flagrunner {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxReasonShown = 200;

// A non-negative whole number that fits an int, or nothing.
std::optional<int> count(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // An unsigned number too large for long long turns negative here, so the range check refuses
    // it too: 18446744073709551615 becomes -1.
    const auto value = it->get<long long>();
    if (value < 0 || value > 2'000'000'000) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> initials(const json& object) {
    const auto it = object.find("initials");
    if (it == object.end() || !it->is_string()) return std::nullopt;
    std::string text = it->get<std::string>();
    if (LocalScores::packInitials(text) < 0) return std::nullopt;
    return text;
}

}  // namespace

std::optional<WorldScores> WorldScores::parse(const std::string& text, std::string& error) {
    const json list = json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        error = "the server's list of scores is not a JSON list";
        return std::nullopt;
    }
    WorldScores out;
    for (const json& row : list) {
        const auto who = row.is_object() ? initials(row) : std::nullopt;
        const auto score = row.is_object() ? count(row, "score") : std::nullopt;
        if (!who || !score) {
            error = "a row of the server's list of scores is not initials and a score";
            return std::nullopt;
        }
        // Equal neighbours pass: 500, 500, 300 is accepted, 300, 500 is not. qualifies() relies on
        // this order to find the lowest score at the back.
        if (!out.entries_.empty() && *score > out.entries_.back().score) {
            error = "the server's list of scores is not best first";
            return std::nullopt;
        }
        out.entries_.push_back({*who, *score});
        // Rows beyond the table's size are neither kept nor checked.
        if (static_cast<int>(out.entries_.size()) == kTableSize) break;
    }
    return out;
}

bool WorldScores::qualifies(int score) const {
    if (score <= 0) return false;
    // A full table must be beaten, not equalled: with 700 in last place, 700 fails and 701
    // qualifies. Testing the size first keeps back() away from an empty list.
    return static_cast<int>(entries_.size()) < kTableSize || score > entries_.back().score;
}

std::vector<ScoreEntry> WorldScores::topTen() const {
    const std::size_t n = std::min<std::size_t>(entries_.size(), LocalScores::kSize);
    return {entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::optional<SubmitAnswer> parseSubmitAnswer(const std::string& text) {
    const json answer = json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    const auto score = count(answer, "score");
    const auto rank = count(answer, "rank");
    if (!score || !rank) return std::nullopt;
    return SubmitAnswer{*score, *rank};
}

std::optional<std::string> parseRefusal(const std::string& text) {
    const json answer = json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    const auto it = answer.find("error");
    if (it == answer.end() || !it->is_string()) return std::nullopt;
    return printableText(it->get_ref<const std::string&>(), kMaxReasonShown);
}

std::string refusalReason(const std::string& text) {
    if (auto reason = parseRefusal(text)) return *reason;
    return printableText(text, kMaxReasonShown);
}

std::string printableText(std::string_view text, std::size_t most) {
    constexpr std::string_view kCut = "...";
    std::string out;
    out.reserve(std::min(text.size(), most));
    for (char c : text) {
        // Reached only when another character follows, so a text of exactly `most` characters
        // stays whole. With `most` at 5, "abcdefg" has filled "abcde" and becomes "ab...".
        if (out.size() == most) {
            out.replace(out.size() - std::min(out.size(), kCut.size()), kCut.size(), kCut);
            break;
        }
        out += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return out;
}

SubmitVerdict judgeSubmitAnswer(int status, const std::string& body) {
    // A 201 whose body does not parse ends as Later, and so does a 404 with an HTML page, since
    // parseRefusal() finds no "error" in it.
    if (status == 201 && parseSubmitAnswer(body)) return SubmitVerdict::Sent;
    // 408 and 429 ask for a later try; any other 4xx of the server's own is a refusal.
    if (status >= 400 && status < 500 && status != 408 && status != 429 && parseRefusal(body))
        return SubmitVerdict::Refused;
    return SubmitVerdict::Later;
}

}  // namespace flagrunner
