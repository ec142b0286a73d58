/*
 * Turns a picture region into a ready-to-draw copy through SDL's software blits, and owns every
 * copy until it ages out. A lookup either finds an entry by its key or has one built, with the
 * opaque runs passed through a shared scratch buffer. Entries are stamped with the current frame
 * number, which the end-of-frame step advances and then compares to decide what to drop. Pointers
 * handed out stay good only until the next drop, so the caller draws first and ends the frame
 * afterwards.
 */
#include "engine/render/prescaled_cache.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/assets/texture.h"
#include "engine/render/surface_opacity.h"

namespace engine {

// Folds the fields in one at a time, multiplying after each, so their order counts: a 16x32 copy
// and a 32x16 one normally hash apart.
std::size_t PrescaledCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.texture);
    for (std::uint32_t v :
         {static_cast<std::uint32_t>(k.sx), static_cast<std::uint32_t>(k.sy),
          static_cast<std::uint32_t>(k.sw), static_cast<std::uint32_t>(k.sh),
          static_cast<std::uint32_t>(k.w), static_cast<std::uint32_t>(k.h), k.tint})
        h = (h ^ v) * 1099511628211ull;
    return h;
}

// Keeping surfaces needs a known output format to store them in, so an unknown one turns that
// option off.
PrescaledCache::PrescaledCache(SDL_Renderer* sdl, Uint32 outputFormat, bool keepOpaquePixels)
    : sdl_(sdl),
      outputFormat_(outputFormat),
      keepOpaquePixels_(keepOpaquePixels && outputFormat != SDL_PIXELFORMAT_UNKNOWN) {}

namespace {
void release(PrescaledCache::Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.surface) SDL_FreeSurface(entry.surface);
    entry.texture = nullptr;
    entry.surface = nullptr;
}
}  // namespace

// Runs while the renderer still exists, since destroying an SDL renderer frees its textures too.
// Spare nodes need no release: theirs were freed when they were dropped.
PrescaledCache::~PrescaledCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

const PrescaledCache::Entry* PrescaledCache::get(const Texture& texture, const SDL_Rect& src, int w,
                                                 int h, SDL_Color tint) {
    // A copy of exactly the largest size is still accepted. On nullptr the caller has to draw the
    // picture some other way.
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > largestEntry_ || !texture.surface)
        return nullptr;
    const Key key{&texture,
                  src.x,
                  src.y,
                  src.w,
                  src.h,
                  w,
                  h,
                  static_cast<std::uint32_t>(tint.r) << 24 |
                      static_cast<std::uint32_t>(tint.g) << 16 |
                      static_cast<std::uint32_t>(tint.b) << 8 | tint.a};
    // A repeat skips the hash and the map, but must still stamp the frame or a copy in steady use
    // would look idle.
    if (lastEntry_ && key == lastKey_) {
        lastEntry_->lastFrame = frame_;
        return lastEntry_;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        runsMade_.clear();
        if (!make(texture, src, w, h, tint, entry)) return nullptr;
        if (spareNodes_.empty()) {
            it = entries_.emplace(key, entry).first;
        } else {
            // Reuses a dropped entry's map node, giving it a new key while it is outside the map,
            // the only time a key may change.
            Entries::node_type node = std::move(spareNodes_.back());
            spareNodes_.pop_back();
            node.key() = key;
            std::vector<OpaqueRun> runs = std::move(node.mapped().runs);  // its buffer kept
            node.mapped() = entry;
            node.mapped().runs = std::move(runs);
            it = entries_.insert(std::move(node)).position;
        }
        // Also empties the runs a recycled node brought along when the new copy has none.
        it->second.runs.assign(runsMade_.begin(), runsMade_.end());
        pixels_ += it->second.pixels;
    }
    it->second.lastFrame = frame_;
    lastKey_ = key;
    // Growing the map does not move its elements, so this pointer holds until a drop, which clears
    // it.
    lastEntry_ = &it->second;
    return &it->second;
}

namespace {

// A texture of `format` whose pixels the caller writes once, through `view` (software textures
// are plain surfaces: locking one hands over its own pixels, with no buffer beside them).
SDL_Texture* writableTexture(SDL_Renderer* sdl, Uint32 format, int w, int h, SDL_Surface*& view) {
    // On success the texture is left locked and `view` aliases its pixels; finishWriting must end
    // both. On failure nothing is left to free.
    SDL_Texture* texture = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
        if (view) return texture;
        SDL_UnlockTexture(texture);
    }
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
}

// The view goes first because it borrows the pixels that unlocking gives up.
void finishWriting(SDL_Texture* texture, SDL_Surface* view) {
    SDL_FreeSurface(view);
    SDL_UnlockTexture(texture);
}

// `from`'s pixels in `out`'s format (a texture's view or a surface); false if not converted.
bool convertInto(const SDL_Surface* from, SDL_Surface* out) {
    return out && SDL_ConvertPixels(from->w, from->h, from->format->format, from->pixels,
                                    from->pitch, out->format->format, out->pixels, out->pitch) == 0;
}

}  // namespace

