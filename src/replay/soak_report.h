#pragma once
// SoakReport: follows a long unattended run round by round: how far each game got, the game
// time every round took, the live objects at each round's start, and the process's peak
// memory. healthy() fails a run in which a round went on far longer than a round can.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace flagrunner::replay {

class SoakReport {
  public:
    static constexpr double kLongestRound =
        900;  // seconds of game time; most rounds take 40 to 120

    void observe(const engine::World& world);
    std::string text() const;
    bool healthy(std::string& error) const;

    struct Round {
        int game = 0, number = 0;
        double seconds = 0;
        std::size_t objectsAtStart = 0;  // live objects once the round is in play
        std::size_t routinesAtStart = 0;
    };
    const std::vector<Round>& rounds() const { return rounds_; }
    int bestRound() const { return bestRound_; }

  private:
    const void* game_ = nullptr;  // the game controller being followed
    int games_ = 0;
    int round_ = 0;
    double roundStart_ = 0;
    double longest_ = 0;
    int bestRound_ = 0;
    std::vector<Round> rounds_;
    std::size_t objectsAtStart_ = 0;
    std::size_t routinesAtStart_ = 0;
    bool counted_ = false;  // the objects of the round in progress have been counted
};

// The process's peak resident memory in kilobytes (0 where it cannot be read).
long peakMemoryKb();

}  // namespace flagrunner::replay
