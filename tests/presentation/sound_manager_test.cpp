// The sound table: every sound the code names is in it, and the scene builds one source for
// each of its rows.
#include "presentation/sound_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/audio/audio_source.h"
#include "flow/flag_kinds.h"
#include "scenes/game_harness.h"

using namespace flagrunner;

namespace {

bool inTable(std::string_view name) {
    for (const SoundSpec& spec : kSounds)
        if (name == spec.name) return true;
    return false;
}

// The argument text of every play or stop call in the game's sources, with its file.
std::vector<std::pair<std::string, std::string>> soundCalls() {
    // The sources are found beside the assets folder, so this test needs the source tree on disk
    // when it runs, not just when it is built.
    const std::filesystem::path src =
        std::filesystem::path(FLAGRUNNER_SOURCE_ASSETS) / ".." / "src";
    // Group 2 is the argument text. It may hold anything but a semicolon, line breaks included, so
    // a call spread over several lines is found too.
    const std::regex call(
        R"re((SoundManager::play|SoundManager::stop|->PlaySound|->StopSound)\(([^;]*)\);)re");
    std::vector<std::pair<std::string, std::string>> calls;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The match iterators point into this string, so it needs a name and must outlive the
        // loop; each argument text is copied out with str().
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), call), end; m != end; ++m)
            calls.emplace_back(entry.path().filename().string(), (*m)[2].str());
    }
    return calls;
}

TEST(SoundTable, EveryNameTheCodePlaysOrStopsIsInIt) {
    // The "re" delimiter is needed here, because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain raw string.
    const std::regex literal(R"re("([^"]*)")re");
    // Calls that pass a name on: the manager's own wrappers, and the flag table's sounds.
    const std::set<std::string> passedOn = {"sound", "kind->sound"};
    int named = 0;
    for (const auto& [file, args] : soundCalls()) {
        // Skips a call only when its whole argument text equals an entry, so passing a name on
        // through another variable means adding that variable to passedOn.
        if (passedOn.count(args)) continue;
        int literals = 0;
        // One call can hold several names: a choice between two literals, such as loud ? "a" :
        // "b", has both of them checked.
        for (std::sregex_iterator m(args.begin(), args.end(), literal), end; m != end; ++m) {
            EXPECT_TRUE(inTable((*m)[1].str())) << file << ": " << (*m)[1].str();
            ++literals;
        }
        EXPECT_GT(literals, 0) << file << " passes a name this test cannot read: " << args;
        named += literals;
    }
    // Without this floor the loop would also succeed if the pattern matched nothing at all.
    EXPECT_GT(named, 10) << "the sources were found and read";
    // These names reach the manager through kind->sound, which the loop above skips, so they are
    // checked from the flag table itself.
    for (const FlagKind& kind : kFlagKinds) EXPECT_TRUE(inTable(kind.sound)) << kind.tag;
}

TEST(SoundTable, TheSceneBuildsOneSourceForEachRow) {
    flagrunner::testing::GameHarness g(1);
    const SoundManager& sounds = *SoundManager::control;
    std::set<const engine::AudioSource*> distinct;
    for (const SoundSpec& spec : kSounds) {
        // The row's source is a pointer to a member of SoundManager; this reads the field which
        // that row is meant to fill.
        const engine::AudioSource* source = sounds.*spec.source;
        ASSERT_NE(source, nullptr) << spec.name;
        EXPECT_EQ(sounds.source(spec.name), source);
        EXPECT_EQ(source->gameObject().name, spec.name);
        EXPECT_EQ(source->loop, spec.loop) << spec.name;
        EXPECT_FLOAT_EQ(source->volume, spec.volume) << spec.name;
        EXPECT_NE(source->clip, nullptr) << "Sounds/" << spec.name;
        distinct.insert(source);
    }
    // Two rows that named the same field, or shared one source, would collapse into one entry and
    // leave the set smaller than the table.
    EXPECT_EQ(distinct.size(), kSounds.size());
    EXPECT_EQ(sounds.source("noSuchSound"), nullptr);
}

}  // namespace
