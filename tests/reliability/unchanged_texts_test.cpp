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
#include "records/saving.h"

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

struct Played {
    std::vector<std::uint64_t> frames;
    std::vector<std::pair<std::string, std::string>> entries;
    bool finished = false;
};

// A new game for a quarter of an hour, then a new start on the same save
// that continues it to the end, so the loads are compared too.
Played Play(bool everyText) {
    std::optional<saving::WriteEveryText> every;
    if (everyText) every.emplace();
    DigestStore store;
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

TEST(UnchangedTexts, AWholeGameStoresAndReadsTheSameTextsFrameByFrameAsWritingEveryText) {
    const Played kept = Play(false);
    const Played written = Play(true);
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

}  // namespace
}  // namespace regrow
