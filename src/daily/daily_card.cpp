/*
 * Draws a daily run's result as a square picture and saves it. writeDailyCardOf() collects the
 * font, the output path, the result and the picture of the run's end from the world and the run;
 * writeDailyCard() paints them from top to bottom at fixed pixel positions. What is painted later
 * covers what is under it, so the order of the fills matters. A failed save comes back as an error
 * text, which is logged and turned into an empty path.
 */
#include "daily/daily_card.h"

#include <algorithm>
#include <filesystem>

#include "engine/app/data_folder.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/picture_card.h"

namespace flagrunner {

namespace {
using engine::Color;
using engine::RectInt;

constexpr Color kBackground{0.03f, 0.03f, 0.08f, 1};
constexpr Color kFrame{0.16f, 0.36f, 0.85f, 1};
constexpr Color kYellow{1, 0.85f, 0.1f, 1};
constexpr Color kCyan{0.35f, 0.85f, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.6f, 0.62f, 0.7f, 1};
constexpr Color kClean{0.2f, 0.8f, 0.3f, 1};
constexpr Color kLostCar{1, 0.8f, 0.1f, 1};
constexpr Color kEnded{0.9f, 0.2f, 0.2f, 1};

constexpr int kMiddle = kDailyCardSide / 2;
// Centred across the card (60 + 960 / 2 = 540) and ending at y 740, above the score at 790.
constexpr RectInt kMoment{60, 200, 960, 540};  // 16:9, as the game's screen
constexpr int kFrameWidth = 6;
constexpr int kSquare = 30, kSquareGap = 8;
constexpr const char* kCardFile = "/daily-card.png";
constexpr const char* kFont = "Fonts/arcade";
}  // namespace

bool writeDailyCard(const DailyResult& result, const engine::Font& font, const std::string& moment,
                    const std::string& path, std::string& error) {
    engine::PictureCard card(kDailyCardSide, kDailyCardSide, kBackground);
    card.drawTextCentred(font, "FLAG RUNNER", kMiddle, 40, 7, kYellow);
    const std::string day =
        "DAILY RUN " + result.day.text() + (result.practice ? "  PRACTICE" : "");
    card.drawTextCentred(font, day, kMiddle, 130, 4, kCyan);

    // The frame is a larger solid rectangle, and filling the inside again with the background
    // leaves a border 6 pixels wide. It must be painted before the picture.
    card.fill({kMoment.x - kFrameWidth, kMoment.y - kFrameWidth, kMoment.w + 2 * kFrameWidth,
               kMoment.h + 2 * kFrameWidth},
              kFrame);
    card.fill(kMoment, kBackground);
    std::error_code ec;
    // The form taking an error code does not throw: a path that cannot be examined counts as no
    // picture.
    if (!moment.empty() && std::filesystem::is_regular_file(moment, ec)) {
        std::string why;
        card.drawPicture(moment, kMoment, why);  // an empty frame if the picture is unreadable
    }

    card.drawTextCentred(font, "SCORE " + std::to_string(result.score), kMiddle, 790, 7, kWhite);
    std::string second = "ROUND " + std::to_string(result.round);
    // The rank is optional, and the line ends after the round when there is none.
    if (result.rank) second += "   RANK #" + std::to_string(*result.rank);
    card.drawTextCentred(font, second, kMiddle, 875, 4, kYellow);

    // Only the first kMaxShareSquares rounds get a square; later ones are left out.
    const int shown = static_cast<int>(std::min(result.rounds.size(), kMaxShareSquares));
    // The gap after the last square is taken off so that the row is truly centred: five squares
    // are 5 * 38 - 8 = 182 wide and start at 540 - 91 = 449.
    int x = kMiddle - (shown * (kSquare + kSquareGap) - kSquareGap) / 2;
    for (int i = 0; i < shown; ++i, x += kSquare + kSquareGap) {
        const DailyRound& r = result.rounds[static_cast<std::size_t>(i)];
        // An uncleared round takes the ended colour whatever lives it cost; lost lives are looked
        // at only for cleared ones.
        card.fill({x, 945, kSquare, kSquare}, !r.cleared        ? kEnded
                                              : r.livesLost > 0 ? kLostCar
                                                                : kClean);
    }
    card.drawTextCentred(font, gameAddress(), kMiddle, 1020, 3, kGrey);
    return card.save(path, error);
}

std::string writeDailyCardOf(engine::World& world, const DailyRun& run) {
    const auto* data = world.service<engine::DataFolder>();
    auto* assets = world.service<engine::Assets>();
    const engine::Font* font = assets ? assets->font(kFont) : nullptr;
    // The result is built only past this check, so dailyResultOf() is called here only for a run
    // that has an ending.
    if (!data || !font || !run.ending()) return {};
    // The name is fixed, so each card goes to the same path as the one before it.
    const std::string path = data->path + kCardFile;
    std::string error;
    if (!writeDailyCard(dailyResultOf(run), *font, run.momentPath(), path, error)) {
        world.log().error("daily run: ", error);
        return {};
    }
    world.log().info("daily run: card written to ", path);
    // Called only after a successful save, so whoever listens finds the file already there; the
    // callback may be unset.
    if (data->changed) data->changed();
    return path;
}

}  // namespace flagrunner
