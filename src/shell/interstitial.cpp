/*
 * Reaches the ad through the world's ads service, but only if that is the offline provider; with
 * another provider or none, no ad counts as showing and closing does nothing.
 */
#include "shell/interstitial.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "platform/ads/offline_ads.h"

namespace flagrunner {

namespace {
ads::OfflineAds* offlineAds(engine::World& world) {
    return dynamic_cast<ads::OfflineAds*>(world.service<ads::AdsSdk>());
}
}  // namespace

bool interstitialShowing(engine::World& world) {
    const ads::OfflineAds* sdk = offlineAds(world);
    return sdk && sdk->interstitialShowing();
}

void closeInterstitial(engine::World& world) {
    // The provider's close does nothing when no ad is open.
    if (ads::OfflineAds* sdk = offlineAds(world)) sdk->closeInterstitial();
}

bool closeInterstitialByKey(engine::World& world, const engine::Input& input) {
    if (!interstitialShowing(world)) return false;
    if (input.keyDown(engine::Key::Escape) || input.padDown(engine::PadButton::East))
        closeInterstitial(world);
    // Also true on the frame that closes the ad, so the caller doesn't act on the same key.
    return true;
}

}  // namespace flagrunner
