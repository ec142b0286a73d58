// The title's notice line about saved data: a preference file that could not be read is said
// to be kept aside; no data folder at all says nothing is kept.
#include "shell/title_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/prefs.h"
#include "engine/ui/text.h"
#include "scenes/game_harness.h"
#include "shell/attract_mode.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

std::string titleNoticeWith(engine::Prefs& prefs) {
    GameHarness g(1, 638'000'000'000'000'000, [&](engine::World& w) {
        w.setPrefs(&prefs);
        w.setService(std::make_shared<AttractModeSwitch>(false));
    });
    EXPECT_TRUE(g.endGameWith(g.settings().Scores));
    g.frames(2);
    engine::GameObject* line = g.find("TitleNotice");
    std::string text = line ? line->getComponent<engine::Text>()->text : "(no line)";
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

TEST(TitleNotice, SaysWhenSavedDataWasKeptAsideOrCannotBeKept) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flagrunner-notice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.txt") << "\x01\x02 not a preference file\n";
    engine::Prefs damaged((dir / "prefs.txt").string());
    ASSERT_FALSE(damaged.problem().empty());
    EXPECT_EQ(titleNoticeWith(damaged), TitleNotice::kSetAside);

    engine::Prefs none("");
    EXPECT_EQ(titleNoticeWith(none), TitleNotice::kNotKept);
    std::filesystem::remove_all(dir);
}

}  // namespace
