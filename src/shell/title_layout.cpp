#include "shell/title_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "platform/ads/offline_ads.h"
#include "presentation/game_layout.h"
#include "shell/ad_shelter.h"

namespace flagrunner {

namespace {
using engine::Vec2;

constexpr float kGap = 16;
constexpr float kAdClearance = 28;  // between the banner and any button: no tap meant for one
                                    // lands on the other
constexpr float kLogoShare = 0.9f;  // of the width, at most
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
constexpr float kFontLine = 10;  // the font's line, in its pixels

engine::Ref<engine::GameObject> refOf(engine::GameObject* o) {
    return o ? o->ref() : engine::Ref<engine::GameObject>{};
}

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
    table_ = refOf(world().find(kTopScoresName));
    apply();
}

void TitleLayout::update() {
    // A panel with buttons over the title (the initials entry, say) is the only thing to press.
    const bool panel = AdShelter::panelUp(world());
    if (!table_) table_ = refOf(world().find(kTopScoresName));  // found while shown
    for (engine::GameObject* b : {startButton, dailyButton, table_.get()})
        if (b && b->activeSelf() == panel) b->setActive(!panel);
    const bool covered = entryCovers_ && InitialsEntry::isOpen(world());
    for (engine::GameObject* o : {logo, highScore ? &highScore->gameObject() : nullptr})
        if (o && o->activeSelf() == covered) o->setActive(!covered);
    // The loading bar takes the notice's place once a game is on its way.
    if (notice) {
        const bool loading = statusBar && statusBar->activeSelf();
        if (notice->gameObject().activeSelf() == loading) notice->gameObject().setActive(!loading);
    }

    const auto* screen = world().service<engine::Screen>();
    const Vec2 canvas = screen ? screen->canvasSize : engine::Canvas::kReferenceSize;
    const engine::Insets safe = screen ? screen->canvasSafeArea() : engine::Insets{};
    const float ppu = screen ? screen->pixelLetterbox().scale : 1;
    if (canvas.x != canvas_.x || canvas.y != canvas_.y || !(safe == safe_) || ppu != pixelsPerUnit_)
        apply();
}

namespace {
constexpr float kTableRowFont = 40, kTableRowStep = 46;  // as the table is built
constexpr float kTableLetterShare = 0.7f;                // the font's capitals, of a line
constexpr float kMinTableLetters = 10.5f;                // units: more than 10 CSS px anywhere
constexpr Vec2 kTwoColumnTable{920, 60 + kTableRowStep * 5 + 14};
constexpr Vec2 kOneColumnTable{460, 60 + kTableRowStep * 10 + 14};
constexpr float kMinLogoShare = 0.08f;  // of the height: the logo gives way to the table first
constexpr float kMinButtonLabel = 10 / 0.7f;
constexpr float kLabelMargin = 16;  // inside a button, each side

// The ten rows of the table in two columns of five, or in one column of ten.
void arrangeTable(engine::World& w, engine::RectTransform& table, bool oneColumn) {
    table.setSize(oneColumn ? kOneColumnTable : kTwoColumnTable);
    for (int i = 0; i < 10; ++i) {
        auto* row = rectOf(w.find("TopScoresRow" + std::to_string(i + 1)));
        if (!row) continue;
        const int perColumn = oneColumn ? 10 : 5;
        const float x = oneColumn ? -200 : (i < 5 ? -385.0f : 85.0f);
        row->anchoredPosition = {x, -30 - kTableRowStep * static_cast<float>(1 + i % perColumn)};
    }
}
}  // namespace

void TitleLayout::apply() {
    const auto* screen = world().service<engine::Screen>();
    canvas_ = screen ? screen->canvasSize : engine::Canvas::kReferenceSize;
    safe_ = screen ? screen->canvasSafeArea() : engine::Insets{};
    pixelsPerUnit_ = screen ? screen->pixelLetterbox().scale : 1;
    const float ppu = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1;
    const float left = safe_.left, right = canvas_.x - safe_.right;
    const float bottom = safe_.bottom, top = canvas_.y - safe_.top;
    const float fullWidth = std::max(0.0f, right - left);
    const bool roomy = std::min(canvas_.x, canvas_.y) >= kRoomyHeight;
    if (!table_) table_ = refOf(world().find(kTopScoresName));
    auto* table = rectOf(table_.get());
    // A phone on its side: the top ten beside the rest, in one column, where it can be read.
    const bool beside = table && !roomy && canvas_.x > canvas_.y;
    const float width = beside ? fullWidth / 2 : fullWidth;
    const float middle = left + width / 2;
    const float minTableScale = kMinTableLetters / (kTableRowFont * kTableLetterShare);

    if (auto* r = rectOf(background)) {
        // Covers the whole screen, insets too; the sides go on a screen narrower than the art.
        const Vec2 art = pictureSize(background);
        const float scale =
            art.x > 0 && art.y > 0 ? std::max(canvas_.x / art.x, canvas_.y / art.y) : 1;
        r->setSize(art);
        centreAt(*r, {canvas_.x / 2, canvas_.y / 2}, scale);
    }

    // START above the banner's strip, which runs along the bottom of the screen, a thumb's
    // height and clear of the banner.
    const float banner = ads::OfflineAds::adaptiveBannerHeight(canvas_);
    const float startWidth = std::min(kStartSize.x, width * kStartShare);
    const float startHeight = std::max(kMinStartHeight, std::min(kStartSize.y, canvas_.y * 0.12f));
    const float startY = bottom + banner + kAdClearance + startHeight / 2;
    // DAILY RUN beside START where both fit at a thumb's width (a small screen takes smaller
    // labels for it), else above it.
    const float pairWidth = (width * kStartShare - kGap) / 2;
    const bool sideBySide = !dailyButton || pairWidth >= kMinSideBySideWidth || !roomy;
    const float buttonWidth =
        dailyButton && sideBySide ? std::min(startWidth, pairWidth) : startWidth;
    const float shift = dailyButton && sideBySide ? (buttonWidth + kGap) / 2 : 0;
    const float dailyY = sideBySide ? startY : startY + startHeight + kGap;
    float label = roomy ? kLargeStartText : wholePixelLine(24, ppu);
    if (dailyLabel && dailyLabel->font && dailyButton && sideBySide && !roomy) {
        // The longest label fits its button.
        const float saved = dailyLabel->fontSize;
        dailyLabel->fontSize = kFontLine;
        const float perLine = dailyLabel->preferredSize().x / kFontLine;
        dailyLabel->fontSize = saved;
        if (perLine > 0) {
            const float fits = (buttonWidth - 2 * kLabelMargin) / perLine;
            label = std::max(wholePixelLine(kMinButtonLabel, ppu),
                             std::min(label, std::floor(fits * ppu / kFontLine) * kFontLine / ppu));
        }
    }
    if (auto* r = rectOf(dailyButton)) {
        r->setSize(buttonWidth, startHeight);
        centreAt(*r, {middle + shift, dailyY});
    }
    if (dailyLabel) dailyLabel->fontSize = label;
    if (auto* r = rectOf(startButton)) {
        r->setSize(buttonWidth, startHeight);
        centreAt(*r, {middle - shift, startY});
    }
    if (startLabel) startLabel->fontSize = label;
    // The loading bar just above START; the rock (or the top ten) between it and the high score.
    const float startTop = dailyY + startHeight / 2;
    if (auto* r = rectOf(statusBar)) {
        const float scale = fitScale(r->size(), {width * kLogoShare, kBarHeight}, 1);
        centreAt(*r, {middle, startTop + kGap + r->size().y * scale / 2}, scale);
    }
    const float below = startTop + 2 * kGap + kBarHeight;
    if (notice) {
        notice->fontSize = wholePixelLine(kMinLabelHeight, ppu);
        if (auto* r = rectOf(&notice->gameObject())) {
            r->setSize(width - 2 * kGap, kBarHeight);
            centreAt(*r, {middle, startTop + kGap + kBarHeight / 2});
        }
    }

    const float scoreLine = roomy ? kLargeText : wholePixelLine(kMinNumberHeight, ppu);
    const Vec2 art = pictureSize(logo);
    const float scoreHeight = highScore ? scoreLine + kGap : 0;
    // Upright, the logo gives up height until the table can be read between it and START.
    float logoShare = kLogoHeightShare;
    bool oneColumn = false;
    if (table && !beside) {
        auto roomFor = [&](float share) {
            const float logoH =
                art.y * fitScale(art, {width * kLogoShare, canvas_.y * share}, kMaxLogoScale);
            return top - kGap - (logoH > 0 ? logoH + kGap : 0) - scoreHeight - below;
        };
        auto readable = [&](Vec2 size, float room) {
            return fitScale(size, {width * kTableShare, room}, kMaxTableScale) >= minTableScale;
        };
        for (float share = kLogoHeightShare; share >= kMinLogoShare - 1e-4f; share -= 0.02f) {
            logoShare = share;
            if (readable(kTwoColumnTable, roomFor(share))) break;
            if (readable(kOneColumnTable, roomFor(share))) {
                oneColumn = true;
                break;
            }
        }
        if (!readable(kTwoColumnTable, roomFor(logoShare)) &&
            fitScale(kOneColumnTable, {width * kTableShare, roomFor(logoShare)}, 1) >
                fitScale(kTwoColumnTable, {width * kTableShare, roomFor(logoShare)}, 1))
            oneColumn = true;
    }

    float y = top - kGap;
    if (auto* r = rectOf(logo)) {
        const float scale =
            fitScale(art, {width * kLogoShare, canvas_.y * logoShare}, kMaxLogoScale);
        r->setSize(art);
        centreAt(*r, {middle, y - art.y * scale / 2}, scale);
        y -= art.y * scale + kGap;
    }
    if (highScore) {
        highScore->fontSize = scoreLine;
        if (auto* r = rectOf(&highScore->gameObject())) {
            r->setSize(width, highScore->fontSize);
            centreAt(*r, {middle, y - highScore->fontSize / 2});
        }
        y -= highScore->fontSize + kGap;
    }
    const float room = std::max(0.0f, y - below);
    const Vec2 between{middle, below + room / 2};
    if (table) {
        if (beside) {
            arrangeTable(world(), *table, true);
            const float sideWidth = fullWidth - width;
            const float low = bottom + banner + kAdClearance, high = top - kGap;
            const float scale =
                fitScale(table->size(), {sideWidth * kTableShare, high - low}, kMaxTableScale);
            centreAt(*table, {left + width + sideWidth / 2, (low + high) / 2}, scale);
        } else {
            arrangeTable(world(), *table, oneColumn);
            const float scale =
                fitScale(table->size(), {width * kTableShare, room}, kMaxTableScale);
            centreAt(*table, between, scale);
        }
    }
    if (auto* r = rectOf(rock)) {
        // The top ten, when there is one, takes the rock's place.
        const float side = table ? 0 : std::min(room, kRockSide);
        r->setSize(side, side);
        centreAt(*r, between);
    }
    if (auto* r = rectOf(world().find(InitialsEntry::kObjectName))) placeEntry(*r, beside, y);
}

void TitleLayout::placeEntry(engine::RectTransform& entry, bool beside, float underScore) {
    // Under the high score where its buttons stay a thumb's size there; on a phone on its side,
    // in the top ten's place beside the logo; else over the screen's whole height, the logo and
    // the high score put away while it is open.
    const float left = safe_.left, right = canvas_.x - safe_.right;
    const float bottom = safe_.bottom, top = canvas_.y - safe_.top;
    const float fullWidth = std::max(0.0f, right - left);
    const auto* arrow = rectOf(world().find("InitialUp1"));
    const float button = arrow ? arrow->size().y : kMinTouchTarget;
    auto scaleIn = [&](float width, float height) {
        return fitScale(entry.size(), {width, height}, kMaxTableScale);
    };
    auto thumbSized = [&](float scale) { return scale * button >= kMinTouchTarget; };
    entryCovers_ = false;
    if (const float scale = scaleIn(fullWidth, underScore - bottom); thumbSized(scale)) {
        centreAt(entry, {left + fullWidth / 2, (bottom + underScore) / 2}, scale);
        return;
    }
    const float side = fullWidth / 2;          // the half the top ten takes beside the rest
    for (const float margin : {kGap, 0.0f}) {  // clear of the screen's edges if it can be
        const float scale = scaleIn(side, top - bottom - 2 * margin);
        if (beside && thumbSized(scale)) {
            centreAt(entry, {right - side / 2, (bottom + top) / 2}, scale);
            return;
        }
    }
    centreAt(entry, {left + fullWidth / 2, (bottom + top) / 2}, scaleIn(fullWidth, top - bottom));
    entryCovers_ = true;
}

}  // namespace flagrunner
