#include "engine/app/renderer_choice.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Phones and the browser always draw with their GPU; a desktop may have none.
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
constexpr bool kDesktop = false;
#else
constexpr bool kDesktop = true;
#endif
#if defined(__linux__)
constexpr bool kDeviceNodes = kDesktop;  // where a GPU shows as a device node
#else
constexpr bool kDeviceNodes = false;
#endif

// The GL_RENDERER string of the renderer's context, or empty when it has none.
std::string_view glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view{};
}

SDL_Renderer* createSoftware(SDL_Window* window) {
    // Without this SDL would show the software renderer's pixels through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool isSoftwareGlRenderer(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kSoftware{
        "llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "GDI Generic"};
    for (std::string_view s : kSoftware)
        if (name.find(s) != std::string_view::npos) return true;
    return false;
}

bool hasGpuDevice(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / "nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chooseHere = kDesktop && (!asked || !*asked);
    if (chooseHere && kDeviceNodes && !hasGpuDevice("/dev")) return createSoftware(window);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && chooseHere && isSoftwareGlRenderer(glRendererName(renderer))) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer ? renderer : createSoftware(window);
}

}  // namespace engine
