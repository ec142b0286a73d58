/*
 * Loads pictures, sprites, fonts and maps by their path relative to one root folder and caches
 * them. The texture, font and map loaders share one course: look in the cache, then among the
 * known failures, then read and check the file and record either the object or the error. Sprites
 * and fonts get their pixels through texture(), so they share its cached pictures. Callers receive
 * pointers to objects the caches own, or null with the reason in lastError_.
 */
#include "engine/assets/assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxFontFileBytes = 1 << 20;  // a BMFont text file is a few kilobytes
// Limits the file, not the decoded picture, which kMaxPicturePixels bounds. It must stay within
// int's range, as loadTexture casts the byte count to int.
constexpr std::size_t kMaxPictureFileBytes = 16 << 20;

// Gives an absolute path with forward slashes and no trailing one: from /game, "assets/./ui/.."
// becomes "/game/assets". It works on the text alone and does not resolve symbolic links. The loop
// keeps a lone "/".
std::string normalPath(std::string root) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(root), ec);
    if (ec) p = fs::path(root);
    std::string out = p.lexically_normal().generic_string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool isFile(const std::string& file) {
    return engine::isRegularFile(file);
}

// The size a PNG's header gives, read before anything is decoded; false for another format.
bool pngSize(const std::string& bytes, long long& width, long long& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The first 24 bytes hold the signature, the chunk length, "IHDR" at 12, the width at 16 and
    // the height at 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // Reads big-endian: the bytes 00 00 05 00 give 1280. The cast keeps bytes from 0x80 up from
    // being sign-extended.
    auto be32 = [&](std::size_t at) {
        long long v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    return true;
}

std::string overBudget(long long width, long long height) {
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the budget of " + std::to_string(Assets::kMaxPicturePixels) +
           " pixels";
}

}  // namespace

Assets::Assets(std::string root, Log* log) : root_(normalPath(std::move(root))), log_(log) {}

Assets::~Assets() {
    // The surfaces are raw SDL pointers released here, so no texture, sprite or font handed out
    // may be used once the Assets is gone.
    for (auto& [path, texture] : textures_) SDL_FreeSurface(texture->surface);
}

std::string Assets::fileFor(const std::string& path, std::string_view extension) const {
    return root_ + "/" + path + std::string(extension);
}

// The reverse of fileFor: with the root /game/assets, "/game/assets/fonts/page.png" gives
// "fonts/page". A relative path that is empty or starts with ".." means the file is not under the
// root.
std::optional<std::string> Assets::resourcePathOf(const std::string& file) const {
    const fs::path normal = fs::path(normalPath(file));
    const fs::path relative = normal.lexically_relative(fs::path(root_));
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return fs::path(relative).replace_extension().generic_string();
}

// A failed load is neither retried nor logged again, but lastError_ is set anew so the caller sees
// the reason for this path and not for some later failure.
bool Assets::knownFailure(const std::string& key) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    lastError_ = it->second;
    return true;
}

// Keys carry the kind, such as "picture:" or "font:", so a missing picture does not block a font
// of the same path.
void Assets::fail(const std::string& key, std::string message) {
    // Must copy before the next line moves the message away.
    lastError_ = message;
    failures_[key] = std::move(message);
    if (log_) log_->error(lastError_);
}

std::unique_ptr<Texture> Assets::loadTexture(const std::string& path, const std::string& file,
                                             std::string& error) const {
    if (!isFile(file)) {
        error = "missing picture '" + path + "': " + file + " not found";
        return nullptr;
    }
    std::string bytes, why;
    if (!readFileCapped(file, kMaxPictureFileBytes, bytes, why)) {
        error = "broken picture '" + path + "': " + why;
        return nullptr;
    }
    // The pixel budget is checked before decoding: a small file can hold a huge picture.
    long long width = 0, height = 0;
    // A format pngSize cannot read passes here and is measured after decoding instead.
    if (pngSize(bytes, width, height) && width * height > kMaxPicturePixels) {
        error = "broken picture '" + path + "': " + file + " is " + overBudget(width, height);
        return nullptr;
    }
    // The final 1 makes SDL_image close the stream, also on failure. The stream only borrows the
    // memory, so bytes must live until the call returns.
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        error = "broken picture '" + path + "': " + file + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Widened before multiplying, so the product is not computed in int.
    if (static_cast<long long>(loaded->w) * loaded->h > kMaxPicturePixels) {
        error =
            "broken picture '" + path + "': " + file + " is " + overBudget(loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // One pixel layout everywhere: readers of the pixels and the renderer need not guess.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is tested, so that the failure path releases it too.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "broken picture '" + path + "': " + file + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->path = path;
    texture->width = rgba->w;
    texture->height = rgba->h;
    texture->surface = rgba;
    return texture;
}

const Texture* Assets::texture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    const std::string key = "picture:" + path;
    if (knownFailure(key)) return nullptr;
    std::string error;
    auto texture = loadTexture(path, fileFor(path, ".png"), error);
    if (!texture) {
        fail(key, error);
        return nullptr;
    }
    // The cache holds unique_ptrs, so the returned pointer stays valid as more pictures are added.
    return textures_.emplace(path, std::move(texture)).first->second.get();
}

const Sprite* Assets::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    const Texture* t = texture(path);  // its failure is already reported
    if (!t) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = t;
    // Covers the whole picture, with the pivot at its centre.
    sprite->rect = {0, 0, t->width, t->height};
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = kPixelsPerUnit;
    sprite->name = path;
    return sprites_.emplace(path, std::move(sprite)).first->second.get();
}

