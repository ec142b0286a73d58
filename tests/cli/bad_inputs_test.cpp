// Bad input given to the real executable: broken or hostile files, a full disk, options that do
// not go together. Each case runs the game in a child process and checks its exit status, the
// one line that says what is wrong, and, where the input is large, the child's peak memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "replay/replay_file.h"

namespace fs = std::filesystem;

namespace {

// 400 * 1024 = 409600, in kB because it is compared with ru_maxrss, which Linux reports in that
// unit.
constexpr long kMemoryBoundKb = 400 * 1024;  // the game runs in about 45 MB
// Handed to alarm() before execv; a pending alarm survives the exec, and SIGALRM's default action
// ends the child. runGame then reports -1, a status no case expects.
constexpr unsigned kChildSeconds = 60;       // a child that blocks is stopped, and fails

// A file that cannot be opened yields an empty string and no error, so a wrong path shows up
// later, as a missing message or an unchanged asset.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first, so a case can write straight to data/prefs.txt. The temporary
// stream closes at the end of its statement, so the bytes are out before the game starts.
void writeAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

struct Outcome {
    int status = -1;  // the exit status, or -1 when a signal ended the child
    std::vector<std::string> errorLines;
    long peakKb = 0;
};

// Forks, points the child's output at files in `work`, then replaces it with the game; the parent
// waits and reads stderr back. `work` must already exist, since open() creates files but not
// folders. Files rather than pipes mean the child cannot block on a full pipe while the parent is
// in wait4.
Outcome runGame(const fs::path& work, const std::vector<std::string>& args, long fileSizeLimit = 0,
                const std::map<std::string, std::string>& env = {}) {
    const fs::path out = work / "stdout.txt", err = work / "stderr.txt";
    const pid_t pid = fork();
    // The child must not fall back into the test code: either execv replaces it or _exit(127) ends
    // it, without running the exit handlers and buffer flushes inherited from the test process.
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("FLAGRUNNER_DATA_DIR", (work / "data").c_str(), 1);
        // Applied after the fixed settings above, so a case can override any of them.
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        // Zero means no limit. Both the limit and the ignored signal carry over the exec; a write
        // past the limit then fails with EFBIG, whose text is "File too large". The limit holds
        // for each file by itself, stderr.txt included.
        if (fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(kChildSeconds);
        // execv wants mutable char pointers ending in a null. They point into `exe` and `copy`, so
        // both must stay alive and `copy` must not change size once its pointers are taken.
        std::vector<char*> argv;
        std::string exe = FLAGRUNNER_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    Outcome r;
    int wstatus = 0;
    // wait4 fills this in for this one child. getrusage(RUSAGE_CHILDREN) would give the largest
    // peak of all children waited for so far, so one big case would spoil the later ones.
    rusage usage{};
    ::wait4(pid, &wstatus, 0, &usage);
    // A game that could not be started shows as 127, one ended by a signal as -1.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.peakKb = usage.ru_maxrss;
    std::istringstream lines(readAll(err));
    for (std::string line; std::getline(lines, line);) r.errorLines.push_back(line);
    return r;
}

// A copy of the game's assets for one case: links to the real files, except those replaced.
fs::path assetsWith(const fs::path& work, const std::map<std::string, std::string>& replaced,
                    const std::map<std::string, std::string>& linked = {}) {
    const fs::path real = FLAGRUNNER_SOURCE_ASSETS, root = work / "assets";
    // Keyed by the first part of the path: "Sprites/Car.png" marks "Sprites".
    std::map<std::string, bool> touched;  // top folders holding a replaced file
    for (const auto& m : {replaced, linked})
        for (const auto& [path, _] : m) touched[fs::path(path).begin()->string()] = true;
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        // A folder with nothing replaced is linked whole. A touched one must be a real folder with
        // a link for each file, or writing the replacement would go through the link into the
        // source assets.
        if (!touched.count(name)) {
            fs::create_directory_symlink(entry.path(), root / name);
            continue;
        }
        fs::create_directories(root / name);
        for (const auto& file : fs::directory_iterator(entry.path())) {
            // Built from one folder and one file name, so replacements are matched just one level
            // down, as in "Tiles/maze-p.png".
            const std::string rel = name + "/" + file.path().filename().string();
            // Replaced names get no link here: writeAll would follow it and overwrite the real
            // file, and create_symlink fails on a name that exists.
            if (!replaced.count(rel) && !linked.count(rel))
                fs::create_symlink(file.path(), root / rel);
        }
    }
    for (const auto& [rel, bytes] : replaced) writeAll(root / rel, bytes);
    for (const auto& [rel, target] : linked) fs::create_symlink(target, root / rel);
    return root;
}

std::string sourceAsset(const std::string& rel) {
    return readAll(fs::path(FLAGRUNNER_SOURCE_ASSETS) / rel);
}

// The maze of round 1 with its wall layer's cells rewritten.
std::string mazeWithWalls(const std::function<std::string(const std::string&)>& cell) {
    // Copies the layer's CSV text and swaps each run of digits for what `cell` returns, leaving
    // commas and line breaks alone, so the grid keeps its shape. With a `cell` that returns "6",
    // "0,12," becomes "6,6,".
    std::string tmx = sourceAsset("Levels/Level-p1.tmx");
    const std::size_t layer = tmx.find("name=\"Walls\"");
    // The search starts at the Walls layer, so an earlier layer's data is not taken; 21 is the
    // length of the opening data tag, which puts `begin` on the first character after it.
    const std::size_t begin = tmx.find("<data encoding=\"csv\">", layer) + 21;
    const std::size_t end = tmx.find("</data>", begin);
    std::string out;
    std::string number;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = tmx[i];
        if (c >= '0' && c <= '9') {
            number += c;
            continue;
        }
        // A separator ends a number, so "12," calls `cell` once with "12". The check skips a
        // separator that follows another, such as the line break after a comma.
        if (!number.empty()) out += cell(number);
        number.clear();
        out += c;
    }
    // The last number may run up to the closing tag with no separator after it.
    if (!number.empty()) out += cell(number);
    return tmx.substr(0, begin) + out + tmx.substr(end);
}

