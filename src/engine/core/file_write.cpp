/*
 * Gathers small writes in a 64 KiB buffer and keeps the first failure in error_, after which
 * further writes do nothing and commit reports it. A file lives from open to commit or abandon,
 * and fd_ is negative outside that span, which is how the other methods tell.
 */
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
constexpr std::size_t kBufferBytes = 64 << 10;
}

FileWriter::~FileWriter() {
    abandon();
}

bool FileWriter::open(const std::string& path, std::string& error) {
    // A file still open from an earlier call is dropped, along with its part file, before the
    // paths change.
    abandon();
    path_ = path;
    part_ = path + ".part";
    error_.clear();
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// Loops because one write may take only some of the bytes. The buffer is emptied even on failure,
// since the kept error already rules out a commit.
bool FileWriter::flush() {
    std::size_t done = 0;
    while (done < buffer_.size() && error_.empty()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error_ = "cannot write " + path_ + " (" + std::strerror(errno) + ")";
        else
            done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return error_.empty();
}

void FileWriter::write(std::string_view bytes) {
    if (fd_ < 0 || !error_.empty()) return;
    // With 60 KiB held, another 10 KiB would pass 64 KiB, so the held bytes go out first and the
    // order is kept.
    if (buffer_.size() + bytes.size() > kBufferBytes && !flush()) return;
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
    // EINVAL means the descriptor does not support syncing, which is not counted as a failed
    // write.
    if (error_.empty() && ::fsync(fd_) != 0 && errno != EINVAL)
        error_ = "cannot write " + path_ + " (" + std::strerror(errno) + ")";
    if (::close(fd_) != 0 && error_.empty())
        error_ = "cannot write " + path_ + " (" + std::strerror(errno) + ")";
    // Reset so that a later abandon, the destructor's included, does not close the descriptor
    // again.
    fd_ = -1;
    if (error_.empty() && std::rename(part_.c_str(), path_.c_str()) != 0)
        error_ = "cannot write " + path_ + " (" + std::strerror(errno) + ")";
    if (!error_.empty()) {
        std::remove(part_.c_str());
        error = error_;
        return false;
    }
    return true;
}

void FileWriter::abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::remove(part_.c_str());
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    FileWriter out;
    if (!out.open(path, error)) return false;
    out.write(bytes);
    return out.commit(error);
}

}  // namespace engine
