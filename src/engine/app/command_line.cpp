/*
 * Turns argv into a CommandLine and builds the matching help text. The parser walks the words once
 * from left to right, splits off a value joined by '=', checks it and stores it in AppOptions, so
 * a repeated engine option keeps its last value. The engine's names are tried before the
 * extension's, whose callbacks judge and store their own values. The first problem ends the walk
 * with Action::Error and a message, while rules about how options combine wait until the walk is
 * over.
 */
#include "engine/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Compares the last four characters without regard to case, so "shot.PNG" passes. The size test
// comes first because the subtraction would wrap around on a shorter name.
bool isPngName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".png";
}

// Half of long's range (which is 32 bits in the browser), so that counting up to it never
// overflows.
constexpr long kMaxFrames = std::numeric_limits<long>::max() >> 1;
// Shared by the logic, draw and physics rates. The error messages spell out 1 and 1000 themselves,
// so they must change along with these.
constexpr double kMinLogicRate = 1, kMaxLogicRate = 1000;

// Accepts the text only if from_chars used all of it: "30x" stops at the x and fails, and so do "
// 30" and "+30". A number too large for long fails through ec.
bool parseNumber(const std::string& text, long& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// strtod, as the browser build's library has no floating-point from_chars.
bool parseNumber(const std::string& text, double& out) {
    // strtod skips leading spaces and reports no error for empty text, so both are refused
    // beforehand. It also reads "nan" and "inf", which callers must stop with their range tests.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Held as long so that parsed sides are compared before they are narrowed to int.
constexpr long kMinWindowWidth = AppOptions::kMinWindowWidth;
constexpr long kMinWindowHeight = AppOptions::kMinWindowHeight;
constexpr long kMaxWindow = AppOptions::kMaxWindowSide;
const std::string kSmallestWindow =
    std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight);
// The --dpi error message repeats these two bounds as text.
constexpr double kMinDpi = 10, kMaxDpi = 2000;
const std::string kLargestWindow = std::to_string(kMaxWindow) + "x" + std::to_string(kMaxWindow);

// Matches the lower-case spellings exactly; on anything else `out` keeps its value.
bool parseLogLevel(const std::string& text, LogLevel& out) {
    if (text == "debug")
        out = LogLevel::Debug;
    else if (text == "info")
        out = LogLevel::Info;
    else if (text == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

// "WxH" (or "WXH") with both sides whole numbers in range.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x only: "1280x720x2" leaves "720x2" for the height, which parseNumber
    // refuses, and "1280x" leaves an empty height, refused as well.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    // Both sides are checked before either output is written, so a refused size leaves width and
    // height as they were, and the casts below cannot lose anything.
    if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindow || h > kMaxWindow)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The result points into extension.options, so it holds only while that vector is alive and
// unchanged. Of two options with the same name the first is found.
const ExtraOption* findOption(const CommandLineExtension& extension, const std::string& name) {
    for (const ExtraOption& option : extension.options)
        if (option.name == name) return &option;
    return nullptr;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string usageText(const std::string& program, const CommandLineExtension& extension) {
    std::string text =
        "usage: " + program +
        " [options]\n"
        "  -h, --help          show this help and exit\n"
        "  -V, --version       show the version and exit\n"
        "  --log LEVEL         what to log on standard error: debug, info (default) or error\n"
        "  -v, --verbose       the same as --log debug\n"
        "  --fullscreen        start in fullscreen\n"
        "  --window WxH        start in a window of W by H pixels (headless too: 1920x1080)\n"
        "  --dpi N             the display's dots per inch (headless: 96); with --window,\n"
        "                      --headless --window 1170x2532 --dpi 480 is an upright phone\n"
        "  --headless          run without a window (offscreen video, no sound "
        "device)\n"
        "  --frames N          run N frames of game logic, then exit\n"
        "  --screenshot FILE   write the last frame drawn as a PNG file\n"
        "  --scene NAME        the scene to open (default: Start)\n"
        "  --assets DIR        the assets folder\n"
        "  --data DIR          the folder for saved data (default: $FLAGRUNNER_DATA_DIR,\n"
        "                      else the user's preference folder)\n"
        "  --logic-rate HZ     frames of game logic per second (default: 60)\n"
        "  --physics-rate HZ   physics steps per second (default: 66)\n"
        "  --no-draw           headless: draw only the last frame (runs at full "
        "speed)\n"
        "  --draw-rate HZ      headless: draw HZ pictures a second, as a screen of that\n"
        "                      refresh rate shows them (default: one a logic frame)\n";
    // The column where the descriptions above begin; the text and this number have to agree for
    // the added options to line up.
    constexpr std::size_t kHelpColumn = 22;
    for (const ExtraOption& option : extension.options) {
        std::string spelled = "  " + option.name;
        if (!option.valueName.empty()) spelled += " " + option.valueName;
        // Pads to the help column but leaves at least one space: "  --record FILE" is 15
        // characters and grows to 22, while a 30-character spelling becomes 31.
        spelled.resize(std::max(spelled.size() + 1, kHelpColumn), ' ');
        text += spelled;
        for (char c : option.help) {
            text += c;
            if (c == '\n') text += std::string(kHelpColumn, ' ');
        }
        text += '\n';
    }
    return text;
}

// Starts from the defaults, so a line with no options gives Action::Run. On an error the returned
// options hold whatever was read before it, and callers should look at `action` first.
CommandLine parseCommandLine(int argc, const char* const* argv,
                             const CommandLineExtension& extension) {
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
        // Only words starting with "--" are split, and at the first '=': "--data=a=b" gives the
        // value "a=b", while "-v=1" stays whole and ends up as an unknown option. The value is
        // copied out before `arg` is cut short.
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                inlineValue = true;
            }
        }
        // The next word is the value, unless it is another option: "--scene --frames 30" lacks
        // the scene's name rather than naming a scene "--frames".
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            // A single dash does not count as another option, so "--frames -5" takes "-5" as the
            // value and the range test refuses it.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
            // Moves the loop's own index, so the value is not read again as an option.
            value = argv[++i];
            return true;
        };
        // Works for plain bools that a switch turns on. --fullscreen sets an optional and
        // --no-draw stores false, so they do the same test themselves.
        auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            if (inlineValue) return fail("option --help takes no value");
            // Help returns at once: words after it are not examined, though an error before it has
            // already won.
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (arg == "--version" || arg == "-V") {
            if (inlineValue) return fail("option --version takes no value");
            // The rest is still read: --verbose asks for the system's facts too.
            cl.action = CommandLine::Action::Version;
            // Skips the chain below, which would report --version as unknown. A later bad option
            // still turns the result into an error.
            continue;
        }
        if (arg == "--log") {
            if (!takeValue()) return fail("option --log needs a level: debug, info or error");
            if (!parseLogLevel(value, cl.options.logLevel))
                return fail("option --log needs debug, info or error, not '" + value + "'");
        } else if (arg == "-v" || arg == "--verbose") {
            if (inlineValue) return fail("option --verbose takes no value");
            cl.options.logLevel = LogLevel::Debug;
        } else if (arg == "--fullscreen") {
            if (inlineValue) return fail("option --fullscreen takes no value");
            cl.options.fullscreen = true;
        } else if (arg == "--window") {
            if (!takeValue()) return fail("option --window needs a size, such as 1280x720");
            if (!parseWindowSize(value, cl.options.windowWidth, cl.options.windowHeight))
                return fail("option --window needs a size from " + kSmallestWindow + " to " +
                            kLargestWindow + ", such as 1280x720, not '" + value + "'");
        } else if (arg == "--dpi") {
            double dpi = 0;
            if (!takeValue()) return fail("option --dpi needs a number");
            // Written as a negated range because NaN fails both comparisons; testing for "below or
            // above" would let it through.
            if (!parseNumber(value, dpi) || !(dpi >= kMinDpi && dpi <= kMaxDpi))
                return fail("option --dpi needs a density from 10 to 2000, not '" + value + "'");
            cl.options.dpi = static_cast<float>(dpi);
        } else if (arg == "--headless") {
            if (!flag(cl.options.headless)) return fail("option --headless takes no value");
        } else if (arg == "--no-draw") {
            if (inlineValue) return fail("option --no-draw takes no value");
            cl.options.drawEveryFrame = false;
        } else if (arg == "--frames") {
            long n = 0;
            if (!takeValue()) return fail("option --frames needs a number");
            // The upper bound keeps the stored count within kMaxFrames, even where long could hold
            // more.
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
        } else if (arg == "--draw-rate") {
            double hz = 0;
            if (!takeValue()) return fail("option --draw-rate needs a number");
            if (!parseNumber(value, hz) || !(hz >= kMinLogicRate && hz <= kMaxLogicRate))
                return fail("option --draw-rate needs a rate from 1 to 1000, not '" + value + "'");
            cl.options.drawRate = hz;
        } else if (arg == "--physics-rate") {
            double hz = 0;
            if (!takeValue()) return fail("option --physics-rate needs a number");
            if (!parseNumber(value, hz) || !(hz >= kMinLogicRate && hz <= kMaxLogicRate))
                return fail("option --physics-rate needs a rate from 1 to 1000, not '" + value +
                            "'");
            cl.options.physicsRate = hz;
        } else if (arg == "--screenshot" || arg == "--scene" || arg == "--assets" ||
                   arg == "--data") {
            // "--scene=" counts as having a value, so emptiness is tested separately; in the
            // folder options an empty string already means "not given".
            if (!takeValue() || value.empty()) return fail("option " + arg + " needs a value");
            if (arg == "--screenshot" && !isPngName(value))
                return fail(
                    "option --screenshot writes a PNG file; its name must end in .png, "
                    "not '" +
                    value + "'");
            // The last branch catches whatever is left, so a name added to the condition above
            // needs its own case here or it would overwrite dataDir.
            std::string& target = arg == "--screenshot" ? cl.options.screenshot
                                  : arg == "--scene"    ? cl.options.scene
                                  : arg == "--assets"   ? cl.options.assetsDir
                                                        : cl.options.dataDir;
            target = value;
        } else if (const ExtraOption* extra = findOption(extension, arg)) {
            // A switch takes no following word, so `value` is still empty when it reaches apply.
            if (extra->valueName.empty()) {
                if (inlineValue) return fail("option " + arg + " takes no value");
            } else if (!takeValue() || value.empty()) {
                // Turns the usage's "FILE" into "needs a file".
                return fail("option " + arg + " needs a " + lowerCase(extra->valueName));
            }
            // Runs in command-line order and sees only the options read so far; a later option can
            // still overwrite what it changes. Rules that depend on the whole line belong in
            // extension.check.
            if (std::string problem = extra->apply(value, cl.options); !problem.empty())
                return fail(std::move(problem));
        } else {
            // Quotes argv[i] rather than `arg`, which has lost any "=value" part.
            return fail("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    // Leaves before the combination rules, so "--version --draw-rate 30" is accepted without
    // --headless.
    if (cl.action == CommandLine::Action::Version) return cl;
    // Tested after the loop so that --headless may follow --draw-rate. The lowest accepted rate is
    // 1, so 0 can only mean that none was given.
    if (cl.options.drawRate > 0 && !cl.options.headless)
        return fail(
            "option --draw-rate is for --headless runs: a window draws at its screen's rate");
    // Calling an empty std::function would throw, so an extension without a check is skipped.
    if (extension.check)
        if (std::string problem = extension.check(cl.options); !problem.empty())
            return fail(std::move(problem));
    return cl;
}

}  // namespace engine
