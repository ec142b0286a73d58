/*
 * Builds the objects that show the offline ads and, on request, lays them out. buildAdsOverlay
 * makes one root with two inactive canvases and returns references to the parts; layoutAdsOverlay
 * takes those references with an OverlayLook and switches, sizes and places them. Taps go back to
 * the provider through button handlers that hold it by reference, so it has to outlive them. The
 * driver component on the root passes frame time to the provider.
 */
#include "platform/ads/offline_ads_overlay.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/file_read.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "platform/ads/offline_ads.h"

namespace flagrunner::ads {

namespace {
const char* const kBannerPicture = "Ads/HouseBanner";
const char* const kInterstitialPicture = "Ads/HouseInterstitial";
const char* const kClosePicture = "UI/Close";
constexpr engine::Vec2 kFallbackBannerPixels{640, 100};  // when the picture is missing
constexpr engine::Vec2 kFallbackInterstitialPixels{960, 540};
constexpr engine::Color kStripColour{0.05f, 0.06f, 0.14f, 1};  // behind the banner picture
constexpr engine::Color kBackdropColour{0, 0, 0, 0.92f};       // behind the interstitial
constexpr engine::Color kFallbackPictureColour{0.95f, 0.75f, 0.1f, 1};
constexpr float kCloseSize = 64;  // canvas units: a thumb's size on any screen
constexpr float kCloseInset = 16;

}  // namespace

// Without an Assets service the answer is empty too, the same as when both pictures exist. The
// close picture is not checked, since a coloured square can stand in for it.
std::string missingHousePicture(const engine::World& world) {
    const auto* assets = world.service<engine::Assets>();
    if (!assets) return {};
    for (const char* path : {kBannerPicture, kInterstitialPicture}) {
        const std::string file = assets->fileFor(path, ".png");
        if (!engine::isRegularFile(file)) return file;
    }
    return {};
}

namespace {

const engine::Sprite* picture(engine::World& w, const char* path) {
    auto* assets = w.service<engine::Assets>();
    return assets ? assets->sprite(path) : nullptr;
}

// fitted() divides by both components, so a missing image or sprite, or one with an empty rect,
// yields the fallback size instead of a zero.
engine::Vec2 pixelsOf(const engine::Image* image, engine::Vec2 fallback) {
    if (!image || !image->sprite || image->sprite->rect.w <= 0 || image->sprite->rect.h <= 0)
        return fallback;
    return {static_cast<float>(image->sprite->rect.w), static_cast<float>(image->sprite->rect.h)};
}

// A null `path` skips the lookup and takes the fallback colour, which is how the strip and the
// backdrop become plain panels.
engine::Image& addImage(engine::World& w, engine::GameObject& o, const char* path,
                        engine::Color fallback) {
    auto& image = o.addComponent<engine::Image>();
    image.sprite = path ? picture(w, path) : nullptr;
    image.color = image.sprite ? engine::Color{1, 1, 1, 1} : fallback;
    return image;
}

// Dereferences without a check, so it is only for objects that have a RectTransform.
engine::RectTransform& rectOf(engine::GameObject& o) {
    return *o.getComponent<engine::RectTransform>();
}

engine::GameObject& canvasObject(engine::World& w, const char* name, engine::GameObject& parent,
                                 int sortOrder) {
    engine::GameObject& o = engine::createUiObject(w, name, &parent);
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    // Stays hidden until layoutAdsOverlay switches it on for a look that includes its ad.
    o.setActive(false);
    return o;
}

// A picture scaled to fit inside `box`, keeping its proportions.
engine::Vec2 fitted(engine::Vec2 pixels, engine::Vec2 box) {
    // The smaller ratio makes both sides fit, and it may enlarge as well as shrink: 100 x 50 in a
    // 300 x 100 box has ratios 3 and 2, so it becomes 200 x 100.
    const float scale = std::min(box.x / pixels.x, box.y / pixels.y);
    return {pixels.x * scale, pixels.y * scale};
}
}  // namespace

OverlayObjects buildAdsOverlay(engine::World& w, OfflineAds& sdk) {
    engine::World::AwakeBatch batch(w);
    OverlayObjects parts;
    engine::GameObject& root = w.createObject("AdsOverlay");
    root.keepOnSceneLoad = true;
    // The driver sits on the root, not on a canvas: both canvases are switched off while their ads
    // are hidden, and loads have to advance then too.
    root.addComponent<OfflineAdsDriver>().sdk = &sdk;
    parts.root = root.ref();

    engine::GameObject& bannerCanvas =
        canvasObject(w, "AdsBannerCanvas", root, OfflineAds::kBannerSortOrder);
    engine::GameObject& strip = engine::createUiObject(w, "AdsBanner", &bannerCanvas);
    // The strip takes the touches round the ad and does nothing with them: only a tap on the
    // ad itself opens it.
    addImage(w, strip, nullptr, kStripColour);
    engine::GameObject& bannerPicture = engine::createUiObject(w, "AdsBannerPicture", &strip);
    addImage(w, bannerPicture, kBannerPicture, kFallbackPictureColour);
    bannerPicture.addComponent<engine::Button>().onClick.add([&sdk] { sdk.tapBanner(); });
    // Centred on the strip, so the layout only has to set the picture's size.
    rectOf(bannerPicture).setAnchors({0.5f, 0.5f});
    parts.bannerCanvas = bannerCanvas.ref();
    parts.bannerStrip = strip.ref();
    parts.bannerPicture = bannerPicture.ref();

    // The backdrop takes every touch that misses the picture and its close control.
    engine::GameObject& interstitialCanvas =
        canvasObject(w, "AdsInterstitialCanvas", root, OfflineAds::kInterstitialSortOrder);
    // Backdrop, picture and close control are siblings created in this order, so that the later
    // ones lie in front and get their touches first.
    engine::GameObject& backdrop = engine::createUiObject(w, "AdsBackdrop", &interstitialCanvas);
    addImage(w, backdrop, nullptr, kBackdropColour);
    // Anchored to opposite corners with no extra size, the backdrop follows the canvas, and the
    // layout never has to touch it.
    rectOf(backdrop).setAnchors({0, 0}, {1, 1});
    rectOf(backdrop).sizeDelta = {0, 0};
    engine::GameObject& body = engine::createUiObject(w, "AdsInterstitial", &interstitialCanvas);
    addImage(w, body, kInterstitialPicture, kFallbackPictureColour);
    rectOf(body).setAnchors({0.5f, 0.5f});
    body.addComponent<engine::Button>().onClick.add([&sdk] { sdk.tapInterstitial(); });
    engine::GameObject& close = engine::createUiObject(w, "AdsClose", &interstitialCanvas);
    parts.close = close.ref();
    // The red fallback keeps the control visible when its picture is missing; without it the
    // player could not see how to leave the ad.
    addImage(w, close, kClosePicture, engine::Color{0.9f, 0.2f, 0.2f, 1});
    auto& closeRect = rectOf(close);
    closeRect.setAnchors({1, 1});
    // With anchor and pivot both at the top right, negative offsets move the square inwards.
    closeRect.setPivot({1, 1});
    closeRect.anchoredPosition = {-kCloseInset, -kCloseInset};
    closeRect.setSize(kCloseSize, kCloseSize);
    close.addComponent<engine::Button>().onClick.add([&sdk] { sdk.closeInterstitial(); });
    parts.interstitialCanvas = interstitialCanvas.ref();
    parts.interstitialPicture = body.ref();
    return parts;
}

void layoutAdsOverlay(engine::World& w, const OverlayObjects& overlay, const OverlayLook& look) {
    if (!overlay.bannerCanvas || !overlay.interstitialCanvas) return;
    const auto* screen = w.service<engine::Screen>();
    const engine::Vec2 canvas = screen ? screen->canvasSize : engine::Canvas::kReferenceSize;
    const engine::Insets safe = screen ? screen->canvasSafeArea() : engine::Insets{};
    // Sized first, because the parts below are anchored to these canvases.
    for (auto* o : {overlay.bannerCanvas.get(), overlay.interstitialCanvas.get()})
        o->getComponent<engine::Canvas>()->setSize(canvas);

    // A hidden banner keeps its old geometry; it is laid out again when next shown.
    overlay.bannerCanvas->setActive(look.banner);
    if (look.banner && overlay.bannerStrip && overlay.bannerPicture) {
        auto& strip = rectOf(*overlay.bannerStrip);
        // Serves as both anchor and pivot height, so the strip grows inwards from its edge. The
        // safe inset then moves it further in: down (negative) at the top, up at the bottom.
        const float edge = look.bannerPosition == AdPosition::Top ? 1.0f : 0.0f;
        if (look.bannerSize.fullWidthAdaptive) {
            strip.setAnchors({0, edge}, {1, edge});
            strip.setPivot({0.5f, edge});
            strip.anchoredPosition = {0, edge > 0 ? -safe.top : safe.bottom};
            strip.setSize(canvas.x, OfflineAds::adaptiveBannerHeight(canvas));
        } else {
            strip.setAnchors({0.5f, edge});
            strip.setPivot({0.5f, edge});
            strip.anchoredPosition = {0, edge > 0 ? -safe.top : safe.bottom};
            strip.setSize(static_cast<float>(look.bannerSize.width),
                          static_cast<float>(look.bannerSize.height));
        }
        // Read after the strip has its new size. On a 1280 x 720 canvas an adaptive strip is 86.4
        // high, so a 640 x 100 picture scales by 0.864 to about 553 x 86.4 and the strip's colour
        // shows on both sides.
        const engine::Vec2 box = strip.size();
        rectOf(*overlay.bannerPicture)
            .setSize(fitted(pixelsOf(overlay.bannerPicture->getComponent<engine::Image>(),
                                     kFallbackBannerPixels),
                            box));
    }

    overlay.interstitialCanvas->setActive(look.interstitial);
    if (look.interstitial && overlay.interstitialPicture) {
        const engine::Vec2 pixels =
            pixelsOf(overlay.interstitialPicture->getComponent<engine::Image>(),
                     kFallbackInterstitialPixels);
        // Fitted to the whole canvas, not the safe area: 960 x 540 on 1280 x 800 becomes 1280 x
        // 720, with 40 units of backdrop above and below.
        rectOf(*overlay.interstitialPicture).setSize(fitted(pixels, canvas));
        if (overlay.close)  // clear of the notch and the rounded corner
            rectOf(*overlay.close).anchoredPosition = {-kCloseInset - safe.right,
                                                       -kCloseInset - safe.top};
    }
}

void OfflineAdsDriver::update() {
    if (!sdk) return;
    sdk->advance(time().unscaledDeltaTime);
    // Asked after advancing, so a load that finished in this frame no longer keeps the world
    // awake.
    if (sdk->loading()) world().keepAwake();
}

}  // namespace flagrunner::ads
