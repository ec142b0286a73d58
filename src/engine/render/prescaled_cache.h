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
#include <vector>

#include "engine/render/surface_copy.h"

namespace engine {

struct Texture;

class PrescaledCache {
  public:
    // A copy may be as large as the output (a full-screen picture scaled every frame costs more
    // than any other quad), and the cache holds one and a half outputs' worth, at least 3
    // megapixels: a frame's copies cover about the output once, and more is only memory.
    static constexpr std::size_t kLeastBudgetPixels = 3u << 20;  // ~12 MB of copies
    static constexpr long kOutputHalvesInBudget = 3;
    static constexpr long kIdleFramesBeforeDrop = 120;
    static constexpr std::size_t kMostSpareNodes = 256;

    struct Entry {
        SDL_Texture* texture = nullptr;  // null when `surface` is kept instead
        SDL_Surface* surface = nullptr;  // an opaque copy's pixels, in the output's format
        bool opaque = false;             // no pixel needs blending
        // With `surface`, a copy whose pixels are each fully opaque or fully transparent: only
        // these runs of it are drawn.
        bool masked = false;
        std::vector<OpaqueRun> runs;
        long lastFrame = 0;
        std::size_t pixels = 0;
    };

    // Opaque copies are kept in `outputFormat` (the window's), so drawing them is a plain copy
    // with no conversion; copies that blend keep an alpha channel (ARGB8888). With
    // `keepOpaquePixels` (the caller copies them into the output itself), opaque copies, and
    // copies with only fully opaque and fully transparent pixels, are kept as a surface in the
    // output's format and have no texture.
    PrescaledCache(SDL_Renderer* sdl, Uint32 outputFormat, bool keepOpaquePixels = false);
    ~PrescaledCache();
    PrescaledCache(const PrescaledCache&) = delete;
    PrescaledCache& operator=(const PrescaledCache&) = delete;

    // The region `src` of `texture` scaled to w x h and multiplied by `tint` (RGBA bytes), or
    // nullptr when the size is out of the cache's range or the copy cannot be made.
    const Entry* get(const Texture& texture, const SDL_Rect& src, int w, int h, SDL_Color tint);
    // Call once per frame, after drawing: ages and drops entries. `outputPixels` is the size of
    // the frame just drawn, which sets the largest copy and the budget.
    void endFrame(long outputPixels);
    // Drops every copy: a new scene draws other pictures, and the last scene's copies would
    // otherwise sit beside the new scene's first ones until they aged out.
    void dropAll();

    std::size_t entryCount() const { return entries_.size(); }
    std::size_t pixels() const { return pixels_; }
    long largestEntryPixels() const { return largestEntry_; }
    std::size_t budgetPixels() const { return budget_; }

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
    // Drops the copies unused for more than `idleOver` frames.
    void drop(long idleOver);

    SDL_Renderer* sdl_;
    Uint32 outputFormat_;
    bool keepOpaquePixels_;
    long largestEntry_ = 1 << 20;  // until the first frame says how large the output is
    std::size_t budget_ = kLeastBudgetPixels;
    using Entries = std::unordered_map<Key, Entry, KeyHash>;
    Entries entries_;
    // Nodes of dropped entries, for new ones: a fade makes a copy a frame, and the map would
    // allocate a node for each.
    std::vector<Entries::node_type> spareNodes_;
    std::vector<OpaqueRun> runsMade_;  // the runs of the copy just made, in a kept buffer
    // The last copy asked for: a maze asks for the same tile many times running.
    Key lastKey_{};
    Entry* lastEntry_ = nullptr;
    std::size_t pixels_ = 0;
    long frame_ = 0;
};

}  // namespace engine