bool PrescaledCache::make(const Texture& texture, const SDL_Rect& src, int w, int h, SDL_Color tint,
                          Entry& out) {
    SDL_Surface* from = texture.surface;
    // Scaled straight into a texture's own pixels, with alpha to start with: whether the copy
    // needs blending is only known once it is made. A full-screen copy is the largest block the
    // game makes: no scratch copy is made beside it, and an opaque one is converted only once.
    SDL_Surface* scaled = nullptr;
    SDL_Texture* made = writableTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, w, h, scaled);
    if (!made) return false;
    // The source surface is shared with other users, so its modes are saved here and put back
    // below even if the blit fails.
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetSurfaceBlendMode(from, &blend);
    SDL_GetSurfaceColorMod(from, &r, &g, &b);
    SDL_GetSurfaceAlphaMod(from, &a);
    // A straight copy, tinted: the same nearest sampling and the same products the renderer's
    // own tinted blit would make, drawn later without any modulation.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(from, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(from, tint.a);
    SDL_Rect region = src;
    const bool ok = SDL_BlitScaled(from, &region, scaled, nullptr) == 0;
    SDL_SetSurfaceBlendMode(from, blend);
    SDL_SetSurfaceColorMod(from, r, g, b);
    SDL_SetSurfaceAlphaMod(from, a);
    runsMade_.clear();
    if (ok) {
        // Measured after scaling and tinting, so a tint alpha of 128 makes even an opaque
        // picture's copy blend.
        const Coverage coverage = coverageOf(scaled);
        out.opaque = coverage == Coverage::Opaque;
        out.masked = coverage == Coverage::AllOrNothing && keepOpaquePixels_;
        if (out.masked) opaqueRuns(*scaled, runsMade_);
    }
    // An opaque copy in the output's own format is drawn as a plain copy, row by row.
    const Uint32 format = (out.opaque || out.masked) && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN
                              ? outputFormat_
                              : Uint32{SDL_PIXELFORMAT_ARGB8888};
    // Three outcomes: a surface for the caller to copy itself, a second texture in the output's
    // format, or the scratch texture kept as it is.
    if (ok && (out.opaque || out.masked) && keepOpaquePixels_) {
        out.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        if (!convertInto(scaled, out.surface)) {
            SDL_FreeSurface(out.surface);
            out.surface = nullptr;
        }
    } else if (ok && format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* view = nullptr;
        out.texture = writableTexture(sdl_, format, w, h, view);
        const bool converted = out.texture && convertInto(scaled, view);
        if (out.texture) finishWriting(out.texture, view);
        if (out.texture && !converted) {
            SDL_DestroyTexture(out.texture);
            out.texture = nullptr;
        }
    } else if (ok) {
        // Ownership moves to the entry, and the null `made` tells the lines below not to destroy
        // it.
        out.texture = std::exchange(made, nullptr);
    }
    // Whichever variable now holds the first texture, it is still locked and is unlocked here,
    // once its pixels have been read.
    finishWriting(made ? made : out.texture, scaled);
    if (made) SDL_DestroyTexture(made);
    if (!out.surface && !out.texture) return false;
    out.pixels = static_cast<std::size_t>(w) * h;
    if (out.texture)
        SDL_SetTextureBlendMode(out.texture, out.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return true;
}

void PrescaledCache::endFrame(long outputPixels) {
    ++frame_;
    largestEntry_ = std::max(outputPixels, 1L);
    // A 2560x1440 output has 3,686,400 pixels, giving a budget of 5,529,600; 1920x1080 would give
    // 3,110,400, so the minimum of 3,145,728 applies.
    budget_ =
        std::max(kLeastBudgetPixels,
                 static_cast<std::size_t>(kOutputHalvesInBudget * std::max(outputPixels, 0L) / 2));
    // Checked only every 120 frames: a copy last used in frame 119 goes at 240, but one from frame
    // 120 is then exactly 120 idle and stays until 360.
    if (frame_ % kIdleFramesBeforeDrop == 0) drop(kIdleFramesBeforeDrop);
    // The counter has already advanced, so copies used in the frame just drawn are 1 idle and
    // survive, even if they alone exceed the budget.
    if (pixels_ > budget_) drop(1);
}

void PrescaledCache::dropAll() {
    // Idle time is at least 0, so -1 lets nothing stay.
    drop(-1);
}

void PrescaledCache::drop(long idleOver) {
    lastEntry_ = nullptr;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const long idle = frame_ - it->second.lastFrame;
        if (idle > idleOver) {
            pixels_ -= it->second.pixels;
            release(it->second);
            if (spareNodes_.size() < kMostSpareNodes) {
                // Extracting invalidates `it`, so the next position is taken first.
                const auto next = std::next(it);
                spareNodes_.push_back(entries_.extract(it));
                it = next;
            } else {
                it = entries_.erase(it);
            }
        } else {
            ++it;
        }
    }
}

}  // namespace engine
