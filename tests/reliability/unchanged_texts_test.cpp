// A record whose fields did not change keeps its text instead of being
// serialized again. Held here against serializing every record on every
// store, over a whole seeded game: what is stored and read back, frame by
// frame, must not differ by a byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/autoplay_runner.h"
#include "content/game_scene.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "records/saving.h"
#include "support/save_rows.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

// Keeps, for each flush, a digest of every text stored and read since the
// one before, in order, with its key. 64 bits a frame: two runs whose texts
// differ anywhere in a frame get different digests for it.
class DigestStore : public MemoryStore {
public:
    void SetString(std::string_view key, std::string_view value) override {
        Mix('s', key, value);
        MemoryStore::SetString(key, value);
    }
    std::string GetString(std::string_view key) const override {
        std::string value = MemoryStore::GetString(key);
        Mix('g', key, value);
        return value;
    }
    void EraseAll() override {
        Mix('e', {}, {});
        MemoryStore::EraseAll();
    }
    void Flush() override {
        frames_.push_back(digest_);
        digest_ = 0;
        MemoryStore::Flush();
    }
    const std::vector<std::uint64_t>& frames() const { return frames_; }

private:
    void Mix(char op, std::string_view key, std::string_view value) const {
        const std::hash<std::string_view> hash;
        for (std::uint64_t part : {std::uint64_t(op), hash(key), hash(value), std::uint64_t(value.size())})
            digest_ = (digest_ ^ part) * 0x100000001b3ull;
    }

    mutable std::uint64_t digest_ = 0;
    std::vector<std::uint64_t> frames_;
};

// The save file's store, as the game uses it, with a digest of everything it
// holds at each flush: what a record stored again unchanged skips must leave
// every key's text as storing it would.
class HeldStore : public PrefsStore {
public:
    explicit HeldStore(const std::string& path) : store_(SqliteStore::Open(path, &log_)) {}
    void SetString(std::string_view key, std::string_view value) override { store_->SetString(key, value); }
    void SetStringAgain(std::string_view key, std::string_view value, bool same, Mark& mark) override {
        store_->SetStringAgain(key, value, same, mark);
    }
    std::string GetString(std::string_view key) const override { return store_->GetString(key); }
    void EraseAll() override { store_->EraseAll(); }
    void Flush() override {
        std::uint64_t digest = 0;
        const std::hash<std::string> hash;
        for (const auto& [key, value] : store_->Entries())
            for (std::uint64_t part : {hash(key), hash(value)}) digest = (digest ^ part) * 0x100000001b3ull;
        frames_.push_back(digest);
        store_->Flush();
    }
    void Checkpoint(bool full) override { store_->Checkpoint(full); }
    void Backup() override { store_->Backup(); }
    std::vector<std::pair<std::string, std::string>> Entries() const override { return store_->Entries(); }
    const std::vector<std::uint64_t>& frames() const { return frames_; }
    void Close() { store_.reset(); }

private:
    DebugLog log_;
    std::unique_ptr<SqliteStore> store_;
    std::vector<std::uint64_t> frames_;
};

struct Played {
    std::vector<std::uint64_t> frames;
    std::vector<std::pair<std::string, std::string>> entries;
    bool finished = false;
};

// A new game for a quarter of an hour, then a new start on the same save
// that continues it to the end, so the loads are compared too.
template <class Store>
Played PlayOn(Store& store, bool everyText) {
    std::optional<saving::WriteEveryText> every;
    if (everyText) every.emplace();
    Played played;
    for (bool newGame : {true, false}) {
        HeadlessDriver driver(store, 1);
        content::RegisterScenes(driver.engine());
        driver.LoadScene("Menu");
        autoplay::AutoplayOptions o;
        o.newGame = newGame;
        o.seed = 1;
        o.maxMinutes = newGame ? 15 : 300;
        std::ostringstream out;
        played.finished = autoplay::RunAutoplay(driver, o, out).finished;
    }
    played.frames = store.frames();
    played.entries = store.Entries();
    return played;
}

Played Play(bool everyText) {
    DigestStore store;
    return PlayOn(store, everyText);
}

// The whole game on a save file: the texts it holds after every frame, and
// the rows the file keeps at the end.
Played PlayOnFile(bool everyText, std::map<std::string, std::string>& rows) {
    test::TempFolder folder;
    HeldStore store(folder / "save.db");
    Played played = PlayOn(store, everyText);
    store.Close();
    rows = test::ReadRows(folder / "save.db");
    return played;
}

void ExpectSame(const Played& kept, const Played& written) {
    ASSERT_TRUE(written.finished) << "the game was played to its end";
    ASSERT_GT(written.frames.size(), 100000u);
    std::size_t firstDifferent = 0;
    while (firstDifferent < kept.frames.size() && firstDifferent < written.frames.size() &&
           kept.frames[firstDifferent] == written.frames[firstDifferent])
        ++firstDifferent;
    EXPECT_EQ(firstDifferent, written.frames.size()) << "the stored or read texts differ from this flush on";
    EXPECT_EQ(kept.frames.size(), written.frames.size());
    ASSERT_EQ(kept.entries.size(), written.entries.size());
    for (std::size_t i = 0; i < kept.entries.size(); ++i) {
        EXPECT_EQ(kept.entries[i].first, written.entries[i].first);
        EXPECT_TRUE(kept.entries[i].second == written.entries[i].second)
            << "the last text of " << kept.entries[i].first;
    }
}

TEST(UnchangedTexts, AWholeGameStoresAndReadsTheSameTextsFrameByFrameAsWritingEveryText) {
    ExpectSame(Play(false), Play(true));
}

TEST(UnchangedTexts, ASaveFileHoldsTheSameTextsFrameByFrameAsWhenEveryTextIsStoredAgain) {
    std::map<std::string, std::string> keptRows, writtenRows;
    const Played kept = PlayOnFile(false, keptRows);
    const Played written = PlayOnFile(true, writtenRows);
    ExpectSame(kept, written);
    EXPECT_EQ(writtenRows.size(), 17u);
    EXPECT_TRUE(keptRows == writtenRows) << "the rows of the file at the end";
}

}  // namespace
}  // namespace regrow
