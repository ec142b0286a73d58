#pragma once
// Writes what a renderer has drawn so far (its whole output, at its own resolution) to a PNG
// file. The picture goes to a temporary file first and is renamed over `path`, so a failed
// write never leaves half a file where an older picture was.

#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// False, with `error` naming the file and the cause, when the picture could not be written.
bool captureToPng(SDL_Renderer* renderer, const std::string& path, std::string& error);
// Encodes a surface as PNG bytes in memory; false if SDL_image could not.
bool encodePng(SDL_Surface* surface, std::string& png);

}  // namespace engine
