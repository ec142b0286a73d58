// PNG files through libpng: every picture the game ships decodes to the pixels SDL_image gives
// it (which the game used before), what is written reads back the same, and bytes that are not
// a whole PNG are refused with a reason.
#include "engine/assets/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/file_read.h"

using namespace engine;

namespace {

// Pictures are taken through decodePng and encodePng and compared byte by byte with what SDL gives
// for the same picture. Files are read whole here, up to 16 MiB, then decoded from memory;
// rgbaRows strips row padding so that surfaces with different pitches can be compared. Every
// surface compared that way must be RGBA32, so others are converted first.
std::string bytesOf(const std::string& file) {
    std::string bytes, error;
    EXPECT_TRUE(readFileCapped(file, 16 << 20, bytes, error)) << error;
    return bytes;
}

// Rows of RGBA bytes, without the padding of either surface's pitch.
std::vector<Uint8> rgbaRows(SDL_Surface* s) {
    std::vector<Uint8> out;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than the four bytes a pixel that are
        // copied.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

TEST(PngFile, EveryShippedPictureDecodesAsSdlImageDecodesIt) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(FLAGRUNNER_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".png") continue;
        const std::string file = entry.path().string();
        const std::string bytes = bytesOf(file);
        std::string error;
        SDL_Surface* ours = decodePng(bytes, error);
        ASSERT_NE(ours, nullptr) << file << ": " << error;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << file;
        // IMG_Load returns whichever format suits the file, so its pixels are converted before the
        // bytes can be matched.
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Checked before the rows are read, because rgbaRows takes four bytes for each pixel.
        ASSERT_EQ(ours->format->format, Uint32{SDL_PIXELFORMAT_RGBA32});
        ASSERT_EQ(ours->w, theirs->w) << file;
        ASSERT_EQ(ours->h, theirs->h) << file;
        EXPECT_EQ(rgbaRows(ours), rgbaRows(theirs)) << file;
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(ours);
        ++pictures;
    }
    // Without this, a folder with no pictures would pass having compared nothing.
    EXPECT_GT(pictures, 0);
}

TEST(PngFile, WhatIsWrittenReadsBackTheSame) {
    for (const Uint32 format : {Uint32{SDL_PIXELFORMAT_RGB24}, Uint32{SDL_PIXELFORMAT_RGBA32}}) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, format);
        ASSERT_NE(picture, nullptr);
        const int bytesPerPixel = picture->format->BytesPerPixel;
        // Fills each row by its own length and steps by the pitch: seven RGB pixels take 21 bytes,
        // which SDL pads to 24. Byte 1 of row 1 is 37 + 11 = 48, and larger sums wrap at 256, so
        // neighbouring bytes and rows differ.
        for (int y = 0; y < picture->h; ++y) {
            auto* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
            for (int i = 0; i < picture->w * bytesPerPixel; ++i)
                row[i] = static_cast<Uint8>(y * 37 + i * 11);
        }
        std::string png, error;
        ASSERT_TRUE(encodePng(picture, png, error)) << error;
        SDL_Surface* back = decodePng(png, error);
        ASSERT_NE(back, nullptr) << error;
        // Decoding gives RGBA whatever was written, so the RGB picture is compared in its
        // converted form.
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        EXPECT_EQ(rgbaRows(back), rgbaRows(expected)) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(back);
        SDL_FreeSurface(picture);
    }
}

TEST(PngFile, BytesThatAreNotAWholePngAreRefusedWithAReason) {
    std::string png, error;
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(encodePng(small, png, error)) << error;
    SDL_FreeSurface(small);
    for (const std::string& bytes :
         {std::string(), std::string("not a picture"), png.substr(0, png.size() / 2)}) {
        error.clear();
        EXPECT_EQ(decodePng(bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
    // Cleared so that the text checked below can only come from this call.
    error.clear();
    EXPECT_FALSE(encodePng(indexed, png, error));
    EXPECT_FALSE(error.empty());
    SDL_FreeSurface(indexed);
}

}  // namespace
