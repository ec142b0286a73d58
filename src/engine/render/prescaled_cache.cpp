#include "engine/render/prescaled_cache.h"

#include <algorithm>
#include <functional>

#include "engine/assets/texture.h"
#include "engine/render/surface_opacity.h"

namespace engine {

std::size_t PrescaledCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.texture);
    for (std::uint32_t v :
         {static_cast<std::uint32_t>(k.sx), static_cast<std::uint32_t>(k.sy),
          static_cast<std::uint32_t>(k.sw), static_cast<std::uint32_t>(k.sh),
          static_cast<std::uint32_t>(k.w), static_cast<std::uint32_t>(k.h), k.tint})
        h = (h ^ v) * 1099511628211ull;
    return h;
}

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

PrescaledCache::~PrescaledCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

const PrescaledCache::Entry* PrescaledCache::get(const Texture& texture, const SDL_Rect& src, int w,
                                                 int h, SDL_Color tint) {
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
            Entries::node_type node = std::move(spareNodes_.back());
            spareNodes_.pop_back();
            node.key() = key;
            std::vector<OpaqueRun> runs = std::move(node.mapped().runs);  // its buffer kept
            node.mapped() = entry;
            node.mapped().runs = std::move(runs);
            it = entries_.insert(std::move(node)).position;
        }
        it->second.runs.assign(runsMade_.begin(), runsMade_.end());
        pixels_ += it->second.pixels;
    }
    it->second.lastFrame = frame_;
    lastKey_ = key;
    lastEntry_ = &it->second;
    return &it->second;
}

bool PrescaledCache::make(const Texture& texture, const SDL_Rect& src, int w, int h, SDL_Color tint,
                          Entry& out) {
    SDL_Surface* from = texture.surface;
    // With alpha to start with: whether the copy needs blending is only known once it is made.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) return false;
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
    if (ok) {
        const Coverage coverage = coverageOf(scaled);
        out.opaque = coverage == Coverage::Opaque;
        out.masked = coverage == Coverage::AllOrNothing && keepOpaquePixels_;
        runsMade_.clear();
        if (out.masked) opaqueRuns(*scaled, runsMade_);
        // An opaque copy in the output's own format is drawn as a plain copy, row by row.
        const Uint32 format = (out.opaque || out.masked) && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN
                                  ? outputFormat_
                                  : Uint32{SDL_PIXELFORMAT_ARGB8888};
        SDL_Surface* pixels =
            format == scaled->format->format ? scaled : SDL_ConvertSurfaceFormat(scaled, format, 0);
        if (pixels && (out.opaque || out.masked) && keepOpaquePixels_) {
            out.surface = pixels == scaled ? SDL_ConvertSurfaceFormat(scaled, format, 0) : pixels;
        } else if (pixels) {
            out.texture = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STATIC, w, h);
            if (out.texture &&
                SDL_UpdateTexture(out.texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
                SDL_DestroyTexture(out.texture);
                out.texture = nullptr;
            }
            if (pixels != scaled) SDL_FreeSurface(pixels);
        }
        out.pixels = static_cast<std::size_t>(w) * h;
    }
    SDL_FreeSurface(scaled);
    if (out.surface) return true;
    if (!out.texture) return false;
    SDL_SetTextureBlendMode(out.texture, out.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return true;
}

void PrescaledCache::endFrame(long outputPixels) {
    ++frame_;
    largestEntry_ = std::max(outputPixels, 1L);
    budget_ =
        std::max(kLeastBudgetPixels,
                 static_cast<std::size_t>(kOutputHalvesInBudget * std::max(outputPixels, 0L) / 2));
    if (frame_ % kIdleFramesBeforeDrop == 0) drop(true);
    if (pixels_ > budget_) drop(false);
}

void PrescaledCache::drop(bool onlyIdle) {
    lastEntry_ = nullptr;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const long idle = frame_ - it->second.lastFrame;
        if (idle > (onlyIdle ? kIdleFramesBeforeDrop : 1)) {
            pixels_ -= it->second.pixels;
            release(it->second);
            if (spareNodes_.size() < kMostSpareNodes) {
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
