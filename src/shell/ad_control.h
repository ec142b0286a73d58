#pragma once
// AdControl: owns the advertising banner and interstitial for the life of the app. It wakes in
// the title scene, survives every scene load (a copy brought by a later title scene removes
// itself), initialises the SDK, loads the banner at once and an interstitial on its first frame,
// reloads the interstitial after each close, and logs every ad event.
//
// Identifiers come from Ads/ads.cfg in the assets folder; when it is missing or broken the error
// is logged and ads stay off (bannerView and interstitial stay empty), while the game runs on.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/ads/ads_config.h"
#include "platform/ads/ads_sdk.h"

namespace flagrunner {

class AdControl : public engine::Component {
  public:
    static inline engine::Ref<AdControl> control;

    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitial;

    void awake() override;
    void start() override;

    // Shows the interstitial if it has loaded; otherwise starts a fresh load and shows nothing.
    void showGoogleAd();
    // Creates and loads a fresh interstitial; the previous one is dropped.
    void loadGoogleAd();
    // Creates and loads the banner (at the bottom, screen-wide).
    void ShowBannerAD();
    // Destroys the banner, if there is one.
    void RemoveBannerAD();

    void HandleOnAdLoaded(ads::Ad* sender, const ads::AdEventArgs& args);
    void HandleOnAdFailedToLoad(ads::Ad* sender, const ads::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened(ads::Ad* sender, const ads::AdEventArgs& args);
    void HandleOnAdClosed(ads::Ad* sender, const ads::AdEventArgs& args);
    void HandleOnAdLeavingApplication(ads::Ad* sender, const ads::AdEventArgs& args);

    // Whether the configuration was read and the SDK initialised.
    bool adsOn() const { return sdk_ != nullptr; }

  private:
    void attachHandlers(ads::Ad& ad);

    ads::AdsSdk* sdk_ = nullptr;  // a service of the world, which outlives this component
    ads::AdsConfig config_;
};

}  // namespace flagrunner
