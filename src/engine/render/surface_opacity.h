#pragma once
// Whether a picture needs blending at all: software blending costs a great deal, and drawing an
// opaque picture with it changes nothing.

struct SDL_Surface;

namespace engine {

// True when every pixel is fully opaque (or the format has no alpha); false if it cannot be read.
bool isOpaque(SDL_Surface* surface);

}  // namespace engine
