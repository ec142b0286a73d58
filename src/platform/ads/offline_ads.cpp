/*
 * Plays the part of an ad network within the game: ads load on a timer, appear on an overlay and
 * send their events. load() only arms a slot inside the ad; advance() counts the slots down,
 * settles each result and then sends its event, so nothing finishes unless it is called regularly.
 * Callers own the ads: the SDK holds them weakly, and they point back to it until its destructor
 * cuts the link. refreshOverlay() works out the screen's look afresh from the ads' state.
 */
#include "platform/ads/offline_ads.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace flagrunner::ads {

namespace {
const char* const kNoUnitMessage = "No ad unit identifier";
const char* const kUsedMessage = "This interstitial has already been shown; create a new one";
}  // namespace

// Lives inside its ad, so a pointer to it is good only while that ad is alive.
struct OfflineAds::LoadSlot {
    enum class State { Idle, Loading, Loaded, Failed };
    State state = State::Idle;
    float remaining = 0;
    std::string failMessage;  // decided when the load starts
    int generation = 0;       // tells a restarted load from the one that finished
};

class OfflineAds::Banner final : public BannerView {
  public:
    Banner(OfflineAds& sdk, std::string unitId, AdSize size, AdPosition position)
        : BannerView(std::move(unitId)), sdk_(&sdk), size_(size), position_(position) {}

    void load(const AdRequest&) override {
        if (sdk_ && !destroyed_) sdk_->startLoad(slot_, unitId());
    }
    void hide() override { setHidden(true); }
    void show() override { setHidden(false); }
    void destroy() override {
        destroyed_ = true;
        // Idle also calls off a load in progress: advance() settles only slots that are Loading,
        // so no event follows.
        slot_.state = LoadSlot::State::Idle;
        if (sdk_) sdk_->refreshOverlay();
    }

    bool visible() const {
        return !destroyed_ && !hidden_ && slot_.state == LoadSlot::State::Loaded;
    }

  private:
    friend class OfflineAds;
    void setHidden(bool hidden) {
        // Kept whatever the load's state, so a banner hidden while loading stays hidden once
        // loaded.
        hidden_ = hidden;
        if (sdk_) sdk_->refreshOverlay();
    }

    // Null once the SDK is gone, hence the test before each use.
    OfflineAds* sdk_;
    LoadSlot slot_;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;  // a loaded banner shows by itself
    bool destroyed_ = false;
};

class OfflineAds::Interstitial final
    : public InterstitialAd,
      public std::enable_shared_from_this<OfflineAds::Interstitial> {
  public:
    Interstitial(OfflineAds& sdk, std::string unitId)
        : InterstitialAd(std::move(unitId)), sdk_(&sdk) {}

    void load(const AdRequest&) override {
        // An ad already shown still goes through a whole load and fails at its end, so the refusal
        // arrives as an event.
        if (sdk_) sdk_->startLoad(slot_, unitId(), shown_ ? kUsedMessage : "");
    }
    bool isLoaded() const override { return !shown_ && slot_.state == LoadSlot::State::Loaded; }
    void show() override {
        if (!sdk_ || !isLoaded() || sdk_->interstitialShowing()) return;
        // Set before opening, so an onOpened handler already finds isLoaded() false.
        shown_ = true;
        sdk_->open(shared_from_this());
    }

  private:
    friend class OfflineAds;
    OfflineAds* sdk_;
    LoadSlot slot_;
    bool shown_ = false;
};

OfflineAds::OfflineAds(engine::World& world, OfflineAdsOptions options)
    : world_(world), options_(std::move(options)) {}

// Callers may still hold ads, so their links back are cut first. The game's time is restored in
// case an interstitial is open.
OfflineAds::~OfflineAds() {
    for (auto& weak : banners_)
        if (auto b = weak.lock()) b->sdk_ = nullptr;
    for (auto& weak : interstitials_)
        if (auto i = weak.lock()) i->sdk_ = nullptr;
    resumeGame();
    world_.destroy(overlay_.root.get());
}

void OfflineAds::initialize(const std::string& appId) {
    appId_ = appId;
    ++initializations_;
    ensureOverlay();
}

std::shared_ptr<BannerView> OfflineAds::createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) {
    auto banner = std::make_shared<Banner>(*this, unitId, size, position);
    banners_.push_back(banner);
    track(banner, banner->slot_);
    ++bannersCreated_;
    ensureOverlay();
    return banner;
}

std::shared_ptr<InterstitialAd> OfflineAds::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<Interstitial>(*this, unitId);
    interstitials_.push_back(ad);
    track(ad, ad->slot_);
    ++interstitialsCreated_;
    ensureOverlay();
    return ad;
}

void OfflineAds::track(const std::shared_ptr<Ad>& ad, LoadSlot& slot) {
    loads_.push_back({ad, &slot});
}

// Restarts the slot from any state. The outcome is fixed here but told by a later advance(), even
// with loadSeconds at zero. A refusal outranks a missing unit identifier, which outranks the
// configured failure; if the message ends up empty, the load will succeed.
void OfflineAds::startLoad(LoadSlot& slot, const std::string& unitId, const std::string& refusal) {
    slot.state = LoadSlot::State::Loading;
    slot.remaining = options_.loadSeconds;
    slot.failMessage = !refusal.empty() ? refusal
                       : unitId.empty() ? kNoUnitMessage
                                        : options_.failMessage;
    ++slot.generation;
    ++loadsStarted_;
    refreshOverlay();  // a banner that reloads keeps nothing on screen meanwhile
}