// Changes the first match alone. With no match the text comes back as it was, so the case would
// run on an intact asset and fail for want of its expected message.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the constant is
        // mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the highest byte first: 16384 is 0x4000 and becomes the bytes 00 00
// 40 00.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A PNG whose header promises width x height pixels; what follows is never decoded.
std::string hugePng(std::uint32_t width, std::uint32_t height) {
    // The length 5 is given because the literal holds zero bytes, at which a plain C string would
    // end. Four bytes each for width and height plus these make the 13 written as the chunk's
    // length. At 8 bits in four channels, 16384 x 16384 would decode to 1 GiB, well over the
    // memory bound.
    const std::string ihdr = "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    // A chunk's checksum covers its type and its data but not its length, so `ihdr` starts with
    // the type. Both sums are right, which leaves the promised size as the thing to refuse.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr)) + be32(0) +
           "IEND" + be32(crc32("IEND"));
}

// A real, decodable picture of one pixel.
std::string onePixelPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // sizeof gives the full count; the table has zero bytes, so a length found by looking for the
    // terminator would be too short.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The game's font, cut to its first ten characters.
std::string tenCharacterFont() {
    std::istringstream in(sourceAsset("Fonts/arcade.fnt"));
    std::string out;
    int chars = 0;
    for (std::string line; std::getline(in, line);) {
        // The space after "char" keeps a "chars" line from matching. The && counts matching lines
        // alone, so the first ten pass and the eleventh is the first to be dropped.
        if (line.rfind("char ", 0) == 0 && ++chars > 10) continue;
        // Kerning pairs may name characters that were cut, so they go too; the font's fault is
        // then the missing characters and nothing else.
        if (line.rfind("kerning", 0) == 0) continue;
        out += line + "\n";
    }
    return out;
}

