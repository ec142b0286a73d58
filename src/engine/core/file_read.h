#pragma once
// Reading the files the game is given: only regular files (a FIFO or a device would block the
// open or never end), and only up to a size cap chosen for each kind of file, checked before
// anything is allocated for the contents.

#include <cstddef>
#include <string>

namespace engine {

// The whole file into `bytes`; false with a one-line `error` naming the file otherwise.
bool readFileCapped(const std::string& path, std::size_t maxBytes, std::string& bytes,
                    std::string& error);

// A regular file exists at `path` (checked without opening it).
bool isRegularFile(const std::string& path);

}  // namespace engine
