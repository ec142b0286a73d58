/*
 * Loads a map of named integers from text once, at construction, and afterwards answers reads from
 * memory alone. The setters check their keys, compare with the map and, if something differs,
 * change it and end in save, which writes out the whole map. parse and format are the two halves
 * of one line format and must change together. Loading and saving are tied by writable_: once it
 * is cleared, save refuses to write for the rest of the object's life.
 */
#include "engine/core/prefs.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/checksum.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"

namespace engine {

namespace {
constexpr std::size_t kMaxKeyLength = 128;

// Zero-padded to eight lowercase digits, so 0x1f gives "0000001f". parse compares this text
// exactly, so a checksum in capitals or without its zeros does not match.
std::string hex(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// A symbolic link counts as present even when its target is gone, since the link itself is looked
// at. A path whose status cannot be read counts as absent.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
               std::filesystem::file_type::not_found &&
           !ec;
}

// "20270103-005012": when the file was set aside, in a name that sorts.
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &parts);
    return buf;
}

// The characters refused are those that would break a line apart when it is read back, so every
// key that is stored can be parsed again.
bool validKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (char c : key)
        if (c == '=' || c == ';' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}
}  // namespace

std::map<std::string, int> Prefs::parse(const std::string& text) {
    int badLines = 0;
    return parse(text, badLines);
}

std::map<std::string, int> Prefs::parse(const std::string& text, int& badLines) {
    std::map<std::string, int> values;
    badLines = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Counted as bad first, so that each early continue below leaves it counted; only a line
        // that passes every check takes the count back.
        ++badLines;  // until it is understood
        // For "volume=7;" and a checksum, the key is the first 6 characters, the number is "7",
        // and the checksum covers "volume=7" without the semicolon.
        std::size_t eq = line.find('=');
        std::size_t semi = line.rfind(';');
        if (eq == std::string_view::npos || semi == std::string_view::npos || semi < eq) continue;
        std::string_view key = line.substr(0, eq);
        std::string_view number = line.substr(eq + 1, semi - eq - 1);
        std::string_view sum = line.substr(semi + 1);
        if (!validKey(key) || hex(fnv1a(line.substr(0, semi))) != sum) continue;
        int value = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must be used up to its end: "7a" is refused, and so is a value outside the
        // range of int.
        if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) continue;
        // When a key appears twice, the later good line wins.
        values[std::string(key)] = value;
        --badLines;
    }
    return values;
}

std::string Prefs::format(const std::map<std::string, int>& values) {
    std::string out;
    for (const auto& [key, value] : values) {
        std::string body = key + "=" + std::to_string(value);
        out += body + ";" + hex(fnv1a(body)) + "\n";
    }
    return out;
}

Prefs::Prefs(std::string path) : path_(std::move(path)) {
    if (path_.empty())
        writable_ = false;
    else
        load();
}

void Prefs::load() {
    // A file left by an older save that stopped between its two renames: the main file is gone
    // and its backup holds the whole previous record.
    const std::string file = !exists(path_) && exists(path_ + ".bak") ? path_ + ".bak" : path_;
    // No file yet is the normal first start: the map stays empty and saving stays allowed.
    if (!exists(file)) return;
    std::string text, error;
    if (!readFileCapped(file, kMaxFileBytes, text, error)) {
        if (file == path_) setAside(error);
        return;
    }
    int badLines = 0;
    values_ = parse(text, badLines);
    if (badLines > 0 && file == path_)
        setAside(path_ + ": " + std::to_string(badLines) + " damaged line" +
                 (badLines == 1 ? "" : "s"));
}

void Prefs::setAside(const std::string& why) {
    std::string aside = path_ + ".unreadable-" + utcStamp();
    // A second file set aside within the same second gets "-2", then "-3" and so on.
    for (int n = 2; exists(aside) && n < 100; ++n)
        aside = path_ + ".unreadable-" + utcStamp() + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        problem_ = why + "; kept as " + aside + ", saved settings start afresh";
        return;
    }
    writable_ = false;
    problem_ = why + "; it cannot be moved aside either, so nothing will be saved this time";
}

std::optional<int> Prefs::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Prefs::setInt(const std::string& key, int value) {
    return setInts({{key, value}});
}

bool Prefs::setInts(const std::map<std::string, int>& values) {
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (!validKey(key)) return false;
        // A key not held yet compares as different from any value, so storing 0 under a new key is
        // still written.
        changed = changed || getInt(key) != value;
    }
    if (!changed) return true;
    for (const auto& [key, value] : values) values_[key] = value;
    return save();
}

bool Prefs::replaceGroup(const std::string& prefix, const std::map<std::string, int>& values) {
    for (const auto& [key, value] : values)
        if (!validKey(key)) return false;
    std::map<std::string, int> next = values_;
    // The map is sorted, so keys sharing the prefix lie side by side. With "top.1" and "top.2"
    // held and only "top.1" given, "top.2" is erased and "top.1" stays to be overwritten below.
    for (auto it = next.lower_bound(prefix); it != next.end() && it->first.starts_with(prefix);)
        it = values.count(it->first) ? std::next(it) : next.erase(it);
    for (const auto& [key, value] : values) next[key] = value;
    if (next == values_) return true;
    values_ = std::move(next);
    return save();
}

bool Prefs::save() {
    // Reports success without touching the disk, and onSaved is not called.
    if (throwaway) return true;
    if (!writable_) {
        lastError_ = path_.empty() ? "no data folder to save into"
                                   : "cannot write " + path_ + " (" + problem_ + ")";
        return false;
    }
    if (!writeWholeFile(path_, format(values_), lastError_)) return false;
    lastError_.clear();
    // The previous way of saving kept a backup; it now holds only an older record.
    std::remove((path_ + ".bak").c_str());
    if (onSaved) onSaved();
    return true;
}

}  // namespace engine
