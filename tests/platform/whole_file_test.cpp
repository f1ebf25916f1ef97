#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/services/whole_file.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

// What the import, the settings and the stats file are given to read: a
// file's bytes, or a plain "cannot" (a folder opens, then fails to read).
TEST(WholeFile, ReadsWhatWasWrittenAndSaysWhenItCannot) {
    test::TempFolder dir;
    const std::string file = dir / "a.txt";
    const std::string bytes(10000, 'x');
    ASSERT_TRUE(WriteWholeFile(file, bytes));
    std::string out = "left over";
    EXPECT_TRUE(ReadWholeFile(file, out));
    EXPECT_EQ(out, bytes);

    const std::string folder = dir / "folder";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {folder, dir / "missing"}) {
        out = "left over";
        EXPECT_FALSE(ReadWholeFile(path, out)) << path;
        EXPECT_TRUE(out.empty()) << path;
    }
}

}  // namespace
}  // namespace regrow
