#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_set.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/render/surface_copy.h"
#include "engine/render/surface_opacity.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr Vec2 kDefaultCanvas{1920, 1080};
constexpr SDL_Color kBarColour{0, 0, 0, 255};  // the letterbox bars

// Clamps first, so tints outside 0 to 1 cannot wrap around; 0.5 becomes 127.5 and rounds to 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A whole-pixel rectangle from a centre and size, rounding the edges, not the size, so that
// quads sharing an edge share it in pixels too.
SDL_Rect snapped(Vec2 centre, Vec2 size) {
    // Two quads 10.4 wide centred at 5.2 and 15.6 become 0 to 10 and 10 to 21: the widths differ
    // by a pixel, but there is no gap or overlap.
    const int x0 = static_cast<int>(std::lround(centre.x - size.x / 2));
    const int y0 = static_cast<int>(std::lround(centre.y - size.y / 2));
    const int x1 = static_cast<int>(std::lround(centre.x + size.x / 2));
    const int y1 = static_cast<int>(std::lround(centre.y + size.y / 2));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect wholePixels(const RectF& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// How a camera's world lies on the output in the frame being drawn. The view's middle is put on
// a whole pixel and every quad is placed from it by its offset from the drawn centre: the maze's
// tiles (a whole number of pixels apart at a whole-pixel scale) then round alike and move as
// one block by whole pixels, and what the camera follows (a car a fixed offset away) holds
// still on the screen to the pixel.
struct ViewMapping {
    Vec2 middle;    // output point of the view's centre
    Vec2 centre;    // the world point drawn there
    float ppu = 0;  // output pixels per world unit

    static ViewMapping of(const Camera& camera, const Letterbox& box) {
        ViewMapping m;
        m.ppu = camera.unitsToCanvas() * box.scale;
        m.centre = camera.drawnCentre();
        const RectF& v = camera.viewport;
        const Vec2 mid = box.toOutput({v.x + v.w / 2, v.y + v.h / 2});
        m.middle = {std::floor(mid.x), std::floor(mid.y)};
        return m;
    }
    // The output point of a quad's centre.
    Vec2 place(const DrawQuad& q) const {
        return {middle.x + (q.centre.x - centre.x) * ppu, middle.y - (q.centre.y - centre.y) * ppu};
    }
};

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* softwareTarget)
    : sdl_(sdl), softwareTarget_(softwareTarget) {
    SDL_RendererInfo info;
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        SDL_Window* window = SDL_RenderGetWindow(sdl_);
        outputFormat_ = softwareTarget_ ? softwareTarget_->format->format
                        : window        ? SDL_GetWindowPixelFormat(window)
                                        : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        directCopies_ = (softwareTarget_ || window) && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN;
        prescaled_ = std::make_unique<PrescaledCache>(sdl_, outputFormat_, directCopies_);
    }
}

