/*
 * Reads the advertising settings from key=value lines and refuses the whole text at the first
 * fault. readAdsConfig() loads the file under a size cap and hands the text to parseAdsConfig(),
 * which goes line by line, routes each value to its field and then checks that the required keys
 * appeared. Errors carry the name the caller gave, and the line number where one line is to blame.
 */
#include "platform/ads/ads_config.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/core/file_read.h"
#include "engine/core/world.h"

namespace flagrunner::ads {

namespace {
constexpr float kMaxLoadSeconds = 60;
const char* const kConfigFile = "/Ads/ads.cfg";
constexpr std::size_t kMaxConfigBytes = 64 << 10;  // a handful of key=value lines

// Dropping '\r' lets files with Windows line endings parse like the others. The result is a view
// into s, so it must not outlive that text.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The whole text must be the number: "0.5" passes, while "5s" fails because end stops at the s,
// and an empty value fails because nothing was read. The finite test is needed for "nan", which
// would slip through both range comparisons. out is left alone on failure.
bool parseSeconds(const std::string& text, float& out) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxLoadSeconds)
        return false;
    out = v;
    return true;
}
}  // namespace

std::optional<AdsConfig> parseAdsConfig(std::string_view text, const std::string& name,
                                        std::string& error) {
    AdsConfig config;
    std::set<std::string> seen;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& what) {
        error = name + ": line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    std::size_t at = 0;
    // The <= lets the last line through with or without a newline. For "a=1\n", of size 4, at goes
    // 0, 4, 5: the second pass sees an empty line and the third ends the loop.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = trim(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits, so a value may contain more of them. A '#' after a value is
        // part of the value too.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return fail("expected key=value, found '" + std::string(line) + "'");
        const std::string key(trim(line.substr(0, eq)));
        const std::string value(trim(line.substr(eq + 1)));
        if (!seen.insert(key).second) return fail("'" + key + "' is set twice");

        std::string* id = key == "app_id"              ? &config.appId
                          : key == "banner_unit"       ? &config.bannerUnit
                          : key == "interstitial_unit" ? &config.interstitialUnit
                                                       : nullptr;
        if (id) {
            // The account prefix alone is refused; something must follow it.
            if (value.rfind(kAccountPrefix, 0) != 0 || value.size() == kAccountPrefix.size())
                return fail(key + " must be an identifier starting with '" +
                            std::string(kAccountPrefix) + "', found '" + value + "'");
            *id = value;
        } else if (key == "offline_load_seconds") {
            if (!parseSeconds(value, config.offline.loadSeconds))
                return fail(
                    "offline_load_seconds must be a number of seconds from 0 to 60, found '" +
                    value + "'");
        } else if (key == "offline_fail") {
            // An empty value is accepted and leaves failMessage empty, which means loads succeed.
            config.offline.failMessage = value;
        } else {
            return fail("unknown key '" + key + "'");
        }
    }
    // Being in seen is enough, because an identifier with a bad value has already ended the parse.
    for (const char* required : {"app_id", "banner_unit", "interstitial_unit"}) {
        if (!seen.count(required)) {
            error = name + ": " + required + " is missing";
            return std::nullopt;
        }
    }
    return config;
}

std::optional<AdsConfig> readAdsConfig(const std::string& path, std::string& error) {
    std::string text;
    if (!engine::readFileCapped(path, kMaxConfigBytes, text, error)) return std::nullopt;
    return parseAdsConfig(text, path, error);
}

std::string adsConfigPath(const engine::World& world) {
    // A world without an Assets service falls back to the assets folder fixed when the program was
    // built.
    if (const auto* assets = world.service<engine::Assets>()) return assets->root() + kConfigFile;
    return std::string(FLAGRUNNER_SOURCE_ASSETS) + kConfigFile;
}

}  // namespace flagrunner::ads
