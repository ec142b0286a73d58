#pragma once
// Writing a file so that it is either whole or not there: the bytes go to "<path>.part", every
// write and the close are checked, and only then is it renamed over `path`. A failed write (a
// full disk, a size limit) removes the part file and leaves a one-line error.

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
};

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