SDL_Surface* Renderer::directTarget() {
    if (!directCopies_) return nullptr;
    if (softwareTarget_) return softwareTarget_;
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool Renderer::copyDirect(const PrescaledCache::Entry& copy, const SDL_Rect& dst,
                          const SDL_Rect& clip) {
    SDL_Surface* out = directTarget();
    if (!copy.surface || !out || out->format->format != copy.surface->format->format) return false;
    if (sdlQueued_) SDL_RenderFlush(sdl_);  // what SDL was asked to draw first lies underneath
    sdlQueued_ = false;
    return copy.masked ? copyRuns(*copy.surface, copy.runs, *out, dst, clip)
                       : copyOpaque(*copy.surface, *out, dst, clip);
}

Renderer::~Renderer() {
    for (auto& [texture, gpu] : gpu_) {
        // Reads each Texture through its key, so those still in the map must be alive here. The
        // SDL renderer must be too, since destroying it frees its textures. The back pointer is
        // cleared only if it still names this renderer's texture.
        if (texture->gpu == gpu.texture) texture->gpu = nullptr;
        SDL_DestroyTexture(gpu.texture);
    }
}

void Renderer::setPrescaling(bool on) {
    // Switching off keeps the copies already made; drawFrame goes on ending the cache's frames, so
    // they age out.
    prescaling_ = on;
}

const Renderer::GpuTexture* Renderer::gpuTexture(const Texture& texture) {
    if (auto it = gpu_.find(&texture); it != gpu_.end()) return &it->second;
    if (!texture.surface) return nullptr;
    GpuTexture gpu;
    const Coverage coverage = coverageOf(texture.surface);
    gpu.opaque = coverage == Coverage::Opaque;
    gpu.coverage = coverage;
    gpu.texture = prescaled_ ? softwareTexture(texture.surface, coverage)
                             : SDL_CreateTextureFromSurface(sdl_, texture.surface);
    if (!gpu.texture) return nullptr;
    SDL_SetTextureScaleMode(gpu.texture, SDL_ScaleModeNearest);
    texture.gpu = gpu.texture;
    return &gpu_.emplace(&texture, gpu).first->second;
}

SDL_Texture* Renderer::softwareTexture(SDL_Surface* surface, Coverage coverage) {
    // SDL's software blits are quick only between the layouts they know: an opaque picture in
    // the window's own format is copied row by row, and ARGB8888 has a quick blend onto it.
    // Pictures come as SDL_image decodes them (RGBA bytes), which SDL converts pixel by pixel,
    // byte by byte, on every draw. The quick blend rounds partly transparent pixels differently,
    // so pictures with any keep their own format and look exactly as they did.
    const Uint32 want = coverage == Coverage::Opaque && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN
                            ? outputFormat_
                        : coverage != Coverage::Partial ? Uint32{SDL_PIXELFORMAT_ARGB8888}
                                                        : surface->format->format;
    if (want == surface->format->format) return SDL_CreateTextureFromSurface(sdl_, surface);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, want, 0);
    if (!converted) return SDL_CreateTextureFromSurface(sdl_, surface);
    SDL_Texture* texture =
        SDL_CreateTexture(sdl_, want, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    SDL_FreeSurface(converted);
    return texture ? texture : SDL_CreateTextureFromSurface(sdl_, surface);
}

void Renderer::drawQuad(const DrawQuad& q, Vec2 centre, Vec2 size, const SDL_Rect& clip) {
    const bool rotated = std::fmod(q.rotation, 360.0f) != 0;
    const SDL_Color tint{byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
    if (q.texture) {
        const GpuTexture* entry = gpuTexture(*q.texture);
        if (!entry) return;
        SDL_Texture* gpu = entry->texture;
        const SDL_Rect src{q.source.x, q.source.y, q.source.w, q.source.h};
        if (!rotated && prescaled_ && prescaling_) {
            const SDL_Rect dst = snapped(centre, size);
            const bool plain = dst.w == src.w && dst.h == src.h && tint.r == 255 && tint.g == 255 &&
                               tint.b == 255 && tint.a == 255;
            // A picture at its own size is worth a copy too when it is written directly.
            if (!plain || (directCopies_ && entry->coverage != Coverage::Partial)) {
                if (const PrescaledCache::Entry* copy =
                        prescaled_->get(*q.texture, src, dst.w, dst.h, tint)) {
                    if (copyDirect(*copy, dst, clip)) return;
                    if (copy->texture) {
                        SDL_RenderCopy(sdl_, copy->texture, nullptr, &dst);
                        sdlQueued_ = true;
                        return;
                    }
                }
            }
        }
        sdlQueued_ = true;
        SDL_SetTextureColorMod(gpu, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(gpu, tint.a);
        // Blending opaque pixels changes nothing but costs a great deal in software.
        SDL_SetTextureBlendMode(
            gpu, entry->opaque && q.tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (!rotated) {
            const SDL_Rect dst = snapped(centre, size);
            SDL_RenderCopy(sdl_, gpu, &src, &dst);
        } else {
            const SDL_FRect dst{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
            // Output y points down, so a counter-clockwise turn in the world is clockwise-negative.
            SDL_RenderCopyExF(sdl_, gpu, &src, &dst, -q.rotation, nullptr, SDL_FLIP_NONE);
        }
        return;
    }
    sdlQueued_ = true;
    // As for pictures: an opaque fill needs no blending, and a blended one costs ~25 times as
    // much in software (a maze's background fill covers the whole view).
    SDL_SetRenderDrawBlendMode(sdl_, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!rotated) {
        SDL_SetRenderDrawColor(sdl_, tint.r, tint.g, tint.b, tint.a);
        const SDL_Rect dst = snapped(centre, size);
        SDL_RenderFillRect(sdl_, &dst);
        return;
    }
    const float radians = -q.rotation * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec2 corners[4] = {{-size.x / 2, -size.y / 2},
                             {size.x / 2, -size.y / 2},
                             {size.x / 2, size.y / 2},
                             {-size.x / 2, size.y / 2}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {centre.x + corners[i].x * c - corners[i].y * s,
                         centre.y + corners[i].x * s + corners[i].y * c};
        v[i].color = tint;
        v[i].tex_coord = {0, 0};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, nullptr, v, 4, indices, 6);
}

bool Renderer::drawsOpaque(const DrawQuad& q, const SDL_Rect& dst) {
    // As drawQuad decides: these are drawn without blending, so nothing under them shows.
    if (std::fmod(q.rotation, 360.0f) != 0) return false;
    if (!q.texture) return byte(q.tint.a) == 255;
    const GpuTexture* entry = gpuTexture(*q.texture);
    const RectInt& s = q.source;
    // A source reaching outside the picture is clipped, and its quad shrinks with it.
    const bool inside = s.x >= 0 && s.y >= 0 && s.w > 0 && s.h > 0 &&
                        s.x + s.w <= q.texture->width && s.y + s.h <= q.texture->height;
    if (!entry || !inside) return false;
    const SDL_Color tint{byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
    const bool plain = dst.w == s.w && dst.h == s.h && tint.r == 255 && tint.g == 255 &&
                       tint.b == 255 && tint.a == 255;
    if (prescaled_ && prescaling_ && (!plain || (directCopies_ && entry->opaque))) {
        // The copy knows whether its own region is opaque (a panel's middle, not its corners).
        const SDL_Rect src{s.x, s.y, s.w, s.h};
        if (const PrescaledCache::Entry* copy =
                prescaled_->get(*q.texture, src, dst.w, dst.h, tint))
            return copy->opaque;
    }
    return entry->opaque && q.tint.a >= 1;
}

std::size_t Renderer::hiddenUnderOpaque(const Camera& camera, const Letterbox& box,
                                        const SDL_Rect& clip) {
    const std::vector<DrawQuad>& quads = scratch_.quads();
    std::size_t first = 0;
    while (first < quads.size() && !quads[first].texture) ++first;
    const ViewMapping view = ViewMapping::of(camera, box);
    opaqueRects_.clear();
    for (std::size_t i = first; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        const SDL_Rect r = snapped(view.place(q), q.size * view.ppu);
        if (!drawsOpaque(q, r)) continue;
        // A maze's tiles come row by row: neighbours in a row make one rectangle, which spares
        // the cover test most of its edges.
        if (!opaqueRects_.empty()) {
            RectInt& last = opaqueRects_.back();
            if (last.y == r.y && last.h == r.h && last.x + last.w == r.x) {
                last.w += r.w;
                continue;
            }
        }
        opaqueRects_.push_back({r.x, r.y, r.w, r.h});
    }
    return cover_.covers({clip.x, clip.y, clip.w, clip.h}, opaqueRects_) ? first : kNothingHidden;
}

void Renderer::drawCamera(const Camera& camera, World& world, const Letterbox& box) {
    const SDL_Rect clip = wholePixels(box.rectToOutput(camera.viewport));
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(sdl_, &clip);
    scratch_.clear();
    RenderSet::of(world).collect(camera, world.service<Assets>(), scratch_);
    // In software every pixel costs: when the opaque pictures (a maze of tiles) paint the whole
    // view, the background and the fills under them are left out.
    const std::size_t hidden =
        prescaled_ && prescaling_ ? hiddenUnderOpaque(camera, box, clip) : kNothingHidden;
    const Color bg = camera.backgroundColor;
    if (bg.a > 0 && hidden == kNothingHidden) {
        sdlQueued_ = true;
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
        SDL_RenderFillRect(sdl_, &clip);
    }
    const ViewMapping view = ViewMapping::of(camera, box);
    const std::vector<DrawQuad>& quads = scratch_.quads();
    for (std::size_t i = hidden == kNothingHidden ? 0 : hidden; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        drawQuad(q, view.place(q), q.size * view.ppu, clip);
        ++worldQuads_;
    }
}

void Renderer::clear(const Letterbox& box, World& world, const DrawList& canvasQuads, int w,
                     int h) {
    sdlQueued_ = true;
    SDL_SetRenderDrawColor(sdl_, kBarColour.r, kBarColour.g, kBarColour.b, kBarColour.a);
    if (!prescaled_ || !prescaling_ || box.scale <= 0) {
        SDL_RenderClear(sdl_);
        return;
    }
    // In software, only what no camera paints whole (with its background or its pictures) and
    // no opaque piece of the interface paints over (a panel's middle).
    opaqueRects_.clear();
    RenderSet::of(world).activeCameras(cameras_);
    for (const Camera* camera : cameras_) {
        if (camera->backgroundColor.a <= 0) continue;
        const SDL_Rect clip = wholePixels(box.rectToOutput(camera->viewport));
        opaqueRects_.push_back({clip.x, clip.y, clip.w, clip.h});
    }
    const SDL_Rect area = wholePixels(box.canvasArea());
    for (const DrawQuad& q : canvasQuads.quads()) {
        SDL_Rect r = snapped(box.toOutput(q.centre), q.size * box.scale);
        if (drawsOpaque(q, r) && SDL_IntersectRect(&r, &area, &r))  // drawn clipped to the canvas
            opaqueRects_.push_back({r.x, r.y, r.w, r.h});
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    for (const RectInt& r : cover_.uncovered({0, 0, w, h}, opaqueRects_)) {
        const SDL_Rect bare{r.x, r.y, r.w, r.h};
        SDL_RenderFillRect(sdl_, &bare);
    }
}

void Renderer::drawFrame(World& world) {
    worldQuads_ = canvasQuads_ = 0;
    if (prescaled_ && world.activeScene() != drawnScene_) {
        prescaled_->dropAll();
        drawnScene_ = world.activeScene();
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    Screen* screen = world.service<Screen>();
    const Vec2 canvas = screen ? screen->canvasSize : kDefaultCanvas;
    const Letterbox box = Letterbox::fit(canvas, {float(w), float(h)});

    // The interface first: what its opaque pieces cover needs no clearing.
    canvasScratch_.clear();
    UiSystem* ui = world.service<UiSystem>();
    if (ui && box.scale > 0) ui->collect(canvasScratch_);
    SDL_RenderSetClipRect(sdl_, nullptr);
    clear(box, world, canvasScratch_, w, h);
    if (box.scale > 0) {
        RenderSet::of(world).activeCameras(cameras_);
        for (Camera* camera : cameras_) drawCamera(*camera, world, box);

        if (ui) {
            const SDL_Rect area = wholePixels(box.canvasArea());
            SDL_RenderSetClipRect(sdl_, &area);
            for (const DrawQuad& q : canvasScratch_.quads()) {  // already in draw order
                drawQuad(q, box.toOutput(q.centre), q.size * box.scale, area);
                ++canvasQuads_;
            }
        }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (prescaled_) prescaled_->endFrame(static_cast<long>(w) * h);

    if (screen && screen->captureRequested()) {
        for (const std::string& path : screen->takeCaptureRequests()) {
            std::string error;
            const bool ok = captureToPng(sdl_, path, error);
            if (!ok) world.log().error(error);
            screen->captureDone(path, ok, error);
        }
    }
}

namespace {

// FNV-1a, 64 bits, over the values a picture depends on.
class Digest {
  public:
    void add(std::uint64_t v) {
        // Takes the value byte by byte from the lowest, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (i * 8)) & 0xff;
            h_ *= 1099511628211ull;
        }
    }
    void add(float f) {
        std::uint32_t bits = 0;
        // Hashes the bit pattern, not the numeric value: 0.0 and -0.0 compare equal but give
        // different digests.
        std::memcpy(&bits, &f, sizeof bits);
        add(std::uint64_t{bits});
    }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const RectF& r) {
        add(Vec2{r.x, r.y});
        add(Vec2{r.w, r.h});
    }
    void add(const DrawQuad& q) {
        add(std::uint64_t{static_cast<unsigned>(q.space)});
        // The picture counts by address, so new pixels in the same Texture leave the digest
        // unchanged. The quad's `order` is left out because it acts only through the sequence in
        // which quads are added.
        add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(q.texture)));
        add(RectF{float(q.source.x), float(q.source.y), float(q.source.w), float(q.source.h)});
        add(q.centre);
        add(q.size);
        add(q.rotation);
        add(q.tint);
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t Renderer::frameSignature(World& world) {
    Digest d;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    d.add(std::uint64_t(unsigned(w)) << 32 | unsigned(h));
    if (const Screen* screen = world.service<Screen>()) d.add(screen->canvasSize);
    RenderSet::of(world).activeCameras(cameras_);
    for (Camera* camera : cameras_) {
        d.add(camera->viewport);
        d.add(camera->backgroundColor);
        d.add(camera->drawnCentre());
        d.add(camera->unitsToCanvas());
        scratch_.clear();
        RenderSet::of(world).collect(*camera, world.service<Assets>(), scratch_);
        for (const DrawQuad& q : scratch_.quads()) d.add(q);
    }
    if (UiSystem* ui = world.service<UiSystem>()) {
        scratch_.clear();
        ui->collect(scratch_);
        for (const DrawQuad& q : scratch_.quads()) d.add(q);
    }
    return d.value();
}

void Renderer::present() {
    SDL_RenderPresent(sdl_);
}

}  // namespace engine
