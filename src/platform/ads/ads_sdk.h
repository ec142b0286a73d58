#pragma once
// The advertising SDK as the game sees it: initialise once with the app's identifier, then
// banners (create, load, hide, show, destroy) and interstitials (create, load, ask whether loaded,
// show), each sending the five events of ad_events.h. A network's SDK or the offline provider
// (offline_ads.h) stands behind it; the game reaches it as the world's AdsSdk service.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_events.h"

namespace flagrunner::ads {

// What an ad request asks the network for. The default request asks for nothing in particular.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

enum class AdPosition { Top, Bottom };

struct AdSize {
    int width = 0, height = 0;  // fixed sizes, in canvas units
    bool fullWidthAdaptive = false;

    // The whole width of the screen; the SDK chooses the height for the device.
    static AdSize fullWidth() { return {0, 0, true}; }
    static AdSize fixed(int w, int h) { return {w, h, false}; }
};

class Ad {
  public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    const std::string& unitId() const { return unitId_; }
    AdEvents events;

  protected:
    explicit Ad(std::string unitId) : unitId_(std::move(unitId)) {}

  private:
    std::string unitId_;
};

// A banner shows by itself once loaded, unless hidden; a destroyed banner does nothing more.
class BannerView : public Ad {
  public:
    virtual void load(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

  protected:
    using Ad::Ad;
};

// An interstitial is shown at most once; load a fresh one for the next showing.
class InterstitialAd : public Ad {
  public:
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Covers the app until the player closes it; does nothing unless loaded.
    virtual void show() = 0;

  protected:
    using Ad::Ad;
};

class AdsSdk {
  public:
    virtual ~AdsSdk() = default;

    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;

    // No keywords, no targeting, no test devices.
    static AdRequest defaultRequest() { return {}; }
};

}  // namespace flagrunner::ads
