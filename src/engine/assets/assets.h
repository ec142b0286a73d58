#pragma once
// Assets: pictures, fonts and maps by resource path, loaded from one root folder on first use
// and kept for the life of the service. "Sprites/Car" is <root>/Sprites/Car.png, "Fonts/arcade"
// is <root>/Fonts/arcade.fnt (plus the page image it names), "Levels/Level-p1" is
// <root>/Levels/Level-p1.tmx. Set it on the world with
//   world.setService<engine::Assets>(std::make_shared<engine::Assets>(root, &world.log()));
//
// Pictures load into memory (SDL_Surface, RGBA) without a window, so headless code can use them;
// the renderer makes GPU textures from them when it first draws one. A missing or broken file
// gives nullptr, never a crash: the error names the file and the problem, is kept in lastError()
// and is logged once; asking again for that path returns nullptr without retrying.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/font.h"
#include "engine/assets/texture.h"
#include "engine/assets/tmx_map.h"

namespace engine {

class Log;

class Assets {
  public:
    static constexpr float kPixelsPerUnit = 32;
    // The most pixels a picture may hold (the largest the game ships is about half a million).
    static constexpr long long kMaxPicturePixels = 4LL << 20;

    explicit Assets(std::string root = FLAGRUNNER_SOURCE_ASSETS, Log* log = nullptr);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The assets folder, without a trailing slash.
    const std::string& root() const { return root_; }

    // The PNG picture at `path` (<root>/<path>.png).
    const Texture* texture(const std::string& path);
    // The whole picture as a sprite: pivot at its centre, kPixelsPerUnit pixels per world unit.
    const Sprite* sprite(const std::string& path);
    // The BMFont at `path` (<root>/<path>.fnt) with its page picture.
    const Font* font(const std::string& path);
    // The parsed TMX map at `path` (<root>/<path>.tmx).
    const TmxMap* tmxMap(const std::string& path);

    // The file a resource path names, with `extension` (".png").
    std::string fileFor(const std::string& path, std::string_view extension) const;
    // The resource path of a file inside the root (no extension), or nothing when outside it.
    std::optional<std::string> resourcePathOf(const std::string& file) const;

    // The error of the last failed request (empty if none failed yet).
    const std::string& lastError() const { return lastError_; }
    // How many distinct resources have failed to load.
    std::size_t failureCount() const { return failures_.size(); }

    // The characters every font must hold (the texts the program draws); a font without one
    // of them fails to load.
    void requireFontCharacters(std::string characters) { fontCharacters_ = std::move(characters); }

  private:
    bool knownFailure(const std::string& key);
    void fail(const std::string& key, std::string message);
    // Loads a PNG file as a texture named `path`; nullptr and `error` on failure.
    std::unique_ptr<Texture> loadTexture(const std::string& path, const std::string& file,
                                         std::string& error) const;

    std::string root_;
    Log* log_;
    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    std::map<std::string, std::unique_ptr<TmxMap>> maps_;
    std::map<std::string, std::string> failures_;  // "<kind>:<path>" -> its error
    std::string lastError_;
    std::string fontCharacters_;
};

}  // namespace engine
