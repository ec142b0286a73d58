// The engine's command line with options a program adds: parsed like the engine's own, listed in
// the usage after them, and checked together once the whole line is read.
#include "engine/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Added {
    bool loud = false;
    std::string tape;
};

engine::CommandLineExtension extensionFor(Added& added) {
    engine::CommandLineExtension extension;
    extension.options = {
        {"--loud", "", "play loudly",
         [&added](const std::string&, engine::AppOptions& options) {
             added.loud = true;
             options.drawEveryFrame = false;
             return std::string();
         }},
        {"--tape", "FILE", "the tape\nto play",
         [&added](const std::string& file, engine::AppOptions&) {
             if (file == "bad") return std::string("option --tape cannot read 'bad'");
             added.tape = file;
             return std::string();
         }},
    };
    extension.check = [&added](const engine::AppOptions& options) {
        return added.loud && options.headless ? std::string("--loud needs a window")
                                              : std::string();
    };
    return extension;
}

engine::CommandLine parse(std::vector<const char*> args, Added& added) {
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
    const auto added1 = usage.find("\n  --loud              play loudly\n");
    const auto added2 =
        usage.find("\n  --tape FILE         the tape\n" + std::string(22, ' ') + "to play\n");
    EXPECT_NE(engineLine, std::string::npos);
    EXPECT_NE(added1, std::string::npos) << usage;
    EXPECT_NE(added2, std::string::npos) << usage;
    EXPECT_LT(engineLine, added1);
    EXPECT_EQ(engine::usageText("game").find("--loud"), std::string::npos);
}

}  // namespace
