#pragma once
// What a bug report needs to know of the machine a run is on: SDL's version, the video and
// audio drivers SDL started, the renderer that draws, and the folders the run reads and writes.

#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

// One "name: value" line each; a part that did not start says "none". `renderer` may be null.
std::vector<std::string> systemReport(SDL_Renderer* renderer, const std::string& dataFolder,
                                      const std::string& assetsFolder);

}  // namespace engine
