#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/command_line.h"
#include "app/travel_command.h"
#include "records/keys.h"
#include "records/travel/import_check.h"
#include "support/reliability_support.h"

namespace regrow {
namespace {

namespace fs = std::filesystem;

// Late games exported by the native build and by the browser build: the same
// format both ways, so each imports here and exports again the same game.
fs::path Fixture(const char* name) { return fs::path(__FILE__).parent_path().parent_path() / "fixtures" / name; }

int Travel(const std::string& save, std::vector<std::string> args) {
    args.insert(args.begin(), {"--save", save});
    auto parsed = ParseCommandLine(args);
    std::ostringstream out, err;
    const int status = RunTravelCommand(parsed.options, save,
                                        (fs::path(save).parent_path() / "regrow-settings.ini").string(), out, err);
    EXPECT_EQ(err.str(), "");
    return status;
}

TEST(SaveFixtures, LateGamesFromEitherBuildImportAndExportTheSameGame) {
    for (const char* name : {"late_game.regrow", "late_game_web.regrow"}) {
        SCOPED_TRACE(name);
        const std::string bytes = test::ReadFile(Fixture(name).string());
        auto original = travel::ReadImport(bytes);
        ASSERT_TRUE(original.contents) << original.refusal;
        test::TempFolder dir;
        const std::string save = dir / "regrow.db";
        ASSERT_EQ(Travel(save, {"--import", Fixture(name).string()}), 0);
        ASSERT_EQ(Travel(save, {"--export", dir / "again.regrow"}), 0);
        auto again = travel::ReadImport(test::ReadFile(dir / "again.regrow"));
        ASSERT_TRUE(again.contents) << again.refusal;
        EXPECT_EQ(again.contents->keys, original.contents->keys);
        EXPECT_EQ(again.contents->stats, original.contents->stats);
        // A game near its end: every key holds its record.
        for (const auto& [key, value] : original.contents->keys) EXPECT_FALSE(value.empty()) << key;
    }
}

}  // namespace
}  // namespace regrow
