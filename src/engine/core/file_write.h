#pragma once
// Writing a file so that it is either whole or not there, the one way the game stores anything.
//
// writeWholeFile(path, bytes, error) is the call for a record of any size (the preferences, the
// top ten, a replay, a queued game): the bytes go to "<path>.part", every write, the flush to disk
// and the close are checked, the part file is renamed over `path` and the folder is flushed, so
// a crash or a power cut at any moment leaves the old file or the new one, never a mix. On
// failure (a full disk, a size limit, a read-only folder) the old file is untouched, the part
// file is removed and `error` holds one line naming the file and the reason.
//
// A path that is a character device or a FIFO (/dev/stdout, a pipe a player made) is written
// into, not replaced; a folder is refused.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class FileWriter {
  public:
    FileWriter() = default;
    ~FileWriter();  // abandons a file not committed
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open(const std::string& path, std::string& error);
    // Buffered; the first failure is kept and reported by commit().
    void write(std::string_view bytes);
    bool commit(std::string& error);
    void abandon();
    bool isOpen() const { return fd_ >= 0; }

  private:
    bool flush();

    std::string path_, part_, buffer_, error_;
    int fd_ = -1;
    bool direct_ = false;  // a device or a FIFO, written in place
};

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether writeWholeFile could write `path` now, checked without touching what is there (a FIFO
// is not opened): for a long job that writes its file only at the end.
bool canWriteFile(const std::string& path, std::string& error);

}  // namespace engine
