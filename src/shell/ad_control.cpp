#include "shell/ad_control.h"

#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "platform/ads/offline_ads.h"

namespace flagrunner {

void AdControl::awake() {
    if (!engine::claimSingleton(control, *this)) return;
    gameObject().keepOnSceneLoad = true;

    std::string error;
    const auto config = ads::readAdsConfig(ads::adsConfigPath(world()), error);
    if (!config) {
        world().log().error("Advertising is off: ", error);
        return;
    }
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
    loadGoogleAd();
}

void AdControl::loadGoogleAd() {
    if (!sdk_) return;
    interstitial = sdk_->createInterstitial(config_.interstitialUnit);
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
    bannerView->destroy();
    bannerView.reset();
}

// The handlers hold a weak handle: an ad someone else still holds must not call a controller
// that has gone.
void AdControl::attachHandlers(ads::Ad& ad) {
    const engine::Ref<AdControl> self = engine::refTo(this);
    ad.events.onLoaded.add([self](ads::Ad* s, const ads::AdEventArgs& a) {
        if (self) self->HandleOnAdLoaded(s, a);
    });
    ad.events.onFailedToLoad.add([self](ads::Ad* s, const ads::AdFailedToLoadEventArgs& a) {
        if (self) self->HandleOnAdFailedToLoad(s, a);
    });
    ad.events.onOpened.add([self](ads::Ad* s, const ads::AdEventArgs& a) {
        if (self) self->HandleOnAdOpened(s, a);
    });
    ad.events.onClosed.add([self](ads::Ad* s, const ads::AdEventArgs& a) {
        if (self) self->HandleOnAdClosed(s, a);
    });
    ad.events.onLeavingApplication.add([self](ads::Ad* s, const ads::AdEventArgs& a) {
        if (self) self->HandleOnAdLeavingApplication(s, a);
    });
}

void AdControl::HandleOnAdLoaded(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdLoaded event received");
}

void AdControl::HandleOnAdFailedToLoad(ads::Ad*, const ads::AdFailedToLoadEventArgs& args) {
    world().log().info("HandleFailedToReceiveAd event received with message: ", args.message);
}

void AdControl::HandleOnAdOpened(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdOpened event received");
}

void AdControl::HandleOnAdClosed(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdClosed event received");
    loadGoogleAd();
}

void AdControl::HandleOnAdLeavingApplication(ads::Ad*, const ads::AdEventArgs&) {
    world().log().info("HandleAdLeavingApplication event received");
}

}  // namespace flagrunner
