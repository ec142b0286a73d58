/*
 * Reads a file into a string by checking the opened descriptor, sizing the string from it and
 * filling it in a loop. The string is cleared at the start and again when reading fails, so a
 * false result leaves it empty.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Uses a larger unit only when it divides evenly, so the cap is shown exactly: 2048 gives 2 KiB,
// while 1536 stays 1536 bytes.
std::string sizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

}  // namespace

bool readFileCapped(const std::string& path, std::size_t maxBytes, std::string& bytes,
                    std::string& error) {
    bytes.clear();
    // Non-blocking, so that a FIFO cannot hold the open; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + (errno == ENOENT
                            ? ": not found"
                            : ": cannot be read (" + std::string(std::strerror(errno)) + ")");
        return false;
    }
    // From here on the descriptor is closed on every return path.
    FileCloser closer{fd};
    struct stat info {};
    // fstat examines the file already opened, so replacing the path in between cannot change what
    // is checked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (info.st_size < 0 || size > maxBytes) {
        error = path + ": too large (" + std::to_string(info.st_size) + " bytes, at most " +
                sizeText(maxBytes) + ")";
        return false;
    }
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        // A read may return fewer bytes than asked for, so each one continues where the last
        // stopped.
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot be read (" + std::strerror(errno) + ")";
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);  // a file cut short while it was read is read as it now is
    char more = 0;
    // The loop stops at the size found earlier, so one more byte here means the file has grown
    // past what was checked against the cap.
    if (::read(fd, &more, 1) > 0) {
        error = path + ": grew while it was read";
        bytes.clear();
        return false;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace engine
