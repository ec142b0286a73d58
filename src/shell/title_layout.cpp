#include "shell/title_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "platform/ads/offline_ads.h"
#include "presentation/game_layout.h"

namespace flagrunner {

namespace {
using engine::Vec2;

constexpr float kGap = 16;
constexpr float kLogoShare = 0.9f;         // of the width, at most
constexpr float kLogoHeightShare = 0.22f;  // of the height, at most
constexpr float kMaxLogoScale = 1;
constexpr Vec2 kStartSize{380, 88};  // at most; narrower on a narrow screen
constexpr float kStartShare = 0.8f;  // of the width, at most
constexpr float kMinStartHeight = 64;
constexpr float kMinSideBySideWidth = 240;  // START and DAILY RUN in a row, each at least
constexpr float kRoomyHeight = 540;
constexpr float kLargeText = 30, kLargeStartText = 40;
constexpr float kRockSide = 128;
constexpr float kBarHeight = 32;
constexpr float kTableShare = 0.96f;           // of the width, at most
constexpr float kMaxTableScale = 2.0f / 3.0f;  // made for the 1080-unit canvas
constexpr const char* kTopScoresName = "TopScores";

engine::RectTransform* rectOf(engine::GameObject* o) {
    return o ? o->getComponent<engine::RectTransform>() : nullptr;
}

// Anchors a widget by its centre at a point of the canvas, scaled.
void centreAt(engine::RectTransform& r, Vec2 at, float scale = 1) {
    r.setAnchors({0, 0});
    r.setPivot({0.5f, 0.5f});
    r.anchoredPosition = at;
    r.localScale = {scale, scale};
}

Vec2 pictureSize(engine::GameObject* o) {
    const auto* image = o ? o->getComponent<engine::Image>() : nullptr;
    if (!image || !image->sprite) return {0, 0};
    return {static_cast<float>(image->sprite->rect.w), static_cast<float>(image->sprite->rect.h)};
}
}  // namespace

void TitleLayout::start() {
    apply();
}

void TitleLayout::update() {
    const auto* screen = world().service<engine::Screen>();
    const Vec2 canvas = screen ? screen->canvasSize : engine::Canvas::kReferenceSize;
    const engine::Insets safe = screen ? screen->canvasSafeArea() : engine::Insets{};
    const float ppu = screen ? screen->pixelLetterbox().scale : 1;
    if (canvas.x != canvas_.x || canvas.y != canvas_.y || !(safe == safe_) || ppu != pixelsPerUnit_)
        apply();
}

void TitleLayout::apply() {
    const auto* screen = world().service<engine::Screen>();
    canvas_ = screen ? screen->canvasSize : engine::Canvas::kReferenceSize;
    safe_ = screen ? screen->canvasSafeArea() : engine::Insets{};
    pixelsPerUnit_ = screen ? screen->pixelLetterbox().scale : 1;
    const float ppu = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1;
    const float left = safe_.left, right = canvas_.x - safe_.right;
    const float bottom = safe_.bottom, top = canvas_.y - safe_.top;
    const float width = std::max(0.0f, right - left), middle = (left + right) / 2;
    const bool roomy = std::min(canvas_.x, canvas_.y) >= kRoomyHeight;

    if (auto* r = rectOf(background)) {
        // Covers the whole screen, insets too; the sides go on a screen narrower than the art.
        const Vec2 art = pictureSize(background);
        const float scale =
            art.x > 0 && art.y > 0 ? std::max(canvas_.x / art.x, canvas_.y / art.y) : 1;
        r->setSize(art);
        centreAt(*r, {canvas_.x / 2, canvas_.y / 2}, scale);
    }
    float y = top - kGap;
    if (auto* r = rectOf(logo)) {
        const Vec2 art = pictureSize(logo);
        const float scale =
            fitScale(art, {width * kLogoShare, canvas_.y * kLogoHeightShare}, kMaxLogoScale);
        r->setSize(art);
        centreAt(*r, {middle, y - art.y * scale / 2}, scale);
        y -= art.y * scale + kGap;
    }
    if (highScore) {
        highScore->fontSize = roomy ? kLargeText : wholePixelLine(kMinNumberHeight, ppu);
        if (auto* r = rectOf(&highScore->gameObject())) {
            r->setSize(width, highScore->fontSize);
            centreAt(*r, {middle, y - highScore->fontSize / 2});
        }
        y -= highScore->fontSize + kGap;
    }

    // START above the banner's strip, which runs along the bottom of the screen.
    const float banner = ads::OfflineAds::adaptiveBannerHeight(canvas_);
    const float startWidth = std::min(kStartSize.x, width * kStartShare);
    const float startHeight = std::max(kMinStartHeight, std::min(kStartSize.y, canvas_.y * 0.12f));
    const float startY = bottom + banner + kGap + startHeight / 2;
    // DAILY RUN beside START where both fit at a thumb's width, else above it.
    const bool sideBySide = !dailyButton || width * kStartShare >= 2 * kMinSideBySideWidth + kGap;
    const float buttonWidth = dailyButton && sideBySide
                                  ? std::min(startWidth, (width * kStartShare - kGap) / 2)
                                  : startWidth;
    const float shift = dailyButton && sideBySide ? (buttonWidth + kGap) / 2 : 0;
    const float dailyY = sideBySide ? startY : startY + startHeight + kGap;
    if (auto* r = rectOf(dailyButton)) {
        r->setSize(buttonWidth, startHeight);
        centreAt(*r, {middle + shift, dailyY});
    }
    if (dailyLabel) dailyLabel->fontSize = roomy ? kLargeStartText : wholePixelLine(24, ppu);
    if (auto* r = rectOf(startButton)) {
        r->setSize(buttonWidth, startHeight);
        centreAt(*r, {middle - shift, startY});
    }
    if (startLabel) startLabel->fontSize = roomy ? kLargeStartText : wholePixelLine(24, ppu);
    // The loading bar just above START; the rock (or the top ten) between it and the high score.
    const float startTop = dailyY + startHeight / 2;
    if (auto* r = rectOf(statusBar)) {
        const float scale = fitScale(r->size(), {width * kLogoShare, kBarHeight}, 1);
        centreAt(*r, {middle, startTop + kGap + r->size().y * scale / 2}, scale);
    }
    const float below = startTop + 2 * kGap + kBarHeight;
    const float room = std::max(0.0f, y - below);
    const Vec2 between{middle, below + room / 2};
    engine::GameObject* table = world().find(kTopScoresName);
    if (auto* r = rectOf(table)) {
        const float scale = fitScale(r->size(), {width * kTableShare, room}, kMaxTableScale);
        centreAt(*r, between, scale);
    }
    if (auto* r = rectOf(rock)) {
        // The top ten, when there is one, takes the rock's place.
        const float side = table ? 0 : std::min(room, kRockSide);
        r->setSize(side, side);
        centreAt(*r, between);
    }
    if (auto* r = rectOf(world().find(InitialsEntry::kObjectName))) {
        const float scale = fitScale(r->size(), {width, top - bottom}, kMaxTableScale);
        centreAt(*r, {middle, (top + bottom) / 2}, scale);
    }
}

}  // namespace flagrunner
