// libFuzzer target for the advertising configuration (Ads/ads.cfg): any text gives a
// configuration or one error line naming the file, never a crash. An accepted configuration
// holds every identifier the ad network needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/ads/ads_config.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_ads: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto config = flagrunner::ads::parseAdsConfig(text, "ads.cfg", error);
    if (!config) {
        if (error.rfind("ads.cfg", 0) != 0) broken("an error that does not name the file");
        return 0;
    }
    if (config->appId.empty() || config->bannerUnit.empty() || config->interstitialUnit.empty())
        broken("accepted without an identifier");
    if (!(config->offline.loadSeconds >= 0)) broken("accepted a negative or unknown load time");
    return 0;
}
