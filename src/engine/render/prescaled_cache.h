#pragma once
// PrescaledCache: for SDL's software renderer, copies of picture regions already scaled to the
// size they are drawn at and with their tint applied. Software blits that scale, tint and blend
// at once cost three to four times a plain blended copy, and most of a frame (the interface's
// panels and buttons, the maze's tiles) is drawn at the same size and tint frame after frame.
//
// Entries are made from the texture's pixels on first use, kept while they are drawn and
// dropped once they have gone unused for a while or the cache is over its budget.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

struct Texture;

class PrescaledCache {
  public:
    static constexpr long kLargestEntryPixels = 1 << 20;    // bigger quads are drawn as they are
    static constexpr std::size_t kBudgetPixels = 3u << 20;  // ~12 MB of copies in all
    static constexpr long kIdleFramesBeforeDrop = 120;

    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // no pixel needs blending
        long lastFrame = 0;
        std::size_t pixels = 0;
    };

    explicit PrescaledCache(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~PrescaledCache();
    PrescaledCache(const PrescaledCache&) = delete;
    PrescaledCache& operator=(const PrescaledCache&) = delete;

    // The region `src` of `texture` scaled to w x h and multiplied by `tint` (RGBA bytes), or
    // nullptr when the size is out of the cache's range or the copy cannot be made.
    const Entry* get(const Texture& texture, const SDL_Rect& src, int w, int h, SDL_Color tint);
    // Call once per frame, after drawing: ages and drops entries.
    void endFrame();

    std::size_t entryCount() const { return entries_.size(); }
    std::size_t pixels() const { return pixels_; }

  private:
    struct Key {
        const Texture* texture;
        int sx, sy, sw, sh, w, h;
        std::uint32_t tint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    bool make(const Texture& texture, const SDL_Rect& src, int w, int h, SDL_Color tint,
              Entry& out);
    void drop(bool onlyIdle);

    SDL_Renderer* sdl_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t pixels_ = 0;
    long frame_ = 0;
};

}  // namespace engine
