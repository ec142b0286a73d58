#pragma once
// Writes what a renderer has drawn so far (its whole output, at its own resolution) to a PNG
// file. The picture goes to a temporary file first and is renamed over `path`, so a failed
// write never leaves half a file where an older picture was.

#include <string>

struct SDL_Renderer;

namespace engine {

// False, with `error` naming the file and the cause, when the picture could not be written.
bool captureToPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace engine
