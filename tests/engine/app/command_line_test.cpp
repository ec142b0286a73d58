// The engine's command line with options a program adds: parsed like the engine's own, listed in
// the usage after them, and checked together once the whole line is read.
#include "engine/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Options added by a program write into this struct through callbacks, and the tests compare it
// with the CommandLine that the engine's parser returns. extensionFor builds the options and a
// final check around one Added, and parse puts a program name in front of the arguments and runs
// the parser. Each option's callback runs as its option is read, while the check sees the finished
// engine options. A returned string is an error message, and an empty one means success.
struct Added {
    bool loud = false;
    std::string tape;
};

// The callbacks hold a reference to the caller's struct, so it must outlive the returned
// extension.
engine::CommandLineExtension extensionFor(Added& added) {
    engine::CommandLineExtension extension;
    extension.options = {
        {"--loud", "", "play loudly",
         [&added](const std::string&, engine::AppOptions& options) {
             added.loud = true;
             // Changes one of the engine's own options, which the first test then reads from the
             // parsed result.
             options.drawEveryFrame = false;
             return std::string();
         }},
        {"--tape", "FILE", "the tape\nto play",
         [&added](const std::string& file, engine::AppOptions&) {
             // The parser passes this text on unchanged as the command line's error, and the tape
             // is left unset.
             if (file == "bad") return std::string("option --tape cannot read 'bad'");
             added.tape = file;
             return std::string();
         }},
    };
    // The conflict involves two options, so it can't be judged while either one is being read:
    // --headless may come after --loud.
    extension.check = [&added](const engine::AppOptions& options) {
        return added.loud && options.headless ? std::string("--loud needs a window")
                                              : std::string();
    };
    return extension;
}

engine::CommandLine parse(std::vector<const char*> args, Added& added) {
    // Stands in for argv[0], which the parser does not treat as an option.
    args.insert(args.begin(), "game");
    return engine::parseCommandLine(static_cast<int>(args.size()), args.data(),
                                    extensionFor(added));
}

TEST(CommandLine, AddedOptionsParseBothSpellingsAndMayChangeTheEngineOptions) {
    Added added;
    const engine::CommandLine cl = parse({"--loud", "--tape", "a.tape", "--frames=3"}, added);
    ASSERT_EQ(cl.action, engine::CommandLine::Action::Run) << cl.error;
    EXPECT_TRUE(added.loud);
    EXPECT_EQ(added.tape, "a.tape");
    EXPECT_FALSE(cl.options.drawEveryFrame);
    EXPECT_EQ(cl.options.frames, 3);

    // A fresh struct, so the tape name can't be left over from the parse above.
    Added inlined;
    EXPECT_EQ(parse({"--tape=b.tape"}, inlined).action, engine::CommandLine::Action::Run);
    EXPECT_EQ(inlined.tape, "b.tape");
}

TEST(CommandLine, AddedOptionErrors) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--loud=yes"}, "option --loud takes no value"},
        {{"--tape"}, "option --tape needs a file"},
        {{"--tape="}, "option --tape needs a file"},
        {{"--tape", "bad"}, "option --tape cannot read 'bad'"},
        {{"--loud", "--headless"}, "--loud needs a window"},
        {{"--autoplay"}, "unknown option '--autoplay'"},  // not one of the engine's
    };
    for (const Case& c : cases) {
        // New for each case, since the callbacks leave their marks even when the line as a whole
        // is refused.
        Added added;
        const engine::CommandLine cl = parse(c.args, added);
        EXPECT_EQ(cl.action, engine::CommandLine::Action::Error) << c.error;
        EXPECT_EQ(cl.error, c.error);
    }
}

TEST(CommandLine, UsageListsAddedOptionsAfterTheEnginesInItsColumns) {
    Added added;
    const std::string usage = engine::usageText("game", extensionFor(added));
    const auto engineLine = usage.find("  --no-draw ");
    // Help text starts at column 22: two spaces, the six letters of --loud and fourteen spaces, or
    // eleven for --tape FILE and nine spaces. The second line of a help text is indented by the
    // same 22.
    const auto added1 = usage.find("\n  --loud              play loudly\n");
    const auto added2 =
        usage.find("\n  --tape FILE         the tape\n" + std::string(22, ' ') + "to play\n");
    EXPECT_NE(engineLine, std::string::npos);
    EXPECT_NE(added1, std::string::npos) << usage;
    EXPECT_NE(added2, std::string::npos) << usage;
    EXPECT_LT(engineLine, added1);
    // Without an extension the usage holds none of the added options.
    EXPECT_EQ(engine::usageText("game").find("--loud"), std::string::npos);
}

TEST(CommandLine, DesktopOptionsAndShortSpellings) {
    Added none;
    const engine::CommandLine cl =
        parse({"--log", "error", "--fullscreen", "--window=1024x600"}, none);
    ASSERT_EQ(cl.action, engine::CommandLine::Action::Run) << cl.error;
    EXPECT_EQ(cl.options.logLevel, engine::LogLevel::Error);
    EXPECT_EQ(cl.options.fullscreen, true);
    EXPECT_EQ(cl.options.windowWidth, 1024);
    EXPECT_EQ(cl.options.windowHeight, 600);

    EXPECT_EQ(parse({}, none).options.logLevel, engine::LogLevel::Info);
    // An option not given stays empty, which is different from false.
    EXPECT_FALSE(parse({}, none).options.fullscreen.has_value());
    EXPECT_EQ(parse({"-v"}, none).options.logLevel, engine::LogLevel::Debug);
    EXPECT_EQ(parse({"--log=debug"}, none).options.logLevel, engine::LogLevel::Debug);
    EXPECT_EQ(parse({"-V"}, none).action, engine::CommandLine::Action::Version);
    EXPECT_EQ(parse({"-h"}, none).action, engine::CommandLine::Action::Help);
}

TEST(CommandLine, DesktopOptionErrors) {
    // Level names are matched by case, so DEBUG fails where debug passes. The sizes cover a
    // missing part, a third part, a sign, and sides that are too small or too large.
    const char* const bad[][2] = {
        {"--log", "verbose"},       {"--log", "DEBUG"},        {"--window", "1280"},
        {"--window", "x720"},       {"--window", "319x720"},   {"--window", "1280x179"},
        {"--window", "1280x720x2"}, {"--window", "-1280x720"}, {"--window", "99999x720"},
    };
    for (const auto& args : bad) {
        Added none;
        const engine::CommandLine cl = parse({args[0], args[1]}, none);
        EXPECT_EQ(cl.action, engine::CommandLine::Action::Error) << args[0] << " " << args[1];
        // The message must quote the refused value itself.
        EXPECT_NE(cl.error.find(std::string("not '") + args[1] + "'"), std::string::npos)
            << cl.error;
    }
    Added none;
    EXPECT_EQ(parse({"--log"}, none).error, "option --log needs a level: debug, info or error");
    EXPECT_EQ(parse({"--headless", "--draw-rate", "0"}, none).error,
              "option --draw-rate needs a rate from 1 to 1000, not '0'");
    EXPECT_NE(parse({"--draw-rate", "120"}, none).error.find("is for --headless runs"),
              std::string::npos)
        << "a window draws at its screen's rate";
    // The rate comes before --headless here, so whether it is allowed can be settled only after
    // the whole line is read.
    EXPECT_EQ(parse({"--draw-rate=120", "--headless"}, none).options.drawRate, 120);
    EXPECT_EQ(parse({"--fullscreen=1"}, none).error, "option --fullscreen takes no value");
}

}  // namespace
