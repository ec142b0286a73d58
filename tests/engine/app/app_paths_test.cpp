// Where the assets are looked for: a folder the user names is the only place tried; otherwise
// beside the executable, then the installed data folder; an error lists every place tried.
#include "engine/app/app_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary tree with an installed layout and a folder to name, and
// findAssetsRoot is asked to choose in it. SetUp makes the data folder but no assets folder beside
// the executable, so tests add or remove folders to change the outcome. The process id in the
// root's name keeps concurrent runs apart, and clearing it first removes leftovers.
class AssetsSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("flagrunner_paths_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix/bin");
        fs::create_directories(root_ / "prefix/share/flagrunner");
        fs::create_directories(root_ / "named");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The first two fields are empty, so no folder is named and the search starts from the
    // executable's own folder.
    engine::AssetsSearch installed() const {
        return {"", "", (root_ / "prefix/bin/").string(), "../share/flagrunner"};
    }
    std::string path(const char* rel) const { return (root_ / rel).generic_string(); }

    fs::path root_;
};

TEST_F(AssetsSearchTest, InstalledGameFindsItsDataFolderFromItsOwnFolder) {
    std::string error;
    // The relative part is resolved in the answer: prefix/bin/ with ../share/flagrunner comes back
    // as prefix/share/flagrunner.
    EXPECT_EQ(engine::findAssetsRoot(installed(), error), path("prefix/share/flagrunner"));

    fs::create_directories(root_ / "prefix/bin/assets");  // an unpacked build wins
    EXPECT_EQ(engine::findAssetsRoot(installed(), error), path("prefix/bin/assets"));
}

TEST_F(AssetsSearchTest, OptionThenEnvironmentAreTheOnlyPlacesTriedWhenGiven) {
    engine::AssetsSearch search = installed();
    // The trailing slash is dropped from the result.
    search.fromEnv = path("named/");
    std::string error;
    EXPECT_EQ(engine::findAssetsRoot(search, error), path("named"));

    // The environment still names a folder that exists, yet a missing option folder is an error
    // and not a reason to try it.
    search.option = path("missing");
    EXPECT_EQ(engine::findAssetsRoot(search, error), "");
    EXPECT_EQ(error, "assets folder '" + path("missing") + "' not found (from --assets)");

    search.option.clear();
    search.fromEnv = path("gone");
    EXPECT_EQ(engine::findAssetsRoot(search, error), "");
    EXPECT_EQ(error, "assets folder '" + path("gone") + "' not found (from $FLAGRUNNER_ASSETS)");
}

TEST_F(AssetsSearchTest, ErrorListsEveryPlaceTried) {
    fs::remove_all(root_ / "prefix/share");
    std::string error;
    EXPECT_EQ(engine::findAssetsRoot(installed(), error), "");
    EXPECT_EQ(error, "no assets folder found; looked in '" + path("prefix/bin/assets") + "', '" +
                         path("prefix/share/flagrunner") +
                         "' (give --assets DIR or set FLAGRUNNER_ASSETS)");

    // With no folders to look in at all, the advice is still given.
    EXPECT_EQ(engine::findAssetsRoot({}, error), "");
    EXPECT_NE(error.find("give --assets DIR"), std::string::npos);
}

}  // namespace
