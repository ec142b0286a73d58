/*
 * Keeps finished games on disk until they are removed, with the time, initials and score of each
 * held in its file name. add() composes the name, and waiting() rebuilds the list from the folder
 * through readName() on each call, so nothing is cached in between. The zero-padded stamp leads
 * the name, so sorting by path gives the order of queueing, and eviction in add() relies on that.
 */
#include "leaderboard/score_outbox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/file_write.h"
#include "leaderboard/local_scores.h"

namespace flagrunner {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".frreplay";
constexpr std::size_t kStampDigits = 17;

bool allDigits(const std::string& s, std::size_t most) {
    return !s.empty() && s.size() <= most &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "stamp-ABC-score.frreplay", or nothing.
std::optional<WaitingScore> readName(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::size_t extension = std::string(kExtension).size();
    constexpr std::size_t kInitialsAt = kStampDigits + 1, kScoreAt = kInitialsAt + 4;
    if (name.size() <= kScoreAt + extension || !name.ends_with(kExtension)) return std::nullopt;
    if (name[kStampDigits] != '-' || name[kScoreAt - 1] != '-') return std::nullopt;
    // For 00001766632800001-ABC-12340.frreplay this takes 36 - 22 - 9 = 5 characters from index
    // 22, "12340".
    const std::string digits = name.substr(kScoreAt, name.size() - kScoreAt - extension);
    WaitingScore out;
    out.path = file.string();
    out.initials = name.substr(kInitialsAt, 3);
    // The limit of nine digits keeps std::stoi below from overflowing an int, which would throw.
    if (!allDigits(name.substr(0, kStampDigits), kStampDigits) || !allDigits(digits, 9) ||
        LocalScores::packInitials(out.initials) < 0)
        return std::nullopt;
    out.score = std::stoi(digits);
    return out;
}

}  // namespace

bool ScoreOutbox::add(const std::string& initials, int score, const std::string& replay,
                      std::string& error) {
    if (LocalScores::packInitials(initials) < 0 || score < 0) {
        error = "not three initials A-Z and a score";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = folder_ + ": " + ec.message();
        return false;
    }
    std::vector<WaitingScore> queued = waiting();
    // With 20 files waiting only queued[0] goes, leaving 19 and room for the new one.
    for (std::size_t i = 0; i + kMaxWaiting <= queued.size(); ++i) remove(queued[i]);
    // Milliseconds since the epoch, made later than the newest name so the order holds even if
    // the clock steps back.
    long long stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // std::stoll stops at the first dash, so it reads just the stamp. The eviction above did not
    // change queued, so back() is still the newest name.
    if (!queued.empty())
        stamp = std::max(stamp, std::stoll(fs::path(queued.back().path).filename().string()) + 1);
    char name[64];
    std::snprintf(name, sizeof name, "%017lld-%s-%d%s", stamp, initials.c_str(), score, kExtension);
    return engine::writeWholeFile((fs::path(folder_) / name).string(), replay, error);
}

std::vector<WaitingScore> ScoreOutbox::waiting() const {
    std::vector<WaitingScore> out;
    std::error_code ec;
    // A folder that does not exist yet sets ec, which ends the loop at once and gives an empty
    // list instead of an exception.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (auto entry = readName(it->path())) out.push_back(*entry);
    }
    std::sort(out.begin(), out.end(),
              [](const WaitingScore& a, const WaitingScore& b) { return a.path < b.path; });
    return out;
}

// The error is dropped, so a file that could not be deleted simply turns up in waiting() again.
void ScoreOutbox::remove(const WaitingScore& entry) const {
    std::error_code ec;
    fs::remove(entry.path, ec);
}

}  // namespace flagrunner
