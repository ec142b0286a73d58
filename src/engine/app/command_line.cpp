#include "engine/app/command_line.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Half of long's range (which is 32 bits in the browser), so that counting up to it never
// overflows.
constexpr long kMaxFrames = std::numeric_limits<long>::max() >> 1;
constexpr double kMinLogicRate = 1, kMaxLogicRate = 1000;

bool parseNumber(const std::string& text, long& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// strtod, as the browser build's library has no floating-point from_chars.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          run without a window (offscreen video, no sound device)\n"
           "  --frames N          run N frames of game logic, then exit\n"
           "  --screenshot FILE   write the last frame drawn as a PNG file\n"
           "  --scene NAME        the scene to open (default: Start)\n"
           "  --assets DIR        the assets folder\n"
           "  --data DIR          the folder for saved data (default: $FLAGRUNNER_DATA_DIR,\n"
           "                      else the user's preference folder)\n"
           "  --logic-rate HZ     frames of game logic per second (default: 60)\n"
           "  --physics-rate HZ   physics steps per second (default: 66)\n"
           "  --autoplay          the game plays itself\n"
           "  --record FILE       write a replay of this run to FILE\n"
           "  --replay FILE       play back a replay written by --record\n"
           "  --no-draw           headless: draw only the last frame (runs at full speed)\n"
           "  --soak-report       end with a report of rounds reached, game time per round\n"
           "                      and peak memory (implies --no-draw)\n";
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    auto fail = [&](std::string message) {
        cl.action = CommandLine::Action::Error;
        cl.error = std::move(message);
        return cl;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            if (inlineValue) return fail("option --help takes no value");
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (arg == "--version") {
            if (inlineValue) return fail("option --version takes no value");
            cl.action = CommandLine::Action::Version;
            return cl;
        }
        if (arg == "--headless") {
            if (!flag(cl.options.headless)) return fail("option --headless takes no value");
        } else if (arg == "--autoplay") {
            if (!flag(cl.options.autoplay)) return fail("option --autoplay takes no value");
        } else if (arg == "--no-draw") {
            if (inlineValue) return fail("option --no-draw takes no value");
            cl.options.drawEveryFrame = false;
        } else if (arg == "--soak-report") {
            if (!flag(cl.options.soakReport)) return fail("option --soak-report takes no value");
            cl.options.drawEveryFrame = false;
        } else if (arg == "--record" || arg == "--replay") {
            if (!takeValue() || value.empty()) return fail("option " + arg + " needs a file");
            (arg == "--record" ? cl.options.recordPath : cl.options.replayPath) = value;
        } else if (arg == "--frames") {
            long n = 0;
            if (!takeValue()) return fail("option --frames needs a number");
            if (!parseNumber(value, n) || n < 1 || n > kMaxFrames)
                return fail("option --frames needs a whole number of at least 1, not '" + value +
                            "'");
            cl.options.frames = n;
        } else if (arg == "--logic-rate") {
            double hz = 0;
            if (!takeValue()) return fail("option --logic-rate needs a number");
            if (!parseNumber(value, hz) || !(hz >= kMinLogicRate && hz <= kMaxLogicRate))
                return fail("option --logic-rate needs a rate from 1 to 1000, not '" + value + "'");
            cl.options.logicRate = hz;
        } else if (arg == "--physics-rate") {
            double hz = 0;
            if (!takeValue()) return fail("option --physics-rate needs a number");
            if (!parseNumber(value, hz) || !(hz >= kMinLogicRate && hz <= kMaxLogicRate))
                return fail("option --physics-rate needs a rate from 1 to 1000, not '" + value +
                            "'");
            cl.options.physicsRate = hz;
        } else if (arg == "--screenshot" || arg == "--scene" || arg == "--assets" ||
                   arg == "--data") {
            if (!takeValue() || value.empty()) return fail("option " + arg + " needs a value");
            std::string& target = arg == "--screenshot" ? cl.options.screenshot
                                  : arg == "--scene"    ? cl.options.scene
                                  : arg == "--assets"   ? cl.options.assetsDir
                                                        : cl.options.dataDir;
            target = value;
        } else {
            return fail("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    if (!cl.options.replayPath.empty() && (cl.options.autoplay || !cl.options.recordPath.empty()))
        return fail(
            "option --replay plays a recording back; it cannot go with --autoplay or --record");
    if (!cl.options.replayPath.empty() && cl.options.frames)
        return fail("option --replay runs as many frames as were recorded; leave out --frames");
    return cl;
}

}  // namespace engine
