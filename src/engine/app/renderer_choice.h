#pragma once
// Which SDL renderer draws the window. Without a GPU, OpenGL is a software rasteriser (Mesa's
// llvmpipe and the like) that shades every pixel on the CPU across a dozen threads and costs
// several times what SDL's own software renderer needs for the same 2D frame; so on such
// machines the game draws with the software renderer straight into the window's pixels.

#include <filesystem>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// True for the OpenGL renderer strings of software rasterisers.
bool isSoftwareGlRenderer(std::string_view glRendererName);

// Whether `devices` (normally /dev) holds a GPU node a hardware OpenGL driver would use.
bool hasGpuDevice(const std::filesystem::path& devices);

// Creates the window's renderer: accelerated with vsync where a GPU draws, else SDL's software
// renderer. A renderer the user names in SDL_RENDER_DRIVER is left to SDL. Null on failure.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

}  // namespace engine
