/*
 * Converts between PNG bytes and SDL surfaces wholly in memory, with one of two implementations
 * picked at compile time: SDL_image under Emscripten, libpng's simplified API elsewhere. The
 * libpng calls come in pairs, begin then finish for reading, measure then write for writing, and
 * one png_image carries the state and the error message between them.
 */
#include "engine/assets/png_file.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <png.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

SDL_Surface* decodePng(const std::string& bytes, std::string& error) {
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // One check covers both steps, since a failed load skips the conversion and leaves rgba null
    // too.
    if (!rgba) error = SDL_GetError();
    SDL_FreeSurface(loaded);
    return rgba;
}

namespace {
// An SDL stream that appends what is written to a string.
std::size_t appendToString(SDL_RWops* rw, const void* p, std::size_t size, std::size_t n) {
    static_cast<std::string*>(rw->hidden.unknown.data1)
        ->append(static_cast<const char*>(p), size * n);
    // SDL expects the count of objects, not bytes: 3 objects of size 4 append 12 bytes and return
    // 3.
    return n;
}
}  // namespace

bool encodePng(SDL_Surface* surface, std::string& png, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->hidden.unknown.data1 = &png;
    rw->write = appendToString;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    // Runs because IMG_SavePNG_RW is passed 1 below, so encodePng must not free rw itself.
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    if (IMG_SavePNG_RW(surface, rw, 1) == 0) return true;
    error = IMG_GetError();
    return false;
}

#else

SDL_Surface* decodePng(const std::string& bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return nullptr;
    }
    // Must be set between begin and finish: begin fills in the file's own format, and finish
    // converts to the one requested here.
    image.format = PNG_FORMAT_RGBA;  // R, G, B, A bytes: SDL's RGBA32
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                       static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        error = SDL_GetError();
        // Finishing the read releases libpng's state by itself; this exit comes before that, so it
        // has to do so.
        png_image_free(&image);
        return nullptr;
    }
    // The row stride counts samples, one byte each here.
    if (!png_image_finish_read(&image, nullptr, rgba->pixels, rgba->pitch, nullptr)) {
        error = image.message;
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

bool encodePng(SDL_Surface* surface, std::string& png, std::string& error) {
    // A null surface yields 0, which matches neither format, so it is turned away before its
    // fields are read.
    const Uint32 format = surface ? surface->format->format : 0;
    if (format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_RGBA32) {
        error = "only RGB24 and RGBA32 pictures are written";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = format == SDL_PIXELFORMAT_RGB24 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Asked once for the size, then written into a string that size.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, surface->pixels, surface->pitch,
                                  nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, surface->pixels, surface->pitch,
                                      nullptr)) {
            png.resize(size);
            return true;
        }
    }
    // Either write may have failed, and png may already be resized, so it is emptied rather than
    // left holding partial data.
    error = image.message;
    png.clear();
    return false;
}

#endif

}  // namespace engine
