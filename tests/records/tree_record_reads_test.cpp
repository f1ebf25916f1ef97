/*
 * Checks that several readers of one record text get what separate reads would have given them,
 * values and log lines alike. Each test builds a record, writes it as text and passes that text to
 * one TreeRecordReads more than once. A text can name scene objects, so reads go through a world's
 * context, and a result may be reused only until Forget is called, since an object can vanish
 * between frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/asset.h"
#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"
#include "platform/store/memory_store.h"
#include "platform/store/record_json.h"
#include "records/planted_trees.h"
#include "support/record_world.h"
#include "records/tree_record_reads.h"

namespace regrow {
namespace {

using World = test::RecordWorld;

std::string Text(const PlantedTrees& t) {
    std::string out;
    WriteRecord(t, out);
    return out;
}

// Sets an object reference, a number, a flag and a list entry, so a comparison of texts covers
// each kind of value. Every call creates another Tree in the scene.
std::string TreesText(World& w, int level) {
    PlantedTrees t;
    t.plant[0] = w.engine.scene().Create("Tree");
    t.level[0] = level;
    t.isUnlocked[3] = true;
    t.openSeeds.push_back(true);
    return Text(t);
}

// Each reader gets what a read of its own would give, in lists of its own.
TEST(TreeRecordReads, EveryReaderGetsItsOwnCopyOfWhatTheTextHolds) {
    World w;
    TreeRecordReads reads;
    const std::string text = TreesText(w, 2);
    auto first = reads.Read(text, w.ctx(), "MyDataPlant");
    auto second = reads.Read(text, w.ctx(), "MyDataPlant");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Text(*first), text);
    EXPECT_EQ(Text(*second), text);
    first->level[0] = 3;
    first->openSeeds.push_back(false);
    EXPECT_EQ(second->level[0], 2);
    EXPECT_EQ(second->openSeeds.size(), 1u);
    EXPECT_EQ(Text(*reads.Read(text, w.ctx(), "MyDataPlant")), text);
    EXPECT_EQ(w.log.count(), 0u);
}

TEST(TreeRecordReads, OtherTextOrAForgottenFrameIsReadAnew) {
    World w;
    TreeRecordReads reads;
    const std::string two = TreesText(w, 2);
    const std::string three = TreesText(w, 3);
    EXPECT_EQ(reads.Read(two, w.ctx(), "MyDataPlant")->level[0], 2);
    EXPECT_EQ(reads.Read(three, w.ctx(), "MyDataPlant")->level[0], 3);
    EXPECT_FALSE(reads.Read("", w.ctx(), "MyDataPlant"));

    // An object the text names that is gone by the next frame reads empty then.
    auto held = reads.Read(two, w.ctx(), "MyDataPlant");
    ASSERT_TRUE(held && held->plant[0]);
    // The order matters: the step lets the destruction take effect, and Forget then makes the same
    // text be looked up against the changed scene.
    w.engine.scene().Destroy(held->plant[0].get());
    w.engine.Step(FrameTime::kFixedStep);
    reads.Forget();
    EXPECT_FALSE(reads.Read(two, w.ctx(), "MyDataPlant")->plant[0]);
}

// The log says what reads of their own would have said.
TEST(TreeRecordReads, DamagedTextIsNoRecordAndLogsAsEveryReadWould) {
    World shared, own;
    TreeRecordReads reads;
    // Three rounds show that a failed read is logged again each time, not just on the first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(reads.Read("{\"level\":[", shared.ctx(), "MyDataPlant"));
        EXPECT_FALSE(ReadRecord<PlantedTrees>("{\"level\":[", own.ctx(), "MyDataPlant"));
    }
    EXPECT_GT(own.log.count(), 0u);
    EXPECT_EQ(shared.log.count(), own.log.count());
    EXPECT_EQ(shared.log.lines(), own.log.lines());
}

}  // namespace
}  // namespace regrow
