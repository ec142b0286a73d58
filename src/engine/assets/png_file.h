#pragma once
// PNG files to and from SDL surfaces. The desktop reads and writes them with libpng itself:
// SDL_image would bring every decoder it was built with (TIFF, WebP, JPEG and their own
// libraries) into a game that ships only PNGs, loaded before its first picture. The browser
// build keeps SDL_image, built there with PNG alone.

#include <string>

struct SDL_Surface;

namespace engine {

// The picture in `bytes` as an RGBA32 surface (the caller frees it); nullptr and `error` (the
// cause, one line) for anything that is not a whole, readable PNG.
SDL_Surface* decodePng(const std::string& bytes, std::string& error);

// An RGB24 or RGBA32 surface as PNG bytes; false, with `error` set, if it cannot be encoded.
bool encodePng(SDL_Surface* surface, std::string& png, std::string& error);

}  // namespace engine
