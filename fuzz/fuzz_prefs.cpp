// libFuzzer target for the preference file: any bytes, as the main file or as the backup an
// older save left, must read without a crash; what is read must write back and read again to the
// same values, and a value stored afterwards must survive a reopen alongside everything read.
//
// The input is split at the first 0xff byte: the main file before it, the backup after it. An
// empty main file before a split stands for none (the backup alone, as an older save stopped
// between its renames left it).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/prefs.h"

namespace {

constexpr char kSplit = '\xff';
constexpr const char* kStoredKey = "HighScores";
constexpr int kStoredValue = 123456;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_prefs: %s\n", what);
    std::abort();
}

// In memory where the system has it: every run writes, flushes and renames the file.
const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path dir =
            base / ("flagrunner-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    static const bool cleanUpAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(folder, ignored);
               }) == 0;
    }();
    (void)cleanUpAtExit;
    return folder;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void checkParse(const std::string& text) {
    const std::map<std::string, int> values = engine::Prefs::parse(text);
    for (const auto& [key, value] : values) {
        (void)value;
        if (key.empty() || key.find_first_of("=;\r\n", 0) != std::string::npos ||
            key.find('\0') != std::string::npos)
            broken("read a key that could not be written back");
    }
    if (engine::Prefs::parse(engine::Prefs::format(values)) != values)
        broken("values do not survive a write and a read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSplit);
    const std::string mainText = input.substr(0, split);
    const std::string backupText = split == std::string::npos ? "" : input.substr(split + 1);
    checkParse(mainText);
    checkParse(backupText);

    const std::string path = scratchFolder() + "/prefs.txt";
    const bool mainMissing = mainText.empty() && split != std::string::npos;
    if (mainMissing)
        std::filesystem::remove(path);
    else
        writeFile(path, mainText);
    if (split == std::string::npos)
        std::filesystem::remove(path + ".bak");
    else
        writeFile(path + ".bak", backupText);

    // What opening the files must give: the main file's good lines, or the backup's when there is
    // no main file; nothing from a file over the cap.
    const std::string& read = mainMissing ? backupText : mainText;
    std::map<std::string, int> expected;
    if (read.size() <= engine::Prefs::kMaxFileBytes) expected = engine::Prefs::parse(read);

    engine::Prefs prefs(path);
    for (const auto& [key, value] : expected)
        if (prefs.getInt(key) != value) broken("a value the files held was not read");
    if (!prefs.setInt(kStoredKey, kStoredValue)) broken("a write failed");
    expected[kStoredKey] = kStoredValue;

    const engine::Prefs reopened(path);
    for (const auto& [key, value] : expected)
        if (reopened.getInt(key) != value) broken("a value was lost by a write");
    if (!reopened.problem().empty()) broken("a file the game wrote could not be read back");
    // Files set aside by this run: one at most, and none left for the next.
    int setAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(scratchFolder()))
        if (e.path().filename().string().starts_with("prefs.txt.unreadable-")) {
            ++setAside;
            std::filesystem::remove_all(e.path());
        }
    if (setAside > 1) broken("a file was set aside twice");
    return 0;
}