// The font enters the cache only after its page, its characters and its glyph rectangles have all
// passed, so a cached font can be drawn without repeating these checks.
const Font* Assets::font(const std::string& path) {
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second.get();
    const std::string key = "font:" + path;
    if (knownFailure(key)) return nullptr;
    const std::string file = fileFor(path, ".fnt");
    if (!isFile(file)) {
        fail(key, "missing font '" + path + "': " + file + " not found");
        return nullptr;
    }
    std::string text, error;
    if (!readFileCapped(file, kMaxFontFileBytes, text, error)) {
        fail(key, "broken font '" + path + "': " + error);
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->path = path;
    if (FontParseResult parsed = parseBmFont(text, file, *font); !parsed.ok) {
        fail(key, "broken font '" + path + "': " + parsed.error);
        return nullptr;
    }
    // The page name is taken relative to the .fnt file's folder, then turned back into a resource
    // path for texture(). That function adds ".png" itself, so a page called "page.jpg" would
    // otherwise end up looking for "page.png".
    const std::string pageFile = (fs::path(file).parent_path() / font->pageFile).generic_string();
    const std::optional<std::string> pagePath = resourcePathOf(pageFile);
    if (!pagePath || fs::path(pageFile).extension() != ".png") {
        fail(key, "broken font '" + path + "': page " + pageFile + " is not a PNG in " + root_);
        return nullptr;
    }
    font->texture = texture(*pagePath);
    if (!font->texture) {
        // lastError_ still holds the picture's reason while this message is built; fail then
        // replaces it with the longer one.
        fail(key, "broken font '" + path + "': its page failed: " + lastError_);
        return nullptr;
    }
    for (const char c : fontCharacters_) {
        // Without the cast, characters above 127 could become negative codes where char is signed.
        const auto code = static_cast<unsigned char>(c);
        if (!font->glyphs.count(code)) {
            fail(key, "broken font '" + path + "': " + file + " has no character '" +
                          std::string(1, c) + "' (" + std::to_string(code) +
                          "), which the game draws");
            return nullptr;
        }
    }
    for (const auto& [code, g] : font->glyphs) {
        // A glyph may touch the edge but not cross it: on a page 256 wide, x 246 with width 10
        // passes and x 250 does not.
        if (g.rect.x + g.rect.w > font->texture->width ||
            g.rect.y + g.rect.h > font->texture->height) {
            fail(key, "broken font '" + path + "': character " + std::to_string(code) +
                          " lies outside its page " + pageFile);
            return nullptr;
        }
    }
    return fonts_.emplace(path, std::move(font)).first->second.get();
}

const TmxMap* Assets::tmxMap(const std::string& path) {
    if (auto it = maps_.find(path); it != maps_.end()) return it->second.get();
    const std::string key = "map:" + path;
    if (knownFailure(key)) return nullptr;
    const std::string file = fileFor(path, ".tmx");
    if (!isFile(file)) {
        fail(key, "missing map '" + path + "': " + file + " not found");
        return nullptr;
    }
    TmxResult result = loadTmx(file);
    if (!result) {
        fail(key, "broken map '" + path + "': " + result.error);
        return nullptr;
    }
    // Moved to the heap so the cache can own it and the pointer handed out stays put.
    auto map = std::make_unique<TmxMap>(std::move(*result.map));
    return maps_.emplace(path, std::move(map)).first->second.get();
}

}  // namespace engine
