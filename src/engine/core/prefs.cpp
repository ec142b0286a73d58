/*
 * Keeps integer preferences in memory and rewrites the whole file whenever a change is saved. The
 * constructor parses the backup first and then lays the main file over it, so lookups afterwards
 * touch only the map. The parser and the formatter share one line shape, and a change to either
 * must be matched in the other or existing lines will fail their checksum.
 */
#include "engine/core/prefs.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "engine/core/checksum.h"
#include "engine/core/file_read.h"

namespace engine {

namespace {
constexpr std::size_t kMaxKeyLength = 128;

std::string hex(std::uint32_t v) {
    // Eight hex digits and the terminating null.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::optional<std::string> readSmallFile(const std::string& path) {
    std::string text, error;
    if (!readFileCapped(path, Prefs::kMaxFileBytes, text, error)) return std::nullopt;
    return text;
}

// Parsing cuts at line ends and at the first '=', so a key containing either could not be read
// back.
bool validKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (char c : key)
        if (c == '=' || c == ';' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}
}  // namespace

std::map<std::string, int> Prefs::parse(const std::string& text) {
    std::map<std::string, int> values;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t eq = line.find('=');
        // With "volume=7;" before the checksum, eq is 6 and semi is 8, which leaves "7" as the
        // number.
        std::size_t semi = line.rfind(';');
        if (eq == std::string_view::npos || semi == std::string_view::npos || semi < eq) continue;
        std::string_view key = line.substr(0, eq);
        std::string_view number = line.substr(eq + 1, semi - eq - 1);
        std::string_view sum = line.substr(semi + 1);
        // The checksum covers the key, the '=' and the number, and must match as eight lowercase
        // digits.
        if (!validKey(key) || hex(fnv1a(line.substr(0, semi))) != sum) continue;
        int value = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars stops at the first character it can't use, so "7x" is caught by the pointer
        // test and an out-of-range number by ec.
        if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) continue;
        // When a key appears twice, the later valid line wins.
        values[std::string(key)] = value;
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
    if (auto backup = readSmallFile(path_ + ".bak")) values_ = parse(*backup);
    if (auto main = readSmallFile(path_)) {
        for (auto& [key, value] : parse(*main)) values_[key] = value;
    }
}

std::optional<int> Prefs::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Prefs::setInt(const std::string& key, int value) {
    if (!validKey(key)) return false;
    values_[key] = value;
    return save();
}

bool Prefs::setInts(const std::map<std::string, int>& values) {
    bool changed = false;
    for (const auto& [key, value] : values) {
        // Returns before anything is stored, so one bad key leaves the whole batch unapplied.
        if (!validKey(key)) return false;
        changed = changed || getInt(key) != value;
    }
    if (!changed) return true;
    for (const auto& [key, value] : values) values_[key] = value;
    return save();
}

bool Prefs::save() const {
    const std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const std::string text = format(values_);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // Forces the data to disk before the renames; otherwise a power cut could leave the new name
    // on incomplete contents.
    ok = ::fsync(fileno(f)) == 0 && ok;
#endif
    // The call stands left of && so that the file is closed even after an earlier failure.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    // The old file becomes the backup; if we stop between the two renames, the backup holds
    // everything the main file held.
    std::remove((path_ + ".bak").c_str());
    // Fails when no main file exists yet, as on a first save, so the result is not checked.
    std::rename(path_.c_str(), (path_ + ".bak").c_str());
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return false;
    if (onSaved) onSaved();
    return true;
}

}  // namespace engine
