// The floor the game's window is measured against: an SDL2 window of the game's size with the
// renderer the game uses on this machine, cleared and presented at 60 frames a second until it
// is closed. It logs its first frame as the game does, so bench/window_bench.py times both the
// same way.
//   flagrunner_blank_window [--window WxH] [--software]
// --software asks for SDL's software renderer (what the game picks on a machine without a GPU);
// without it the blank window asks for an accelerated, vsynced one.

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr Uint32 kFrameMs = 1000 / 60;
}  // namespace

int main(int argc, char** argv) {
    const Uint64 start = SDL_GetPerformanceCounter();
    int width = 1280, height = 720;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0) {
            software = true;
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--window WxH] [--software]\n", argv[0]);
            return 2;
        }
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "blank window: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("blank", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    const Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "blank window: %s\n", SDL_GetError());
        return 1;
    }
    bool first = true;
    for (bool running = true; running;) {
        const Uint32 frameStart = SDL_GetTicks();
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (first) {
            first = false;
            const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency());
            std::fprintf(stderr, "first frame of blank drawn after %.0f ms\n", ms);
        }
        const Uint32 spent = SDL_GetTicks() - frameStart;
        if (spent < kFrameMs) SDL_Delay(kFrameMs - spent);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
