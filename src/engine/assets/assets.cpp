#include "engine/assets/assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFontFileBytes = 1 << 20;  // a BMFont text file is a few kilobytes

std::string normalPath(std::string root) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(root), ec);
    if (ec) p = fs::path(root);
    std::string out = p.lexically_normal().generic_string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool isFile(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool readText(const std::string& file, std::uintmax_t maxBytes, std::string& text,
              std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = file + ": cannot read it (" + ec.message() + ")";
        return false;
    }
    if (size > maxBytes) {
        error = file + ": too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = file + ": cannot read it";
        return false;
    }
    return true;
}

}  // namespace

Assets::Assets(std::string root, Log* log) : root_(normalPath(std::move(root))), log_(log) {}

Assets::~Assets() {
    for (auto& [path, texture] : textures_) SDL_FreeSurface(texture->surface);
}

std::string Assets::fileFor(const std::string& path, std::string_view extension) const {
    return root_ + "/" + path + std::string(extension);
}

std::optional<std::string> Assets::resourcePathOf(const std::string& file) const {
    const fs::path normal = fs::path(normalPath(file));
    const fs::path relative = normal.lexically_relative(fs::path(root_));
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return fs::path(relative).replace_extension().generic_string();
}

bool Assets::knownFailure(const std::string& key) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    lastError_ = it->second;
    return true;
}

void Assets::fail(const std::string& key, std::string message) {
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
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = "broken picture '" + path + "': " + file + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    // One pixel layout everywhere: readers of the pixels and the renderer need not guess.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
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
    return textures_.emplace(path, std::move(texture)).first->second.get();
}

const Sprite* Assets::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    const Texture* t = texture(path);  // its failure is already reported
    if (!t) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = t;
    sprite->rect = {0, 0, t->width, t->height};
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = kPixelsPerUnit;
    sprite->name = path;
    return sprites_.emplace(path, std::move(sprite)).first->second.get();
}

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
    if (!readText(file, kMaxFontFileBytes, text, error)) {
        fail(key, "broken font '" + path + "': " + error);
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->path = path;
    if (FontParseResult parsed = parseBmFont(text, file, *font); !parsed.ok) {
        fail(key, "broken font '" + path + "': " + parsed.error);
        return nullptr;
    }
    const std::string pageFile = (fs::path(file).parent_path() / font->pageFile).generic_string();
    const std::optional<std::string> pagePath = resourcePathOf(pageFile);
    if (!pagePath || fs::path(pageFile).extension() != ".png") {
        fail(key, "broken font '" + path + "': page " + pageFile + " is not a PNG in " + root_);
        return nullptr;
    }
    font->texture = texture(*pagePath);
    if (!font->texture) {
        fail(key, "broken font '" + path + "': its page failed: " + lastError_);
        return nullptr;
    }
    for (const auto& [code, g] : font->glyphs) {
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
    auto map = std::make_unique<TmxMap>(std::move(*result.map));
    return maps_.emplace(path, std::move(map)).first->second.get();
}

}  // namespace engine
