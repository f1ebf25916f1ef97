/*
 * Checks how settings text is parsed and how several files are laid over one another, with the
 * built-in defaults underneath.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "shell/settings.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

TEST(Settings, LinesOverrideOnlyTheKeysTheyName) {
    // The sample mixes a capital in the key, padding, quotes and a carriage return, none of which
    // may end up in a value. The linkedin line starts with a semicolon, so its default stays.
    Settings s = ParseSettings(
        "# makers' pages\n"
        "[links]\n"
        "  Facebook = https://pages.test/fb  \n"
        "instagram=\"https://pages.test/ig\"\r\n"
        "; linkedin=https://ignored.test\n"
        "unknown=1\n"
        "no equals sign\n");
    EXPECT_EQ(s.facebook, "https://pages.test/fb");
    EXPECT_EQ(s.instagram, "https://pages.test/ig");
    EXPECT_EQ(s.linkedin, Settings{}.linkedin);

    EXPECT_EQ(ParseSettings("linkedin=\n").linkedin, "");  // an empty value turns the link off
}

TEST(Settings, LaterFilesWinAndMissingFilesAreSkipped) {
    test::TempFolder dir;
    const std::string a = dir / "a.ini", b = dir / "b.ini";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // LoadSettings reads it.
    std::ofstream(a) << "facebook=https://a.test\ninstagram=https://a.test/ig\n";
    std::ofstream(b) << "facebook=https://b.test\n";

    Settings s = LoadSettings({dir / "missing.ini", a, b});
    // b.ini comes later and wins for facebook, but it does not name instagram, so a.ini's value
    // remains.
    EXPECT_EQ(s.facebook, "https://b.test");
    EXPECT_EQ(s.instagram, "https://a.test/ig");
    EXPECT_EQ(s.linkedin, Settings{}.linkedin);

    EXPECT_EQ(LoadSettings({}).facebook, Settings{}.facebook);
}

}  // namespace
}  // namespace regrow
