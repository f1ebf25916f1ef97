/*
 * Exercises settings kept as key=value lines, with and without a file behind them. Changes reach
 * the file while the object is still alive, and a second object on the same path reads them back.
 * An in-memory copy and an unwritable path show that the values work without a file.
 */
#include "platform/services/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

TEST(PlayerSettings, ValuesSurviveARestartAndUnknownKeysAreKept) {
    test::TempFolder dir;
    const std::string file = dir / "regrow-settings.ini";
    {
        std::ofstream out(file);
        // One of the four lines has both a key and an equals sign; the other three are gone once
        // the file is rewritten.
        out << "# written by a later build\nfuture.key = kept as it is\nbroken line\n=no key\n";
    }
    {
        PlayerSettings s(file);
        EXPECT_EQ(s.Get("future.key"), "kept as it is");
        s.SetBool("guide", false);
        s.SetNumber("music.volume", 0.25);
        // A line break inside a value would split its entry in two, so it is stored as a space.
        s.Set("name", "two\nlines");
    }
    PlayerSettings again(file);
    EXPECT_FALSE(again.GetBool("guide", true));
    EXPECT_DOUBLE_EQ(again.GetNumber("music.volume", 1), 0.25);
    EXPECT_EQ(again.Get("future.key"), "kept as it is");
    EXPECT_EQ(again.Get("name"), "two lines");
    EXPECT_EQ(test::ReadFile(file), "future.key=kept as it is\nguide=0\nmusic.volume=0.25\nname=two lines\n");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(PlayerSettings, OddValuesFallBackAndOnlyChangesCount) {
    PlayerSettings s;  // in memory
    s.Set("volume", "loud");
    s.Set("flag", "maybe");
    EXPECT_DOUBLE_EQ(s.GetNumber("volume", 0.5), 0.5);
    EXPECT_TRUE(s.GetBool("flag", true));
    EXPECT_EQ(s.Get("missing", "x"), "x");
    auto rev = s.revision();
    s.Set("volume", "loud");
    // Storing the text a key already has leaves the revision alone, so a changed revision means
    // changed settings.
    EXPECT_EQ(s.revision(), rev);
    s.Set("bad key!", "1");
    EXPECT_FALSE(s.Has("bad key!"));
    s.Erase("volume");
    EXPECT_FALSE(s.Has("volume"));
    EXPECT_GT(s.revision(), rev);
}

TEST(PlayerSettings, ACopyIsBoundToNoFileAndNeverWritesIt) {
    test::TempFolder dir;
    const std::string file = dir / "regrow-settings.ini";
    PlayerSettings s(file);
    s.SetAll({{"guide", "0"}, {"guide.done", "3"}});
    const std::string written = test::ReadFile(file);
    EXPECT_EQ(written, "guide=0\nguide.done=3\n");

    PlayerSettings copy = s.InMemoryCopy();
    EXPECT_TRUE(copy.path().empty());
    EXPECT_EQ(copy.Text(), s.Text());
    copy.Set("guide", "1");
    copy.SetAll({{"fullscreen", "1"}});
    copy.Erase("guide.done");
    EXPECT_EQ(test::ReadFile(file), written);
    EXPECT_EQ(s.Get("guide"), "0") << "the settings it was copied from are their own";
    // Entries keep the order they were first set in: guide is changed in place and fullscreen goes
    // to the end.
    EXPECT_EQ(copy.Text(), "guide=1\nfullscreen=1\n");
}

TEST(PlayerSettings, AnUnwritableFolderKeepsTheSettingsInMemory) {
    // Folders cannot be created under /proc, even by root, so the write fails for whoever runs the
    // test.
    PlayerSettings s("/proc/regrow-no-such-folder/regrow-settings.ini");
    s.SetBool("guide", false);
    EXPECT_TRUE(s.writeFailed());
    EXPECT_FALSE(s.GetBool("guide", true));
}

}  // namespace
}  // namespace regrow
