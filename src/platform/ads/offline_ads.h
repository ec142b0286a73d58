#pragma once
// OfflineAds: an advertising SDK that needs no network, for builds and devices without one and
// for tests. Loads complete on the main thread after `loadSeconds` of real frame time (driven by
// its overlay object from the frame loop, so a frozen time scale does not stall them) and
// succeed, or fail with the configured message. The banner shows the house banner picture
// screen-wide at its edge once loaded and not hidden; the interstitial shows the house
// interstitial full screen with a close control.
//
// Its pictures live on an overlay object of its own that survives scene loads and draws above
// every scene's interface. While the interstitial is open it takes every touch and the game is
// paused (time scale 0, as a phone suspends an app behind a full-screen ad); closing it restores
// the time scale, unless something else has changed it in the meantime.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "platform/ads/ads_config.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/offline_ads_overlay.h"

namespace engine {
class World;
}

namespace flagrunner::ads {

class OfflineAds : public AdsSdk {
  public:
    // The full-width banner is this share of the canvas height, but never less than the minimum.
    static constexpr float kAdaptiveHeightShare = 0.12f;
    static constexpr float kMinBannerHeight = 50;
    // Above any scene's canvases; the interstitial above the banner.
    static constexpr int kBannerSortOrder = 1000;
    static constexpr int kInterstitialSortOrder = 1001;

    explicit OfflineAds(engine::World& world, OfflineAdsOptions options = {});
    ~OfflineAds() override;

    void initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;

    // Loads started from now on fail with `message`; an empty message lets them succeed again.
    void failLoadsWith(std::string message) { options_.failMessage = std::move(message); }
    // Moves pending loads on by `realSeconds`; finished ones send their events now.
    void advance(float realSeconds);
    // Whether a load is under way (it moves on in real time, the game held or not).
    bool loading() const;

    // The player's taps, as the overlay's buttons deliver them. A tap on an ad's body has no
    // browser to open here, so it only reports that the player is leaving the app.
    void tapBanner();
    void tapInterstitial();
    void closeInterstitial();

    bool bannerShowing() const;
    bool interstitialShowing() const;
    // The height of a full-width banner on a canvas of `canvas` size.
    static float adaptiveBannerHeight(engine::Vec2 canvas);

    // Counts, for diagnostics and tests.
    int initializations() const { return initializations_; }
    const std::string& appId() const { return appId_; }
    int bannersCreated() const { return bannersCreated_; }
    int interstitialsCreated() const { return interstitialsCreated_; }
    int loadsStarted() const { return loadsStarted_; }

    // The overlay's root object (built on first use), or nullptr.
    engine::GameObject* overlay() const { return overlay_.root.get(); }

  private:
    class Banner;
    class Interstitial;
    struct LoadSlot;
    struct Pending {
        std::weak_ptr<Ad> ad;
        LoadSlot* slot;  // inside the ad; valid while the ad is alive
    };

    void track(const std::shared_ptr<Ad>& ad, LoadSlot& slot);
    void startLoad(LoadSlot& slot, const std::string& unitId, const std::string& refusal = {});
    void open(const std::shared_ptr<Interstitial>& ad);
    void pauseGame();
    void resumeGame();
    std::shared_ptr<Banner> visibleBanner() const;
    void ensureOverlay();
    void refreshOverlay();

    engine::World& world_;
    OfflineAdsOptions options_;
    std::vector<Pending> loads_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Interstitial>> interstitials_;
    std::weak_ptr<Interstitial> open_;
    bool paused_ = false;
    float scaleBeforePause_ = 1;

    OverlayObjects overlay_;

    std::string appId_;
    int initializations_ = 0;
    int bannersCreated_ = 0;
    int interstitialsCreated_ = 0;
    int loadsStarted_ = 0;
};

// The world's advertising SDK: the AdsSdk service when one is set (a network's SDK, or a
// provider a test configured), else an offline provider with `options`, set as that service.
AdsSdk& worldAdsSdk(engine::World& world, const OfflineAdsOptions& options);

// The first house-ad picture missing from the world's assets (its file), or empty when all
// are there. Advertising is optional: without its pictures it is turned off, not the game.
std::string missingHousePicture(const engine::World& world);

}  // namespace flagrunner::ads
