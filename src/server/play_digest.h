#pragma once
// PlayDigest: names a game by what it does, not by the bytes of its tape. Frame by frame it
// hashes the seeds the game drew (the low 32 bits of each clock reading: all the generator
// takes), the player's car, the hunters, the score, round, lives and fuel. Frames where none
// of that moves (the menu holding the game, say) count once, so a tape that differs only in
// bits or presses the game ignores names the same game.
//
// Besides the whole game's key it keeps a mark at checkpoints spaced by a fixed ratio: the
// digest of the play so far, with its length (from 64 moments on, each about 9 % past the
// last). Two games with the same mark played the same
// up to there, which is how a copy spliced onto another ending is told.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace flagrunner::server {

struct PlayMark {
    std::int64_t samples = 0;  // moments of play hashed up to this mark
    std::string mark;          // 16 hex digits, the length hashed in
};

class PlayDigest {
  public:
    PlayDigest();
    ~PlayDigest();
    PlayDigest(const PlayDigest&) = delete;
    PlayDigest& operator=(const PlayDigest&) = delete;

    // Hooks into the world's clock and frame end (after whatever is hooked there already).
    void attach(engine::World& world);
    // The checkpoint marks so far and, last, the mark of the whole game (its key).
    std::vector<PlayMark> finish();

  private:
    struct State;
    void seedDrawn(std::int64_t ticks);
    void frameEnded(engine::World& world);
    std::unique_ptr<State> s_;
};

}  // namespace flagrunner::server
