// An ended game seen again from the menu, on the real binary: each CONTINUE
// must show the result the game ended with, not a longer or tappier one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "records/data.h"
#include "records/keys.h"
#include "platform/store/record_json.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::vector<std::string> Summaries(const std::string& dump) {
    std::vector<std::string> out;
    for (std::size_t at = dump.find("Canvas/TimerText "); at != std::string::npos;
         at = dump.find("Canvas/TimerText ", at + 1))
        out.push_back(dump.substr(at, dump.find('\n', at) - at));
    return out;
}

TEST(EndedGameResult, ThreeContinuesOfAWonGameShowTheSameSecondsAndTaps) {
    test::TempFolder dir;
    const std::string save = dir / "regrow.db";
    {
        auto store = SqliteStore::Open(save, nullptr);
        ASSERT_TRUE(store);
        auto put = [&](std::string_view key, auto fill) {
            Data d;
            fill(d);
            std::string text;
            WriteRecord(d, text);
            store->SetString(key, text);
        };
        put(keys::MyOxygenData, [](Data& d) {
            d.oxygenAffect = 1.4e7f;
            d.bar = 1;
        });
        put(keys::MyTimerData, [](Data& d) { d.timer = 2489.4f; });
        put(keys::MyTapData, [](Data& d) { d.tapCount = 6449; });
        put(keys::MySoundAudio, [](Data& d) { d.first = false; });  // CONTINUE is offered
        store->Flush();
    }
    // CONTINUE as a finger presses it: the touch ends in the game's first frame.
    std::string script = "frames 1\n";
    for (int i = 0; i < 3; ++i)
        script +=
            "touch 540 920\npress Canvas/MainMenu/Continue\nframes 2\nwait 6\ndump Canvas/TimerText\n"
            "press Canvas/TimerText/HomeButton\nframes 2\n";
    const std::string scriptPath = dir / "continue.txt";
    std::ofstream(scriptPath) << script;

    const std::string dump =
        RunCommand(std::string(REGROW_BINARY) + " --headless --save " + save + " --script " + scriptPath + " 2>&1");
    const auto shown = Summaries(dump);
    ASSERT_EQ(shown.size(), 3u) << dump;
    for (const std::string& s : shown)
        EXPECT_NE(s.find("IN 2489 SECONDS\\n\\n YOU CLICKED 6449 TIMES!!!"), std::string::npos) << s;
}

}  // namespace
}  // namespace regrow
