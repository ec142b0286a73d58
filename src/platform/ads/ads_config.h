#pragma once
// The advertising configuration file (assets/Ads/ads.cfg; its format is described at its top):
// the identifiers the ad network issues for the app, and how the offline provider behaves.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace flagrunner::ads {

struct OfflineAdsOptions {
    float loadSeconds = 0.5f;  // real time from a load to its result
    std::string failMessage;   // when set, every load fails with it
};

struct AdsConfig {
    std::string appId;
    std::string bannerUnit;
    std::string interstitialUnit;
    OfflineAdsOptions offline;
};

// Every identifier the network issues starts with its account prefix.
inline constexpr std::string_view kAccountPrefix = "ca-app-pub-";

// Parses the text of a configuration file; `name` is how errors refer to it. Nothing, with
// `error` naming the file and the fault, when the text is not a complete, valid configuration.
std::optional<AdsConfig> parseAdsConfig(std::string_view text, const std::string& name,
                                        std::string& error);
std::optional<AdsConfig> readAdsConfig(const std::string& path, std::string& error);

// Where the world's configuration file is: Ads/ads.cfg under the assets folder.
std::string adsConfigPath(const engine::World& world);

}  // namespace flagrunner::ads
