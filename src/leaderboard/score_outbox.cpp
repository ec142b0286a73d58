/*
 * Keeps finished games as files in one folder, with stamp, initials and score in the file name, so
 * the folder itself is the queue and needs no index. Adding makes room, picks a stamp later than
 * those queued and writes the file; listing parses the names back and sorts them oldest first. A
 * game leaves by being deleted or by being moved to a subfolder, which is listed in the same way
 * and trimmed to a limit.
 */
#include "leaderboard/score_outbox.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/file_write.h"
#include "leaderboard/local_scores.h"

namespace flagrunner {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".frreplay";
constexpr std::size_t kStampDigits = 17;      // as written; more are read
constexpr std::size_t kMostStampDigits = 19;  // fits an unsigned 64-bit number
constexpr std::size_t kMostScoreDigits = 9;
// Beyond this a stamp is not a time (a file planted or from a broken clock): new games do not
// count on from it.
constexpr unsigned long long kLatestStamp = 100'000'000'000'000'000ULL;  // 17 digits' worth

// Accepts the text only when all of it is one number. from_chars stops at the first character that
// does not fit, as at the x in 12x, so the end is compared as well.
template <typename Number>
std::optional<Number> digits(std::string_view s, std::size_t most) {
    Number value = 0;
    if (s.empty() || s.size() > most) return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// "stamp-ABC-score.frreplay", or nothing.
std::optional<WaitingScore> readName(const fs::path& file) {
    const std::string name = file.filename().string();
    if (!name.ends_with(kExtension)) return std::nullopt;
    const std::string_view base(name.data(), name.size() - kExtension.size());
    const std::size_t first = base.find('-'), last = base.rfind('-');
    // The first and last dash must be four apart, leaving three characters for the initials: in
    // 5-ABC-70 they stand at 1 and 5. A missing or an extra dash fails this test.
    if (first == std::string_view::npos || last != first + 4) return std::nullopt;
    const auto stamp = digits<unsigned long long>(base.substr(0, first), kMostStampDigits);
    const auto score = digits<int>(base.substr(last + 1), kMostScoreDigits);
    WaitingScore out;
    out.path = file.string();
    out.initials = std::string(base.substr(first + 1, 3));
    if (!stamp || !score || LocalScores::packInitials(out.initials) < 0) return std::nullopt;
    out.stamp = *stamp;
    out.score = *score;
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
    // Drops the oldest games until kMaxWaiting - 1 are left, so the new one fits: with exactly
    // kMaxWaiting queued, one goes.
    for (std::size_t i = 0; i + kMaxWaiting <= queued.size(); ++i) remove(queued[i]);
    // Milliseconds since the epoch, made later than the newest name so the order holds even if
    // the clock steps back.
    unsigned long long stamp =
        static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    for (const WaitingScore& w : queued)
        if (w.stamp < kLatestStamp) stamp = std::max(stamp, w.stamp + 1);
    char name[96];
    // A stamp of 1234 is written with 13 zeros before it. waiting() compares the numbers and not
    // the names, so the order does not depend on the padding.
    std::snprintf(name, sizeof name, "%0*llu-%s-%d%.*s", static_cast<int>(kStampDigits), stamp,
                  initials.c_str(), score, static_cast<int>(kExtension.size()), kExtension.data());
    return engine::writeWholeFile((fs::path(folder_) / name).string(), replay, error);
}

std::vector<WaitingScore> ScoreOutbox::waiting() const {
    std::vector<WaitingScore> out;
    std::error_code ec;
    // Errors go to ec instead of being thrown, so a folder that does not exist yet reads as an
    // empty queue.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        // Also passes over the subfolder of refused games, which keeps them from being sent again.
        if (!it->is_regular_file(ec)) continue;
        if (auto entry = readName(it->path())) out.push_back(*entry);
    }
    std::sort(out.begin(), out.end(), [](const WaitingScore& a, const WaitingScore& b) {
        // The path settles equal stamps, so the order is the same at each read.
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.path < b.path;
    });
    return out;
}

void ScoreOutbox::remove(const WaitingScore& entry) const {
    // The outcome is ignored: an entry already gone needs no further work.
    std::error_code ec;
    fs::remove(entry.path, ec);
}

bool ScoreOutbox::setAside(const WaitingScore& entry, const std::string& reason,
                           std::string& error) const {
    const fs::path refused = fs::path(folder_) / kRefusedFolder;
    // The file keeps its name, so waiting() can read stamp, initials and score in the subfolder
    // too.
    const fs::path to = refused / fs::path(entry.path).filename();
    std::error_code ec;
    fs::create_directories(refused, ec);
    if (!ec) fs::rename(entry.path, to, ec);
    if (ec) {
        error = "cannot move " + entry.path + " to " + refused.string() + " (" + ec.message() + ")";
        return false;
    }
    // The game is kept whether or not its reason could be written beside it.
    std::string ignored;
    engine::writeWholeFile(to.string() + ".reason", reason + "\n", ignored);
    // Kept for the player to look into, not for ever: a server that refuses every game (another
    // build's, say) would fill the data folder.
    const std::vector<WaitingScore> kept = ScoreOutbox(refused.string()).waiting();
    // Removes the oldest beyond kMaxRefused. The reason files do not end in kExtension and so are
    // not listed in kept; each has to go along with its game.
    for (std::size_t i = 0; i + kMaxRefused < kept.size(); ++i) {
        fs::remove(kept[i].path, ec);
        fs::remove(kept[i].path + ".reason", ec);
    }
    return true;
}

int ScoreOutbox::removeLeftovers() const {
    int removed = 0;
    for (const fs::path& folder : {fs::path(folder_), fs::path(folder_) / kRefusedFolder}) {
        std::error_code ec;
        // Paths are gathered first and removed after the walk, since it is unspecified whether a
        // directory iterator notices files deleted while it runs.
        std::vector<fs::path> parts;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".part" && it->is_regular_file(ec))
                parts.push_back(it->path());
        for (const fs::path& part : parts) removed += fs::remove(part, ec) ? 1 : 0;
    }
    return removed;
}

}  // namespace flagrunner