// One row of the table: how to prepare the case, and what the run must show. Rows are filled by
// position, so a row that needs a later field spells out the ones before it.
struct BadInput {
    const char* name;
    // Lays out the case's files in `work` and gives the command line.
    std::function<std::vector<std::string>(const fs::path& work)> setUp;
    // In the table, 0 is a fault the game plays on after, 1 is one it stops for, and 2 is a
    // command line it refuses.
    int status;
    // Empty where no message is required; the test then skips the search for it.
    std::string line;  // what the one line about the fault says
    // Set where a careless reader would take in a huge input; the peak memory is checked for these
    // rows alone.
    bool sizeCase = false;
    long fileSizeLimit = 0;
    std::vector<std::string> leftNoFile = {};  // files (under work) that must not exist
    std::map<std::string, std::string> env = {};
};

// The command line for a case that brings its own assets folder; `more` follows the common
// options.
std::vector<std::string> game(const fs::path& assets, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--assets", assets.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A small replay of two frames, with the ending's count set to match, so that a case using it is
// refused for its options or its scene name and not for its contents.
std::string goodReplay(const fs::path& work, const std::string& scene = "Start") {
    flagrunner::replay::ReplayData d;
    d.scene = scene;
    d.frames.resize(2);
    d.ending.frames = 2;
    const fs::path file = work / "good.replay";
    writeAll(file, flagrunner::replay::encodeReplay(d));
    return file.string();
}

// Built once, at the first call. The setUp functions are stored here but run in the test, each
// with its own work folder.
const std::vector<BadInput>& cases() {
    static const std::vector<BadInput> all = {
        {"ReplayFromDevZero",
         [](const fs::path&) {
             // This device never reaches an end of file, so a reader that did not check the file
             // type would keep taking in bytes.
             return std::vector<std::string>{"--headless", "--replay", "/dev/zero"};
         },
         1, "cannot open the replay file /dev/zero: not a regular file", true},
        {"ReplayThatIsAFifo",
         [](const fs::path& w) {
             ::mkfifo((w / "fifo.replay").c_str(), 0600);
             // Opening a FIFO for reading normally waits for a writer, and there is none: without
             // a check of the file type the child would hang until its alarm.
             return std::vector<std::string>{"--headless", "--replay",
                                             (w / "fifo.replay").string()};
         },
         1, "fifo.replay: not a regular file"},
        {"ReplayOf300MB",
         [](const fs::path& w) {
             // 300 << 20 is 314572800, the count in the expected line, and lies above 256 MiB
             // (268435456).
             const fs::path f = w / "big.replay";
             std::ofstream(f) << "FRREPLAY";
             fs::resize_file(f, 300u << 20);  // sparse: costs no disk
             return std::vector<std::string>{"--headless", "--replay", f.string()};
         },
         1, "big.replay: too large (314572800 bytes, at most 256 MiB)", true},
        {"AdsConfigLinkedToDevZero",
         [](const fs::path& w) {
             return game(assetsWith(w, {}, {{"Ads/ads.cfg", "/dev/zero"}}), {"--frames", "3"});
         },
         0, "Advertising is off: ", true},
        {"PreferenceFileThatIsAFifo",
         [](const fs::path& w) {
             // This is the folder runGame names in FLAGRUNNER_DATA_DIR, so the game meets the FIFO
             // where its preferences should be. No message is asked for, just a normal exit.
             fs::create_directories(w / "data");
             ::mkfifo((w / "data" / "prefs.txt").c_str(), 0600);
             return std::vector<std::string>{"--headless", "--frames", "3"};
         },
         0, ""},
        {"CarPictureOf16384Squared",
         [](const fs::path& w) {
             return game(assetsWith(w, {{"Sprites/Car.png", hugePng(16384, 16384)}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "Car.png is 16384 x 16384 pixels, more than the budget", true},
        {"TileSetPictureOf16384Squared",
         [](const fs::path& w) {
             return game(assetsWith(w, {{"Tiles/maze-p.png", hugePng(16384, 16384)}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "maze-p.png is 16384 x 16384 pixels, more than the budget", true},
        {"MazeWithoutWallsLayer",
         [](const fs::path& w) {
             // Renaming the layer keeps the file well-formed, so the missing name is its one
             // fault.
             return game(assetsWith(w, {{"Levels/Level-p1.tmx",
                                         replaced(sourceAsset("Levels/Level-p1.tmx"),
                                                  "name=\"Walls\"", "name=\"Blocks\"")}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "Level-p1.tmx: it has no Walls layer"},
        {"MazeAllWalls",
         [](const fs::path& w) {
             return game(assetsWith(w, {{"Levels/Level-p1.tmx",
                                         mazeWithWalls([](auto) { return std::string("6"); })}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "Level-p1.tmx: the car start (0, -22) is not free"},
        {"MazeAllOpen",
         [](const fs::path& w) {
             int cells = 0;  // the first keeps its wall, so the layer still uses its tile set
             return game(
                 assetsWith(w, {{"Levels/Level-p1.tmx", mazeWithWalls([&](const std::string& v) {
                                     // The counter is captured by reference and goes up with each
                                     // call, so the comparison holds for the first cell and for no
                                     // later one.
                                     return cells++ == 0 ? v : std::string("0");
                                 })}}),
                 {"--scene", "Game", "--frames", "3"});
         },
         1, "Level-p1.tmx: it is open outside the driving window"},
        // A broken maze for a later round is refused on the title, before any game is played.
        {"LastRoundsMazeWithoutWallsLayer",
         [](const fs::path& w) {
             return game(assetsWith(w, {{"Levels/Level-g4.tmx",
                                         replaced(sourceAsset("Levels/Level-g4.tmx"),
                                                  "name=\"Walls\"", "name=\"Blocks\"")}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "cannot build the maze of round 16: broken map 'Levels/Level-g4'"},
        {"LaterRoundsTileSetOutsideTheAssets",
         [](const fs::path& w) {
             // Seen from Levels/, "../Tiles/" stays inside the assets, while "../../" climbs above
             // their root.
             return game(assetsWith(w, {{"Levels/Level-p3.tmx",
                                         replaced(sourceAsset("Levels/Level-p3.tmx"),
                                                  "../Tiles/maze-p.png", "../../maze-p.png")}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "cannot build the maze of round 3: "},
        {"MazeWithoutGroundLayer",
         [](const fs::path& w) {
             std::string tmx = sourceAsset("Levels/Level-p1.tmx");
             const std::size_t from = tmx.find("<layer id=\"2\"");
             // The 8 is the length of the closing tag, so the whole element goes and the XML stays
             // well-formed.
             const std::size_t to = tmx.find("</layer>", from) + 8;
             tmx.erase(from, to - from);
             return game(assetsWith(w, {{"Levels/Level-p1.tmx", tmx}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "Level-p1.tmx: it has no Ground layer"},
        {"TileSetOfOnePixel",
         [](const fs::path& w) {
             // The picture decodes without trouble, so it is its size that must be refused.
             return game(assetsWith(w, {{"Tiles/maze-p.png", onePixelPng()}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "tile set 'maze-p' needs a picture of at least 256 x 96 pixels"},
        {"TileSetPictureOutsideTheAssets",
         [](const fs::path& w) {
             return game(assetsWith(w, {{"Levels/Level-p1.tmx",
                                         replaced(sourceAsset("Levels/Level-p1.tmx"),
                                                  "../Tiles/maze-p.png", "../../maze-p.png")}}),
                         {"--scene", "Game", "--frames", "3"});
         },
         1, "is outside the assets folder"},
        {"FontOfTenCharacters",
         [](const fs::path& w) {
             return game(assetsWith(w, {{"Fonts/arcade.fnt", tenCharacterFont()}}),
                         {"--frames", "3"});
         },
         1, "arcade.fnt has no character"},
        {"MissingAdBanner",
         [](const fs::path& w) {
             // Replacing ads.cfg with its own contents changes nothing in it but makes Ads a real
             // folder of links. The remove below then deletes a link; through a linked folder it
             // would delete the real banner.
             const fs::path assets = assetsWith(w, {{"Ads/ads.cfg", sourceAsset("Ads/ads.cfg")}});
             fs::remove(assets / "Ads" / "HouseBanner.png");
             return game(assets, {"--frames", "3"});
         },
         0, "Advertising is off: "},
        {"ScreenshotOnAFullDisk",
         [](const fs::path& w) {
             // The 16 KiB file size limit plays the full disk, hence "File too large" in the
             // expected line. Neither the picture nor its .part file may be left behind.
             return std::vector<std::string>{"--headless", "--frames", "2", "--screenshot",
                                             (w / "shot.png").string()};
         },
         1,
         "shot.png (File too large)",
         false,
         16 << 10,
         {"shot.png", "shot.png.part"}},
        {"RecordingOnAFullDisk",
         [](const fs::path& w) {
             // 600 frames are 2.4 kB of replay, more than the disk holds, and few enough to
             // play well within the child's time under the sanitizers on a busy machine.
             return std::vector<std::string>{"--headless", "--autoplay",
                                             "--frames",   "600",
                                             "--record",   (w / "run.replay").string()};
         },
         1,
         "cannot write",
         false,
         1 << 10,
         {"run.replay", "run.replay.part"}},
        {"DataFolderThatIsAPlainFile",
         [](const fs::path& w) {
             writeAll(w / "plain", "x");
             return std::vector<std::string>{"--headless", "--frames", "3", "--data",
                                             (w / "plain").string()};
         },
         0, "plain is not a folder; playing on without saving"},
        {"DataFolderThatCannotBeWritten",
         [](const fs::path&) {
             // Nobody can create a file in /proc/self, root included, so the case also holds where
             // tests run as root; permission bits would not stop root.
             return std::vector<std::string>{"--headless", "--frames", "3", "--data", "/proc/self"};
         },
         0, "flagrunner: data folder /proc/self cannot be written ("},
        {"DataFolderThatCannotBeMade",
         [](const fs::path& w) {
             // A plain file as the parent makes creating "sub" fail with ENOTDIR, the "Not a
             // directory" of the expected line.
             writeAll(w / "plain", "x");
             return std::vector<std::string>{"--headless", "--frames", "3", "--data",
                                             (w / "plain" / "sub").string()};
         },
         0, "(Not a directory); playing on without saving"},
        {"UnreadablePreferenceFile",
         [](const fs::path& w) {
             // 70000 bytes is just over the 64 KiB limit, which is 65536.
             writeAll(w / "data" / "prefs.txt", std::string(70000, 'x'));
             return std::vector<std::string>{"--headless", "--frames", "3"};
         },
         0, "prefs.txt: too large (70000 bytes, at most 64 KiB); kept as "},
        {"GamepadMappingsOf2MiB",
         [](const fs::path& w) {
             // Whole lines are repeated until the text reaches 2 MiB, so no line is cut short and
             // the size is what must be refused.
             std::string line = "03000000aaaa0000bbbb000000010000,Pad,a:b0,platform:Linux,\n";
             std::string text;
             while (text.size() < (2u << 20)) text += line;
             writeAll(w / "data" / "gamecontrollerdb.txt", text);
             return std::vector<std::string>{"--headless", "--frames", "3"};
         },
         0, "gamecontrollerdb.txt: too large (", true},
        {"RecordingIntoAFolder",
         [](const fs::path& w) {
             fs::create_directories(w / "runs");
             return std::vector<std::string>{"--headless", "--autoplay", "--frames",
                                             "3000",       "--record",   (w / "runs").string()};
         },
         1,
         "runs (it is a folder)",
         false,
         0,
         {"runs.part"}},
        {"RecordingBesideAStalePartFile",
         [](const fs::path& w) {
             // The recording must succeed in spite of the old file, and no .part may remain
             // afterwards.
             writeAll(w / "run.replay.part", "left by a recording that was killed");
             return std::vector<std::string>{"--headless", "--autoplay",
                                             "--frames",   "30",
                                             "--record",   (w / "run.replay").string()};
         },
         0,
         "",
         false,
         0,
         {"run.replay.part"}},
        {"RecordingIntoAPipeNobodyReads",
         [](const fs::path& w) {
             ::mkfifo((w / "pipe").c_str(), 0600);
             // Opening a FIFO for writing normally waits for a reader, so a plain open would hang
             // here until the alarm.
             return std::vector<std::string>{"--headless", "--autoplay", "--frames",
                                             "30",         "--record",   (w / "pipe").string()};
         },
         1,
         "pipe (nothing reads that pipe)",
         false,
         0,
         {"pipe.part"}},
        {"ServerAddressFromTheEnvironmentWithAPortTooLarge",
         [](const fs::path& w) {
             // Online scores on as saved: the address must still not reach the HTTP library.
             writeAll(w / "data" / "prefs.txt", engine::Prefs::format({{"OnlineScores", 1}}));
             return std::vector<std::string>{"--headless", "--frames", "30"};
         },
         0,
         "flagrunner: bad $FLAGRUNNER_SERVER address 'http://127.0.0.1:99999999999': the port "
         "must be a number from 1 to 65535; online scores are off",
         false,
         0,
         {},
         {{"FLAGRUNNER_SERVER", "http://127.0.0.1:99999999999"}}},
        {"ServerAddressFromTheEnvironmentOf20000Characters",
         [](const fs::path&) {
             return std::vector<std::string>{"--headless", "--frames", "30", "--online-scores",
                                             "on"};
         },
         0,
         "characters long, more than 2048; online scores are off",
         false,
         0,
         {},
         {{"FLAGRUNNER_SERVER", "http://" + std::string(20000, '9')}}},
        {"SceneWithoutItsName",
         [](const fs::path&) {
             // --frames stands where the scene's name should be and must not be taken for it.
             return std::vector<std::string>{"--headless", "--scene", "--frames", "30"};
         },
         2, "option --scene needs a value"},
        {"ScreenshotAsBmp",
         [](const fs::path& w) {
             return std::vector<std::string>{"--headless", "--frames", "2", "--screenshot",
                                             (w / "x.bmp").string()};
         },
         2,
         "its name must end in .png",
         false,
         0,
         {"x.bmp"}},
        {"ReplayWithALogicRate",
         [](const fs::path& w) {
             return std::vector<std::string>{"--headless", "--replay", goodReplay(w),
                                             "--logic-rate", "30"};
         },
         2, "option --replay plays at the rates it was recorded at"},
        {"ReplayOfAnUnknownScene",
         [](const fs::path& w) {
             return std::vector<std::string>{"--headless", "--replay", goodReplay(w, "Nowhere")};
         },
         1, "unknown scene 'Nowhere'"},
    };
    return all;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {};

// Lays out the case's files, runs the game on them, then compares exit status, messages, memory
// and leftovers. The checks are EXPECTs, so a failed one still lets the rest run and the folder be
// removed.
TEST_P(BadInputs, ExitWithOneLineAndBoundedMemory) {
    const BadInput& c = GetParam();
    // The process id and the case name keep apart cases that run at the same time.
    const fs::path work = fs::temp_directory_path() /
                          ("flagrunner-bad-input-" + std::to_string(::getpid()) + "-" + c.name);
    fs::remove_all(work);
    fs::create_directories(work / "data");
    // Must come before runGame: it writes the files that the returned options refer to.
    const std::vector<std::string> args = c.setUp(work);
    const Outcome r = runGame(work, args, c.fileSizeLimit, c.env);

    EXPECT_EQ(r.status, c.status);
    int mentions = 0, programLines = 0;
    for (const std::string& line : r.errorLines) {
        // The check for an empty text is needed because find("") matches every line. The message
        // may stand anywhere in a line, while the program's own lines are counted by their prefix
        // at position 0.
        if (!c.line.empty() && line.find(c.line) != std::string::npos) ++mentions;
        if (line.rfind("flagrunner: ", 0) == 0) ++programLines;
    }
    if (!c.line.empty()) {
        EXPECT_GE(mentions, 1) << "stderr:\n" << readAll(work / "stderr.txt");
    }
    // None at all is accepted too, as some cases expect no message.
    EXPECT_LE(programLines, 1) << "one line from the program, not two";
    if (c.sizeCase) {
        EXPECT_LT(r.peakKb, kMemoryBoundKb) << "peak " << r.peakKb << " kB";
    }
    for (const std::string& f : c.leftNoFile) EXPECT_FALSE(fs::exists(work / f)) << f;
    // remove_all deletes symbolic links without following them, so the real assets behind the
    // links stay.
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputs, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits and underscores, so a new row's name must be too.
                             return std::string(info.param.name);
                         });

}  // namespace
