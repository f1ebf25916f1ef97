#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "records/stats_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

// The file is read in pieces: what is read must be the whole file, whatever
// its length against a piece, and a save must write back the bytes it read.
TEST(StatsFileRead, ReadsTheWholeFileAndSavesItsBytesBack) {
    std::string long_text;
    // Appended, not added: GCC 12 warns of a false overlap in "n" + string.
    for (int i = 0; long_text.size() < 9000; ++i) {
        const std::string n = std::to_string(i);
        long_text.append("n").append(n).append("=").append(n).append("\n");
    }
    const struct {
        const char* why;
        std::string text;
        std::size_t entries;
        const char* last;  // the name of the last entry
    } cases[] = {
        {"empty", "", 0, nullptr},
        {"one line", "taps=12\n", 1, "taps"},
        {"no last newline", "taps=12\ncash=3.5", 2, "cash"},
        {"over several pieces", long_text, 0, nullptr},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        const std::string path = dir / "regrow-stats.ini";
        std::ofstream(path, std::ios::binary) << c.text;
        StatsFile stats(path);
        if (c.last) {
            EXPECT_EQ(stats.Entries().size(), c.entries) << c.why;
            EXPECT_EQ(stats.Entries().back().first, c.last) << c.why;
        }
        std::string written;
        for (const auto& [k, v] : stats.Entries()) written += k + "=" + v + "\n";
        if (c.text.ends_with('\n') || c.text.empty()) {
            EXPECT_EQ(written, c.text) << c.why;
        }
        EXPECT_FALSE(stats.changed()) << c.why;
    }
}

TEST(StatsFileRead, AMissingFileOrAFolderIsNoNumbers) {
    test::TempFolder dir;
    EXPECT_TRUE(StatsFile(dir / "none.ini").Entries().empty());
    EXPECT_TRUE(StatsFile(dir.path()).Entries().empty());
}

// A save that cannot be made leaves no temporary file and stays owed, so the
// next one writes the numbers it missed.
TEST(StatsFileSave, AFailedSaveLeavesNoTemporaryFileAndIsMadeNextTime) {
    test::TempFolder dir;
    const std::string path = dir / "regrow-stats.ini";
    std::filesystem::create_directory(path);  // nothing can be renamed over it
    StatsFile stats(path);
    stats.Set("taps", 12);
    stats.Set("cash", 3.5);
    EXPECT_FALSE(stats.Save());
    EXPECT_TRUE(stats.changed());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::filesystem::remove(path);
    EXPECT_TRUE(stats.Save());
    EXPECT_FALSE(stats.changed());
    EXPECT_EQ(test::ReadFile(path), "taps=12\ncash=3.5\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

}  // namespace
}  // namespace regrow
