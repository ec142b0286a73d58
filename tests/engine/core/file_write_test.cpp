// The one way the game stores a file: whole or not at all, the folder flushed, a FIFO or a
// device written into rather than replaced, a folder refused, a failure leaving the old file.
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after the process and the test, so tests running side by
// side do not meet, and removes it afterwards even when the test fails.
class FileWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("flagrunner-write-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that cannot be opened reads as an empty string, so this does not tell a missing file
    // from an empty one.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

TEST_F(FileWriteTest, ReplacesAFileWholeAndLeavesNoPartFile) {
    const std::string path = (dir / "table.txt").string();
    std::string error;
    ASSERT_TRUE(engine::writeWholeFile(path, "old", error)) << error;
    // The second write goes over an existing file; the first had none to replace.
    ASSERT_TRUE(engine::writeWholeFile(path, "new and longer", error)) << error;
    EXPECT_EQ(read(path), "new and longer");
    EXPECT_FALSE(fs::exists(path + ".part"));
    EXPECT_TRUE(engine::canWriteFile(path, error)) << error;
}

TEST_F(FileWriteTest, AFolderIsRefusedAndNothingIsMadeBesideIt) {
    fs::create_directory(dir / "runs");
    std::string error;
    EXPECT_FALSE(engine::canWriteFile((dir / "runs").string(), error));
    EXPECT_EQ(error, "cannot write " + (dir / "runs").string() + " (it is a folder)");
    EXPECT_FALSE(engine::writeWholeFile((dir / "runs").string(), "x", error));
    EXPECT_TRUE(fs::is_directory(dir / "runs"));
    EXPECT_FALSE(fs::exists(dir / "runs.part"));
    // Here the parent folder is missing, and the error must carry the system's own reason.
    EXPECT_FALSE(engine::writeWholeFile((dir / "no-folder" / "x").string(), "x", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(FileWriteTest, AFifoIsWrittenIntoNotReplaced) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // Opening a FIFO for writing normally waits for a reader, so a check that opened it could hang
    // here, where there is none.
    EXPECT_TRUE(engine::canWriteFile(fifo.string(), error)) << "checked without opening it";
    EXPECT_FALSE(engine::writeWholeFile(fifo.string(), "x", error)) << "nobody reads it yet";
    EXPECT_EQ(error, "cannot write " + fifo.string() + " (nothing reads that pipe)");
    // A reader opened first (not blocking, so no thread has to wait in the open for a writer).
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(engine::writeWholeFile(fifo.string(), "the replay", error)) << error;
    // Zeroed and longer than the 10 bytes sent, so the text read is null-terminated for the string
    // made from it.
    char got[32] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 10);
    EXPECT_EQ(std::string(got), "the replay");
    // 0 means the end of the stream. With a writer still holding the pipe open, this non-blocking
    // read would return -1 instead.
    EXPECT_EQ(::read(reader, got, sizeof got), 0) << "the writer has closed its end";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo)) << "still the pipe, not a file in its place";
    EXPECT_FALSE(fs::exists(dir / "pipe.part"));
}

}  // namespace
