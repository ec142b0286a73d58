#pragma once
// The replay file: what makes a run repeatable, and how it ended.
//
// Layout (little-endian): the magic "FRREPLAY", a version, the name of the build that
// recorded it (since version 2; see build_id.h), the logic and physics rates, the
// frame time, the opening scene, the stored high score at the start (if any), every clock
// reading the game made (the generator is seeded from them), two control states per frame
// (after input, at frame end), the summary the run ended with, and an FNV-1a checksum of all
// that comes before it. A file that is short, long, damaged or from another version is refused
// with a one-line reason. Version 1 files (no build name) still read, with an empty one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/game_summary.h"

namespace flagrunner::replay {

inline constexpr std::uint32_t kReplayVersion = 2;
inline constexpr std::size_t kMaxBuildName = 64;

struct FrameControls {
    std::uint16_t afterInput = 0;
    std::uint16_t atFrameEnd = 0;
};

struct ReplayData {
    std::string build;  // the recording build's name; empty in version 1 files
    double logicRate = 60;
    double physicsRate = 66;
    double frameSeconds = 1.0 / 60;
    std::string scene = "Start";
    std::optional<std::int32_t> storedHighScore;
    std::vector<std::int64_t> clockReadings;
    std::vector<FrameControls> frames;
    GameSummary ending;
};

std::string encodeReplay(const ReplayData& data);
// The pieces of the file in their order, for a writer that streams the frames: the head (up
// to and with the clock readings), the frame count, each frame, the ending, the checksum.
std::string encodeReplayHead(const ReplayData& data);
std::string encodeFrameCount(std::uint64_t frames);
void appendFrame(std::string& out, const FrameControls& frame);
std::string encodeReplayEnding(const GameSummary& ending);
std::string encodeChecksum(std::uint32_t sum);
// nullopt with `error` set when the bytes are not a whole, intact replay of this version.
std::optional<ReplayData> decodeReplay(const std::string& bytes, std::string& error);

bool writeReplayFile(const std::string& path, const ReplayData& data, std::string& error);
std::optional<ReplayData> readReplayFile(const std::string& path, std::string& error);

}  // namespace flagrunner::replay
