/*
 * Buffers output into a ".part" file beside the target; commit() syncs that file and renames it
 * over the target, so the old contents stay until the new ones are complete. Character devices and
 * FIFOs are written directly instead. The order is open(), then write() as often as needed, then
 * commit(). A failed write is kept in error_ and comes out at commit(), while a writer dropped
 * before that removes its part file.
 */
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
constexpr std::size_t kBufferBytes = 64 << 10;

std::string failure(const std::string& path, int err) {
    return "cannot write " + path + " (" + std::strerror(err) + ")";
}

enum class Target { Missing, Regular, Stream, Folder, Other };

// Follows symbolic links, and counts any stat failure as Missing, so that the later open reports
// the real reason.
Target targetOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Target::Missing;
    if (S_ISREG(info.st_mode)) return Target::Regular;
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return Target::Stream;
    if (S_ISDIR(info.st_mode)) return Target::Folder;
    return Target::Other;
}

// "saves/a.dat" gives "saves", "/a.dat" gives "/" and "a.dat" gives ".".
[[maybe_unused]] std::string folderOf(const std::string& path) {  // not in the browser
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// After a rename the new name lives in the folder's own blocks: until they reach the disk, a
// power cut can bring the old file back (or none at all).
bool flushFolder(const std::string& path, std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)path;
    (void)error;
    return true;
#else
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // a folder we may not open still holds the file
    // EINVAL and EROFS mean the folder cannot be synced here, which does not count as a failed
    // write.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    if (!ok) error = failure(path, errno);
    ::close(fd);
    return ok;
#endif
}
}  // namespace

FileWriter::~FileWriter() {
    abandon();
}

bool FileWriter::open(const std::string& path, std::string& error) {
    abandon();
    path_ = path;
    part_ = path + ".part";
    error_.clear();
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    const Target target = targetOf(path);
    if (target == Target::Folder || target == Target::Other) {
        error = "cannot write " + path +
                (target == Target::Folder ? " (it is a folder)" : " (not a regular file)");
        return false;
    }
    direct_ = target == Target::Stream;
    if (direct_) {
        // Non-blocking so that a FIFO nobody reads fails now instead of hanging; writes block.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    } else {
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    }
    if (fd_ < 0) {
        const int err = errno;
        error = direct_ && err == ENXIO ? "cannot write " + path + " (nothing reads that pipe)"
                                        : failure(direct_ ? path : part_, err);
        return false;
    }
    return true;
}

// One ::write may take only part of the buffer, so the loop goes on from done. A return of 0 is
// reported as a full disk, since retrying it could loop forever. The buffer is emptied even on
// failure, as error_ then blocks further writing.
bool FileWriter::flush() {
    std::size_t done = 0;
    while (done < buffer_.size() && error_.empty()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error_ = failure(path_, n < 0 ? errno : ENOSPC);
        else
            done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return error_.empty();
}

void FileWriter::write(std::string_view bytes) {
    if (fd_ < 0 || !error_.empty()) return;
    // With 60,000 bytes held, another 10,000 would pass 65,536, so the held bytes go out first.
    if (buffer_.size() + bytes.size() > kBufferBytes && !flush()) return;
    // The assign() drops nothing pending: held bytes plus a piece this large pass the limit and
    // were flushed above.
    if (bytes.size() >= kBufferBytes) {
        buffer_.assign(bytes);
        flush();
        return;
    }
    buffer_.append(bytes);
}

bool FileWriter::commit(std::string& error) {
    if (fd_ < 0) {
        error = "cannot write " + path_ + " (not open)";
        return false;
    }
    flush();
    if (error_.empty() && !direct_ && ::fsync(fd_) != 0 && errno != EINVAL)
        error_ = failure(path_, errno);
    // Closing can still report a delayed write error; an earlier error is kept in preference to
    // it.
    if (::close(fd_) != 0 && error_.empty()) error_ = failure(path_, errno);
    fd_ = -1;
    if (direct_) {
        error = error_;
        return error_.empty();
    }
    if (error_.empty() && std::rename(part_.c_str(), path_.c_str()) != 0)
        error_ = failure(path_, errno);
    if (!error_.empty()) {
        std::remove(part_.c_str());
        error = error_;
        return false;
    }
    return flushFolder(path_, error);
}

// Does nothing after commit(), which sets fd_ to -1, so the destructor cannot remove a finished
// file.
void FileWriter::abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (!direct_) std::remove(part_.c_str());
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    FileWriter out;
    if (!out.open(path, error)) return false;
    out.write(bytes);
    return out.commit(error);
}

// Probes by creating and removing the part file, which leaves the target's contents alone. A
// stream is only checked with access(), so no pipe is opened just to ask.
bool canWriteFile(const std::string& path, std::string& error) {
    switch (targetOf(path)) {
        case Target::Folder:
            error = "cannot write " + path + " (it is a folder)";
            return false;
        case Target::Other:
            error = "cannot write " + path + " (not a regular file)";
            return false;
        case Target::Stream:
            if (::access(path.c_str(), W_OK) == 0) return true;
            error = failure(path, errno);
            return false;
        case Target::Missing:
        case Target::Regular:
            break;
    }
    FileWriter probe;
    if (!probe.open(path, error)) return false;
    probe.abandon();
    return true;
}

}  // namespace engine
