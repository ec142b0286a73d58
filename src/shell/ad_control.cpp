/*
 * Drives the banner and the interstitial through one SDK pointer, which doubles as the on switch:
 * awake sets it only after the configuration and pictures pass, and both load methods do nothing
 * while it is null. Each ad goes through the same steps: create, attach handlers, load. The events
 * come back to the handlers through weak handles, and a close event leads to the next interstitial
 * load.
 */
#include "shell/ad_control.h"

#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "platform/ads/offline_ads.h"

namespace flagrunner {

void AdControl::awake() {
    // The claim comes first, so a component that loses it neither outlives its scene by the flag
    // below nor touches the SDK.
    if (!engine::claimSingleton(control, *this)) return;
    gameObject().keepOnSceneLoad = true;

    std::string error;
    const auto config = ads::readAdsConfig(ads::adsConfigPath(world()), error);
    if (!config) {
        world().log().error("Advertising is off: ", error);
        return;
    }
    // The offline provider shows the house pictures (unless it is set to fail every load).
    const std::string missing =
        config->offline.failMessage.empty() ? ads::missingHousePicture(world()) : "";
    // A set failMessage leaves this empty without looking for the pictures, as no load would show
    // them.
    if (!missing.empty()) {
        world().log().error("Advertising is off: ", missing, " not found");
        return;
    }
    // Copied before sdk_ is set, so a non-null sdk_ means the unit names in config_ are filled in.
    config_ = *config;
    sdk_ = &ads::worldAdsSdk(world(), config_.offline);
    sdk_->initialize(config_.appId);
    world().log().info("Advertising SDK initialised for app ", config_.appId);
    ShowBannerAD();
}

void AdControl::start() {
    loadGoogleAd();
}

void AdControl::showGoogleAd() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    // Also taken when the ad is still loading: that one is replaced and its load begins again.
    loadGoogleAd();
}

void AdControl::loadGoogleAd() {
    if (!sdk_) return;
    interstitial = sdk_->createInterstitial(config_.interstitialUnit);
    // Handlers go on before load, so an event raised during the call itself is not lost.
    attachHandlers(*interstitial);
    interstitial->load(ads::AdsSdk::defaultRequest());
}

void AdControl::ShowBannerAD() {
    if (!sdk_) return;
    RemoveBannerAD();  // one banner on screen, should this be called again
    bannerView =
        sdk_->createBanner(config_.bannerUnit, ads::AdSize::fullWidth(), ads::AdPosition::Bottom);
    attachHandlers(*bannerView);
    bannerView->load(ads::AdsSdk::defaultRequest());
}

void AdControl::RemoveBannerAD() {
    if (!bannerView) return;
    // The pointer is shared, so resetting it alone would leave the banner alive for any other
    // holder; destroy acts on it regardless.
    bannerView->destroy();
    bannerView.reset();
}

namespace {
// The handler holds a weak handle: an ad someone else still holds must not call a controller
// that has gone.
template <class Args>
void forward(ads::AdEvent<Args>& event, engine::Ref<AdControl> self,
             void (AdControl::*handler)(ads::Ad*, const Args&)) {
    event.add([self, handler](ads::Ad* sender, const Args& args) {
        // The handle is tested at the time of each event, not when the handler is attached.
        if (self) (self.get()->*handler)(sender, args);
    });
}
}  // namespace

// Banner and interstitial share these handlers, and none of them looks at the sender to tell the
// two apart.
void AdControl::attachHandlers(ads::Ad& ad) {
    const engine::Ref<AdControl> self = engine::refTo(this);
    forward(ad.events.onLoaded, self, &AdControl::HandleOnAdLoaded);
    forward(ad.events.onFailedToLoad, self, &AdControl::HandleOnAdFailedToLoad);
    forward(ad.events.onOpened, self, &AdControl::HandleOnAdOpened);
    forward(ad.events.onClosed, self, &AdControl::HandleOnAdClosed);
    forward(ad.events.onLeavingApplication, self, &AdControl::HandleOnAdLeavingApplication);
}

void AdControl::HandleOnAdLoaded(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdLoaded event received");
}

void AdControl::HandleOnAdFailedToLoad(ads::Ad*, const ads::AdFailedToLoadEventArgs& args) {
    // A failed load is only logged, with no retry from here; the next showGoogleAd call that finds
    // nothing loaded starts another.
    world().log().info("HandleFailedToReceiveAd event received with message: ", args.message);
}

void AdControl::HandleOnAdOpened(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdOpened event received");
}

void AdControl::HandleOnAdClosed(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdClosed event received");
    // Prepares the next interstitial ahead of time, so that a later showGoogleAd can find one
    // loaded.
    loadGoogleAd();
}

void AdControl::HandleOnAdLeavingApplication(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdLeavingApplication event received");
}

}  // namespace flagrunner