bool OfflineAds::loading() const {
    for (const Pending& p : loads_)
        if (!p.ad.expired() && p.slot->state == LoadSlot::State::Loading) return true;
    return false;
}

void OfflineAds::advance(float realSeconds) {
    auto gone = [](const auto& weak) { return weak.expired(); };
    std::erase_if(loads_, [](const Pending& p) { return p.ad.expired(); });
    std::erase_if(banners_, gone);
    std::erase_if(interstitials_, gone);

    struct Finished {
        std::shared_ptr<Ad> ad;
        LoadSlot* slot;
        int generation;
    };
    // Gathered first because a handler may create an ad and so grow loads_ during a loop over it.
    // The shared pointers keep each ad, and the slot inside it, alive until its event is out.
    std::vector<Finished> finished;
    for (const Pending& p : loads_) {
        auto ad = p.ad.lock();
        if (!ad || p.slot->state != LoadSlot::State::Loading) continue;
        // With 0.5 seconds to wait and steps of 0.2, 0.3 and then 0.1 remain, and the third call
        // finishes the load.
        p.slot->remaining -= realSeconds;
        if (p.slot->remaining <= 0) finished.push_back({std::move(ad), p.slot, p.slot->generation});
    }
    // One at a time, each before its event: a handler may start loads of its own.
    for (const Finished& f : finished) {
        LoadSlot& slot = *f.slot;
        // An earlier handler may have destroyed this banner or restarted its load. A restart
        // leaves the state at Loading but moves the generation on, say from 1 to 2, so the old
        // finish is dropped and the new wait runs in full.
        if (slot.state != LoadSlot::State::Loading || slot.generation != f.generation) continue;
        const bool ok = slot.failMessage.empty();
        slot.state = ok ? LoadSlot::State::Loaded : LoadSlot::State::Failed;
        refreshOverlay();
        if (ok) {
            f.ad->events.onLoaded.invoke(f.ad.get(), {});
        } else {
            AdFailedToLoadEventArgs args;
            args.message = slot.failMessage;
            f.ad->events.onFailedToLoad.invoke(f.ad.get(), args);
        }
    }
    // An open interstitial its owner let go of has gone from the screen.
    if (paused_ && open_.expired()) resumeGame();
    refreshOverlay();
}

void OfflineAds::open(const std::shared_ptr<Interstitial>& ad) {
    open_ = ad;
    pauseGame();
    refreshOverlay();
    ad->events.onOpened.invoke(ad.get(), {});
}

void OfflineAds::closeInterstitial() {
    auto ad = open_.lock();
    if (!ad) return;
    // Cleared before the event, so an onClosed handler finds no interstitial showing and may show
    // the next one.
    open_.reset();
    resumeGame();
    refreshOverlay();
    ad->events.onClosed.invoke(ad.get(), {});
}

void OfflineAds::tapBanner() {
    if (auto banner = visibleBanner()) banner->events.onLeavingApplication.invoke(banner.get(), {});
}

void OfflineAds::tapInterstitial() {
    if (auto ad = open_.lock()) ad->events.onLeavingApplication.invoke(ad.get(), {});
}

bool OfflineAds::bannerShowing() const {
    return visibleBanner() != nullptr;
}

bool OfflineAds::interstitialShowing() const {
    return !open_.expired();
}

float OfflineAds::adaptiveBannerHeight(engine::Vec2 canvas) {
    return std::max(kMinBannerHeight, canvas.y * kAdaptiveHeightShare);
}

std::shared_ptr<OfflineAds::Banner> OfflineAds::visibleBanner() const {
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)  // the newest is on top
        if (auto banner = it->lock(); banner && banner->visible()) return banner;
    return nullptr;
}

void OfflineAds::pauseGame() {
    // Without this test a second call would save the paused scale, 0, as the one to return to.
    if (paused_) return;
    paused_ = true;
    scaleBeforePause_ = world_.time().timeScale;
    world_.setTimeScale(0);
    // A finger that was holding a control when the ad came up must not keep holding it.
    if (auto* ui = world_.service<engine::UiSystem>()) ui->releaseAll();
}

void OfflineAds::resumeGame() {
    if (!paused_) return;
    paused_ = false;
    // Puts the scale back only if it is still zero; one set while the ad was up stays. A game
    // already stopped before the ad saved 0, and so remains stopped.
    if (world_.time().timeScale == 0) world_.setTimeScale(scaleBeforePause_);
}

void OfflineAds::ensureOverlay() {
    if (!overlay_.root) overlay_ = buildAdsOverlay(world_, *this);
}

void OfflineAds::refreshOverlay() {
    if (!overlay_.root) return;
    OverlayLook look;
    if (auto banner = visibleBanner()) {
        look.banner = true;
        look.bannerSize = banner->size_;
        look.bannerPosition = banner->position_;
    }
    look.interstitial = interstitialShowing();
    layoutAdsOverlay(world_, overlay_, look);
}

// The options count only when the world has no SDK yet; one already there is returned as it is.
AdsSdk& worldAdsSdk(engine::World& world, const OfflineAdsOptions& options) {
    if (auto* sdk = world.service<AdsSdk>()) return *sdk;
    return world.setService<AdsSdk>(std::make_shared<OfflineAds>(world, options));
}

}  // namespace flagrunner::ads
