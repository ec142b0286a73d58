// flagrunner_scroll: how far the maze view scrolls from each picture to the next, in screen
// pixels, read from the pictures themselves (PNG files, in the order they were shown).
//
//   flagrunner_scroll [--region X0,Y0,X1,Y1] [--limit R] shot-001.png shot-002.png ...
//
// For each pair it finds the shift (along x or along y, up to kReach pixels) under which the
// most pixels of the region match exactly; the maze's tiles dominate any region of the view,
// so a car that holds still on the screen does not count. The region is given in fractions of
// the picture (default: the middle of it). It prints every step, then the median and the
// largest step against it; with --limit, it exits 1 when a step is more than R times the median.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kReach = 64;   // the largest step looked for, in pixels
constexpr int kSpacing = 3;  // the coarse search compares one pixel in kSpacing each way
constexpr int kRefine = 6;   // then every pixel, this far either side of its answer

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> pixels;
    Uint32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

bool load(const char* path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.pixels.resize(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * s->pitch),
                    s->w, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    SDL_FreeSurface(s);
    return true;
}

struct Region {
    float x0 = 0.15f, y0 = 0.3f, x1 = 0.6f, y1 = 0.7f;
};

struct Shift {
    int dx = 0, dy = 0;
    int length() const { return std::abs(dx) + std::abs(dy); }
};

struct Bounds {
    int x0, x1, y0, y1;
};

// How many pixels of `b` in the bounds (one in `spacing` each way) match `a` under the shift.
long matches(const Picture& a, const Picture& b, const Bounds& r, Shift s, int spacing) {
    long score = 0;
    for (int y = r.y0; y < r.y1; y += spacing)
        for (int x = r.x0; x < r.x1; x += spacing) score += b.at(x, y) == a.at(x - s.dx, y - s.dy);
    return score;
}

// The shift that carries most of `a` onto `b`: b(x, y) == a(x - dx, y - dy). A coarse search
// over sparse pixels, then every pixel near its answer: the art's flat areas match as well a
// few pixels off, and only its edges (every pixel of them) tell the true shift.
Shift bestShift(const Picture& a, const Picture& b, const Region& r) {
    const Bounds bounds{std::max(kReach, static_cast<int>(r.x0 * a.w)),
                        std::min(a.w - kReach, static_cast<int>(r.x1 * a.w)),
                        std::max(kReach, static_cast<int>(r.y0 * a.h)),
                        std::min(a.h - kReach, static_cast<int>(r.y1 * a.h))};
    auto search = [&](int axis, int from, int to, int spacing, Shift& best, long& bestScore) {
        for (int d = from; d <= to; ++d) {
            const Shift s{axis == 0 ? d : 0, axis == 1 ? d : 0};
            const long score = matches(a, b, bounds, s, spacing);
            if (score > bestScore || (score == bestScore && s.length() < best.length())) {
                best = s;
                bestScore = score;
            }
        }
    };
    Shift coarse;
    long coarseScore = -1;
    for (int axis = 0; axis < 2; ++axis)
        search(axis, -kReach, kReach, kSpacing, coarse, coarseScore);
    const int axis = coarse.dx != 0 ? 0 : 1;
    const int at = axis == 0 ? coarse.dx : coarse.dy;
    Shift best;
    long bestScore = -1;
    search(axis, std::max(-kReach, at - kRefine), std::min(kReach, at + kRefine), 1, best,
           bestScore);
    if (at == 0) search(0, -kRefine, kRefine, 1, best, bestScore);  // still, or across?
    return best;
}

bool parseRegion(const char* text, Region& r) {
    return std::sscanf(text, "%f,%f,%f,%f", &r.x0, &r.y0, &r.x1, &r.y1) == 4 && r.x0 < r.x1 &&
           r.y0 < r.y1 && r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 1 && r.y1 <= 1;
}

}  // namespace

int main(int argc, char** argv) {
    Region region;
    double limit = 0;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--region" && i + 1 < argc) {
            if (!parseRegion(argv[++i], region)) {
                std::fprintf(stderr, "flagrunner_scroll: --region needs X0,Y0,X1,Y1 in 0..1\n");
                return 2;
            }
        } else if (a == "--limit" && i + 1 < argc) {
            limit = std::atof(argv[++i]);
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() < 2) {
        std::fputs("usage: flagrunner_scroll [--region X0,Y0,X1,Y1] [--limit R] PNG PNG...\n",
                   stderr);
        return 2;
    }
    std::vector<int> steps;
    Picture previous, current;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!load(files[i], current)) {
            std::fprintf(stderr, "flagrunner_scroll: %s: %s\n", files[i], IMG_GetError());
            return 1;
        }
        if (i > 0) {
            if (current.w != previous.w || current.h != previous.h) {
                std::fprintf(stderr, "flagrunner_scroll: %s is not the size of the others\n",
                             files[i]);
                return 1;
            }
            const Shift s = bestShift(previous, current, region);
            steps.push_back(s.length());
            std::printf("%4zu  %3d px  (%+d, %+d)\n", i, s.length(), s.dx, s.dy);
        }
        std::swap(previous, current);
    }
    std::vector<int> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    const int largest = sorted.back();
    std::printf("steps %zu  smallest %d  median %.1f  largest %d  largest/median ", n,
                sorted.front(), median, largest);
    if (median > 0)
        std::printf("%.2f\n", largest / median);
    else
        std::printf("%s\n", largest > 0 ? "inf" : "-");  // most pictures did not move
    std::printf("histogram:");
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && sorted[j] == sorted[i]) ++j;
        std::printf("  %d px x%zu", sorted[i], j - i);
        i = j;
    }
    std::printf("\n");
    if (limit > 0 && (median <= 0 || largest > limit * median)) return 1;
    return 0;
}
