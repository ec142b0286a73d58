#pragma once
// Whether a picture needs blending at all: software blending costs a great deal, and drawing an
// opaque picture with it changes nothing.

struct SDL_Surface;

namespace engine {

// True when every pixel is fully opaque (or the format has no alpha); false if it cannot be read.
bool isOpaque(SDL_Surface* surface);

// How a picture's pixels cover what is under them.
enum class Coverage {
    Opaque,        // every pixel fully opaque (or no alpha channel)
    AllOrNothing,  // every pixel fully opaque or fully transparent
    Partial,       // some pixel partly transparent (or the pixels cannot be read)
};
Coverage coverageOf(SDL_Surface* surface);

}  // namespace engine
