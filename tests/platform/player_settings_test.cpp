#include "platform/services/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace regrow {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlayerSettings, ValuesSurviveARestartAndUnknownKeysAreKept) {
    auto dir = std::filesystem::temp_directory_path() / ("regrow-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "regrow-settings.ini";
    {
        std::ofstream out(file);
        out << "# written by a later build\nfuture.key = kept as it is\nbroken line\n=no key\n";
    }
    {
        PlayerSettings s(file.string());
        EXPECT_EQ(s.Get("future.key"), "kept as it is");
        s.SetBool("guide", false);
        s.SetNumber("music.volume", 0.25);
        s.Set("name", "two\nlines");
    }
    PlayerSettings again(file.string());
    EXPECT_FALSE(again.GetBool("guide", true));
    EXPECT_DOUBLE_EQ(again.GetNumber("music.volume", 1), 0.25);
    EXPECT_EQ(again.Get("future.key"), "kept as it is");
    EXPECT_EQ(again.Get("name"), "two lines");
    EXPECT_EQ(ReadAll(file), "future.key=kept as it is\nguide=0\nmusic.volume=0.25\nname=two lines\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::filesystem::remove_all(dir);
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
    EXPECT_EQ(s.revision(), rev);
    s.Set("bad key!", "1");
    EXPECT_FALSE(s.Has("bad key!"));
    s.Erase("volume");
    EXPECT_FALSE(s.Has("volume"));
    EXPECT_GT(s.revision(), rev);
}

TEST(PlayerSettings, AnUnwritableFolderKeepsTheSettingsInMemory) {
    PlayerSettings s("/proc/regrow-no-such-folder/regrow-settings.ini");
    s.SetBool("guide", false);
    EXPECT_TRUE(s.writeFailed());
    EXPECT_FALSE(s.GetBool("guide", true));
}

}  // namespace
}  // namespace regrow
