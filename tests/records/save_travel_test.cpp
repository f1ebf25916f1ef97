/*
 * Checks that a game's records and statistics survive the trip into an export file and back, and
 * that a file which is damaged or foreign is turned away with a reason. The first tests call the
 * writer and the reader directly, on contents taken from a minute of headless play in memory. The
 * later ones run the travel command on SQLite saves in temporary folders, where settings and
 * statistics lie beside the save. There each store is opened in a scope of its own, so it is gone
 * before a command opens the same file.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/travel_command.h"
#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "records/keys.h"
#include "records/stats_file.h"
#include "records/travel/import_check.h"
#include "records/travel/save_file.h"
#include "records/travel/save_transfer.h"
#include "support/reliability_support.h"

namespace regrow {
namespace {

using travel::SaveContents;

// A game a minute in, with trees planted by the built-in player's first taps.
void PlayAMinute(PrefsStore& store, const std::string& settingsPath = {}) {
    HeadlessDriver d(store, 7, settingsPath);
    content::RegisterScenes(d.engine());
    d.LoadScene("Game");
    // 3600 frames make the minute, at 60 frames a second.
    for (int i = 0; i < 3600; ++i) d.Frame();
    d.engine().Shutdown();
}

// The minute is played on the first call only. Later callers get the same store by const
// reference, so a test that wants other contents has to change a copy.
const MemoryStore& PlayedStore() {
    static MemoryStore store = [] {
        MemoryStore s;
        PlayAMinute(s);
        return s;
    }();
    return store;
}

// Keys go in by the order of kAll, and the damage cases below lean on that: keys[0] is MyData and
// the last one is MySound. The single statistic is made up here, since a memory store has no
// statistics file beside it.
SaveContents ContentsOf(const PrefsStore& store) {
    SaveContents c;
    for (std::string_view key : keys::kAll) c.keys.emplace_back(key, store.GetString(key));
    c.stats = {{"taps", "12"}};
    return c;
}

// Changes the first match only. Text without a match comes back as it was, so a damage case built
// on a wrong pattern would import cleanly and fail its own check.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(SaveTravel, AnExportedGameReadsBackWholeWithItsStatistics) {
    const SaveContents c = ContentsOf(PlayedStore());
    // Two empty records would also compare equal below, so the played game must really hold
    // something.
    ASSERT_FALSE(c.keys[0].second.empty());
    const std::string file = travel::WriteSaveFile(c, "2026-12-26");
    ASSERT_TRUE(file.starts_with("regrow-save 1\n"));
    auto back = travel::ReadImport(file);
    ASSERT_TRUE(back.contents) << back.refusal;
    EXPECT_EQ(back.contents->keys, c.keys);
    EXPECT_EQ(back.contents->stats, c.stats);
    EXPECT_EQ(travel::ExportFileName("2026-12-26"), "regrow-2026-12-26.regrow");
}

TEST(SaveTravel, DamagedTruncatedForeignAndNewerFilesAreRefusedWithAReason) {
    const SaveContents good = ContentsOf(PlayedStore());
    const std::string file = travel::WriteSaveFile(good, "2026-12-26");
    // The change is made before the file is written. The file is therefore whole as a file, and
    // the refusal has to come from what it contains.
    auto with = [&](auto change) {
        SaveContents c = good;
        change(c);
        return travel::WriteSaveFile(c, "2026-12-26");
    };
    std::string flipped = file;
    // Flipping the lowest bit keeps the length, for example '0' (0x30) turns into '1' (0x31), so
    // this must be told apart from a file cut short.
    flipped[file.size() / 2] ^= 0x01;
    const std::string treeText = PlayedStore().GetString(keys::myJsonSeeds);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"another program's file", "SQLite format 3\0\0\0\0", "not a regrow save"},
        {"cut in its middle", file.substr(0, file.size() / 2), "cut short"},
        {"cut before its last line break", file.substr(0, file.size() - 1), "cut short"},
        {"one bit changed", flipped, "damaged"},
        {"a newer format", Replace(file, "regrow-save 1\n", "regrow-save 2\n"), "newer regrow"},
        {"line ends changed", Replace(file, "\nkey MyData ", "\r\nkey MyData "), "damaged"},
        {"a key no game has", with([](SaveContents& c) { c.keys.emplace_back("MyCheat", "{}"); }), "\"MyCheat\""},
        {"a key missing", with([](SaveContents& c) { c.keys.pop_back(); }), "lacks \"MySound\""},
        {"a key twice", with([](SaveContents& c) { c.keys.push_back(c.keys[0]); }), "twice"},
        {"a record of wrong types", with([](SaveContents& c) { c.keys[0].second = "{\"cashData\":\"lots\"}"; }),
         "\"MyData\" is damaged"},
        {"a tree record under a cash key", with([&](SaveContents& c) { c.keys[0].second = treeText; }),
         "\"MyData\" is damaged"},
        {"half a record", with([](SaveContents& c) { c.keys[1].second.resize(c.keys[1].second.size() / 2); }),
         "damaged"},
        {"a statistic that is no number", with([](SaveContents& c) {
             c.stats = {{"taps", "many"}};
         }),
         "\"taps\""},
    };
    for (const Case& k : cases) {
        auto r = travel::ReadImport(k.bytes);
        EXPECT_FALSE(r.contents) << k.what;
        EXPECT_NE(r.refusal.find(k.reason), std::string::npos) << k.what << ": " << r.refusal;
    }
}

// The command line on a real save file and the files beside it.
struct SaveFolder {
    // The folder comes first because both paths below are built from it, and members are
    // initialised in the order they are declared.
    test::TempFolder dir;
    std::string save = dir / "regrow.db";
    std::string settings = dir / "regrow-settings.ini";

    // Puts the save path ahead of the arguments, so {"--export", x} is parsed as {"--save", save,
    // "--export", x}. The error text replaces whatever err held; without err it is dropped and
    // only the status tells of a failure.
    int Run(std::vector<std::string> args, std::string* err = nullptr) {
        args.insert(args.begin(), {"--save", save});
        auto parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        std::ostringstream out, errs;
        int status = RunTravelCommand(parsed.options, save, settings, out, errs);
        if (err) *err = errs.str();
        return status;
    }
    std::vector<std::pair<std::string, std::string>> Keys() {
        // The log is declared before the store is opened, so it outlives the temporary store that
        // holds its address.
        DebugLog log;
        return SqliteStore::Open(save, &log)->Entries();
    }
};

TEST(SaveTravel, TheCommandLineExportsImportsAndUndoes) {
    SaveFolder a, b;
    {
        DebugLog log;
        auto store = SqliteStore::Open(a.save, &log);
        PlayAMinute(*store, a.settings);
    }
    // A number known beforehand is added once the play is over: b must show the same 3 after the
    // import and no such entry after the undo.
    StatsFile statsA(StatsFile::PathBeside(a.settings));
    statsA.Set("coins.taken", 3);
    statsA.Save();
    const std::string exported = a.dir / "regrow-2026-12-26.regrow";
    ASSERT_EQ(a.Run({"--export", exported}), 0);

    // b holds a game of its own, which the import replaces and UNDO IMPORT brings back.
    {
        DebugLog log;
        auto store = SqliteStore::Open(b.save, &log);
        store->SetString(keys::MyTapData, "{\"tapCount\":5}");
        store->Flush();
    }
    const auto before = b.Keys();
    ASSERT_EQ(b.Run({"--import", exported}), 0);
    EXPECT_EQ(b.Keys(), a.Keys());
    EXPECT_EQ(StatsFile(StatsFile::PathBeside(b.settings)).Get("coins.taken"), 3);
    const auto files = travel::TravelFiles::Beside(b.settings);
    ASSERT_TRUE(travel::CanUndoImport(files));
    {
        // The undo works on an open store, unlike the commands above. The scope ends before Keys()
        // opens the file again.
        DebugLog log;
        auto store = SqliteStore::Open(b.save, &log);
        EXPECT_TRUE(travel::UndoImport(*store, files).done);
    }
    EXPECT_EQ(b.Keys(), before);
    // An undo is used up once done, and it takes the imported statistics away along with the
    // records.
    EXPECT_FALSE(travel::CanUndoImport(files));
    EXPECT_FALSE(StatsFile(StatsFile::PathBeside(b.settings)).Has("coins.taken"));
}

TEST(SaveTravel, ARefusedImportLeavesTheSaveByteForByte) {
    SaveFolder a;
    {
        DebugLog log;
        auto store = SqliteStore::Open(a.save, &log);
        PlayAMinute(*store, a.settings);
    }
    const std::string good = a.dir / "good.regrow";
    ASSERT_EQ(a.Run({"--export", good}), 0);
    std::string bytes = test::ReadFile(good);
    const std::string bad = a.dir / "bad.regrow";
    test::WriteFile(bad, bytes.substr(0, bytes.size() - 40));

    // Takes names as well as bytes, so a file left behind by a refused import shows up just as a
    // changed one does. good.regrow and bad.regrow do not start with "regrow" and stay out of it.
    // Sorting makes two listings comparable whatever order the folder gives.
    const auto names = [&] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const std::string& n : a.dir.Starting("regrow")) all.emplace_back(n, test::ReadFile(a.dir / n));
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = names();
    std::string err;
    EXPECT_EQ(a.Run({"--import", bad}, &err), 1);
    EXPECT_EQ(err, "regrow: not imported: the file is cut short\n");
    EXPECT_EQ(a.Run({"--import", a.dir / "missing.regrow"}, &err), 1);
    EXPECT_EQ(err, "regrow: cannot read " + (a.dir / "missing.regrow") + "\n");
    EXPECT_EQ(names(), before);

    SaveFolder empty;
    EXPECT_EQ(empty.Run({"--export", empty.dir / "x.regrow"}, &err), 1);
    EXPECT_EQ(err, "regrow: there is no save at " + empty.save + "\n");
}

}  // namespace
}  // namespace regrow
