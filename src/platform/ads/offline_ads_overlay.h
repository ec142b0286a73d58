#pragma once
// The offline provider's pictures: one object kept across scene loads, holding a canvas for the
// banner and one for the interstitial, both sorted above every scene's canvas. Its component
// drives the provider's loads from the frame loop with real (unscaled) frame time.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "platform/ads/ads_sdk.h"

namespace engine {
class World;
}

namespace flagrunner::ads {

class OfflineAds;

struct OverlayObjects {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> bannerCanvas, bannerStrip, bannerPicture;
    engine::Ref<engine::GameObject> interstitialCanvas, interstitialPicture, close;
};

// What the overlay shows this frame.
struct OverlayLook {
    bool banner = false;
    AdSize bannerSize;
    AdPosition bannerPosition = AdPosition::Bottom;
    bool interstitial = false;
};

// Builds the overlay (hidden); its buttons report taps to `sdk`.
OverlayObjects buildAdsOverlay(engine::World& world, OfflineAds& sdk);
// Shows, hides and lays out the overlay's parts for `look`, on the screen's current canvas.
void layoutAdsOverlay(engine::World& world, const OverlayObjects& overlay, const OverlayLook& look);

class OfflineAdsDriver : public engine::Component {
  public:
    OfflineAds* sdk = nullptr;
    void update() override;
};

}  // namespace flagrunner::ads
