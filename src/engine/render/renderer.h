#pragma once
// Renderer: turns a frame's quads into pixels with an SDL_Renderer. Each camera draws the world
// into its viewport (clipped to it, over its background colour), then the interface's canvas
// quads go on top; the canvas is letterboxed into the output. Pictures are sampled nearest-
// neighbour so pixel art stays crisp, and quads without rotation are snapped to whole pixels so
// that neighbouring tiles meet without seams.
//
// GPU textures are made from the textures' pixels on first use and freed with the renderer:
// destroy the renderer before the textures it drew (the Assets service).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/letterbox.h"
#include "engine/render/prescaled_cache.h"
#include "engine/render/rect_cover.h"
#include "engine/render/surface_opacity.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class World;

class Renderer {
  public:
    // Draws through `sdl`, which it does not own. A software renderer made over a surface
    // (SDL_CreateSoftwareRenderer) names it as `softwareTarget`: opaque copies are then written
    // into it directly, as they are into a software renderer's window.
    explicit Renderer(SDL_Renderer* sdl, SDL_Surface* softwareTarget = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the world's frame (without presenting it), then writes any screen captures the
    // Screen service was asked for.
    void drawFrame(World& world);
    // Shows what was drawn.
    void present();
    // A digest of what drawFrame would draw now (output size, cameras, every quad): equal
    // digests draw equal pictures, so a frame that matches the last one drawn can be skipped.
    std::uint64_t frameSignature(World& world);

    // Quads drawn by the last frame, for diagnostics and tests.
    int worldQuadsDrawn() const { return worldQuads_; }
    int canvasQuadsDrawn() const { return canvasQuads_; }
    std::size_t gpuTextureCount() const { return gpu_.size(); }
    // Software renderers draw scaled or tinted pictures from prescaled copies and leave out what
    // opaque quads will paint over (on by default); off draws every quad straight from its
    // picture. The pixels are the same either way, to within SDL's blend rounding (its tinted and
    // untinted paths differ by up to 2 in 255).
    void setPrescaling(bool on);
    std::size_t prescaledCopies() const { return prescaled_ ? prescaled_->entryCount() : 0; }

  private:
    // Clears what neither the cameras nor the interface's opaque quads will paint whole.
    void clear(const Letterbox& box, World& world, const DrawList& canvasQuads, int w, int h);
    void drawCamera(const Camera& camera, World& world, const Letterbox& box);
    // Whether a quad drawn at `dst` (output pixels) is drawn without blending, so that it hides
    // whatever lies under it.
    bool drawsOpaque(const DrawQuad& q, const SDL_Rect& dst);
    // With the camera's quads collected: when the opaque ones from the first picture on cover the
    // whole clip, the index of that picture (the background and the fills before it are hidden);
    // else kNothingHidden.
    std::size_t hiddenUnderOpaque(const Camera& camera, const Letterbox& box, const SDL_Rect& clip);
    static constexpr std::size_t kNothingHidden = ~std::size_t{0};
    // Draws one quad given its centre and size in output pixels, inside `clip`.
    void drawQuad(const DrawQuad& q, Vec2 centre, Vec2 size, const SDL_Rect& clip);
    // Writes an opaque copy straight into the software renderer's output (after what SDL has
    // queued); false when it cannot, and SDL must draw it.
    bool copyDirect(const PrescaledCache::Entry& copy, const SDL_Rect& dst, const SDL_Rect& clip);
    // The software renderer's output surface for direct copies, or nullptr.
    SDL_Surface* directTarget();
    struct GpuTexture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel fully opaque: drawn without blending
        Coverage coverage = Coverage::Partial;
    };
    const GpuTexture* gpuTexture(const Texture& texture);
    // A software renderer's texture of `surface`, in the layout SDL draws fastest.
    SDL_Texture* softwareTexture(SDL_Surface* surface, Coverage coverage);

    SDL_Renderer* sdl_;
    std::uint32_t outputFormat_ = 0;  // the window's pixel format (software renderers)
    SDL_Surface* softwareTarget_ = nullptr;
    bool directCopies_ = false;  // opaque copies written by memcpy (software renderers)
    bool sdlQueued_ = true;      // SDL may hold drawing not yet done: flush before a direct copy
    std::unordered_map<const Texture*, GpuTexture> gpu_;
    std::unique_ptr<PrescaledCache> prescaled_;  // software renderers only
    std::string drawnScene_;                     // the scene of the last frame drawn
    bool prescaling_ = true;
    DrawList scratch_;
    DrawList canvasScratch_;
    std::vector<Camera*> cameras_;  // this frame's, in drawing order
    RectCover cover_;
    std::vector<RectInt> opaqueRects_;
    int worldQuads_ = 0;
    int canvasQuads_ = 0;
};

}  // namespace engine
