#pragma once
// The daily run's card: a 1080 x 1080 picture of the result to share, the run's final moment
// above and the same facts as the shared text below (the day, score, round, rank, a square per
// round).

#include <string>

#include "daily/daily_share.h"

namespace engine {
struct Font;
class World;
}  // namespace engine

namespace flagrunner {

inline constexpr int kDailyCardSide = 1080;

// Writes the card to `path`. `moment` is a screen capture of the run's end; a missing or
// unreadable one leaves its frame empty (and is no failure). False with `error` if the card
// could not be written.
bool writeDailyCard(const DailyResult& result, const engine::Font& font, const std::string& moment,
                    const std::string& path, std::string& error);

// Writes the card of the run that ended last into the data folder; its path, or empty (the
// reason logged) when there is no data folder, font or ended run.
std::string writeDailyCardOf(engine::World& world, const DailyRun& run);

}  // namespace flagrunner
