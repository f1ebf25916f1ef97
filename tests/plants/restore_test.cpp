/*
 * Saves a record of planted trees, starts the scene and checks that the trees return to their
 * slots with the same species, time left, stage and level. Save has to come before Start. The
 * first frame after Start puts the trees back and the second is the first one that counts time for
 * them, which is why expected timers are one step behind the number of frames run. Other cases
 * feed in an empty store, an unregistered species, lists of odd lengths and bad slot numbers.
 */
#include <gtest/gtest.h>

#include "support/growth_world.h"

namespace regrow::test {
namespace {

struct StoredTree {
    int slot;
    const Plant* species;
    float left;
    int stage;
    bool grown;
    int level;
};

// Builds a record with 15 seed flags, closed unless a tree is listed. Slots must lie in 0 to 14,
// since they index the lists directly. Listed trees are also marked unlocked, with their sprite
// matched and their timer active, so a test has to give just the state it cares about.
PlantedTrees RecordOf(std::initializer_list<StoredTree> trees) {
    PlantedTrees r;
    for (int i = 0; i < 15; ++i) r.openSeeds.push_back(false);
    for (const StoredTree& t : trees) {
        const auto s = static_cast<std::size_t>(t.slot);
        r.openSeeds[s] = true;
        r.isUnlocked[s] = true;
        r.plantType[s] = t.species;
        r.currentGrowTime[s] = t.left;
        r.indexGrowSprite[s] = t.stage;
        r.plantGrowed[s] = t.grown;
        r.spriteMatched[s] = true;
        r.growTimerActive[s] = true;
        r.level[s] = t.level;
    }
    return r;
}

TEST(RestoreTest, SavedTreesComeBackInTheirSlotsWithTheirState) {
    GrowthWorld g;
    // Of 20 s in all, 12 s left is still more than half, so the growing tree is expected to show
    // stage 0.
    g.values[1].growTime = 20;
    g.Save(RecordOf({{2, g.species[1].asset, 12, 0, false, 1}, {7, g.species[0].asset, 0, 2, true, 2}}));
    g.Start();
    g.Frames(1);

    for (int i = 0; i < 15; ++i) {
        const TreeSlot& t = g.slots[static_cast<std::size_t>(i)];
        const bool planted = i == 2 || i == 7;
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(t.obj->shownSelf(), planted);
        // A planted tree hangs under the shared holder while its seed area is hidden; an empty
        // slot is the other way round.
        EXPECT_EQ(t.obj->parent() == g.plantedHolder, planted);
        EXPECT_EQ(t.area->shownSelf(), !planted);
    }

    const float before = g.oxygen->oxygenAffect;
    g.Frames(1);  // the trees' first frame
    const TreeSlot& growing = g.slots[2];
    EXPECT_EQ(growing.grow->plant, g.species[1].asset);
    EXPECT_EQ(growing.grow->timer, 12 - GrowthWorld::kDt) << "continues from 12 s";
    EXPECT_EQ(growing.StageShown(), 0);
    EXPECT_EQ(growing.grow->level, 1);
    EXPECT_FALSE(growing.grow->plantGrowed);

    const TreeSlot& adult = g.slots[7];
    EXPECT_EQ(adult.grow->plant, g.species[0].asset);
    EXPECT_EQ(adult.StageShown(), 2);
    EXPECT_EQ(adult.grow->growState, GrowState::level2);
    EXPECT_EQ(adult.AdultPicture(), g.species[0].levels[0]);
    // Just the grown tree adds oxygen: power 5 at level 2 gives 5 + 5/3 in the frame, and the
    // growing one gives nothing.
    EXPECT_EQ(g.oxygen->oxygenAffect, before + 5.0f + 5.0f / 3.0f) << "oxygen from its first frame";
    EXPECT_TRUE(g.plantSystem->openSeeds[2] && g.plantSystem->openSeeds[7]);
}

TEST(RestoreTest, ANewGameRestoresNothing) {
    GrowthWorld g;
    g.Start();
    g.Frames(3);
    for (const TreeSlot& t : g.slots) {
        EXPECT_FALSE(t.obj->shownSelf());
        EXPECT_TRUE(t.area->shownSelf());
    }
}

TEST(RestoreTest, APlantedTreeSurvivesARestart) {
    GrowthWorld g;
    g.Start();
    g.PlantIn(5, 0);
    g.Frames(10);
    const float stored = 6 - 9 * GrowthWorld::kDt;  // the planting record trails the tree by a frame

    g.Start();  // the player comes back
    // One frame restores 6 - 9 * 0.25 = 3.75 s, and the next takes it down to 3.5 s.
    g.Frames(2);
    TreeSlot& back = g.slots[5];
    EXPECT_TRUE(back.obj->shownSelf());
    EXPECT_EQ(back.grow->plant, g.species[0].asset);
    EXPECT_EQ(back.grow->timer, stored - GrowthWorld::kDt);
}

// Limits come from the species when the tree was identified in an earlier run.
TEST(RestoreTest, ARestoredTreeKeepsItsSpeciesStages) {
    GrowthWorld g;  // Mushro: 6 s, leafy from 3 s left
    g.Save(RecordOf({{1, g.species[0].asset, 2.5f, 1, false, 1}}));
    g.Start();
    g.Frames(2);
    TreeSlot& t = g.slots[1];
    // Both limits are fractions of the species' 6 s: a half is 3 s and a third is 2 s. The saved
    // 2.5 s lies between them, which is stage 1.
    EXPECT_EQ(t.grow->saplingTime, 3.0f);
    EXPECT_EQ(t.grow->leafyTime, 2.0f);
    EXPECT_EQ(t.StageShown(), 1);
    g.Frames(9);  // 2.25 s more
    EXPECT_EQ(t.StageShown(), 2);
    EXPECT_TRUE(t.grow->plantGrowed);
}

TEST(RestoreTest, ATreeOfAnUnknownSpeciesHoldsStillAndAddsNothing) {
    GrowthWorld g;
    Plant oak;  // not among the game's species
    oak.assetName = "Oak";
    g.Save(RecordOf({{3, &oak, 4.0f, 1, true, 2}}));
    g.Start();
    // Twenty frames are 5 s, longer than the 4 s left, so a running countdown would have ended by
    // now.
    g.Frames(20);
    TreeSlot& t = g.slots[3];
    EXPECT_TRUE(t.obj->shownSelf());
    EXPECT_EQ(t.grow->plant, nullptr);
    EXPECT_EQ(t.grow->timer, 4.0f);
    EXPECT_EQ(t.StageShown(), 1);
    EXPECT_EQ(g.oxygen->oxygenAffect, 0.0f);
    EXPECT_FALSE(t.button->shownSelf());
    EXPECT_EQ(g.plantSystem->data.currentGrowTime[3], 4.0f) << "its state is still saved";
}

// The stored list may come from a record of another size: restore what the
// scene has slots for, and nothing beyond.
TEST(RestoreTest, StoredListsOfAnotherLengthStayInsideTheScene) {
    for (std::size_t length : {3u, 20u}) {
        SCOPED_TRACE("openSeeds of " + std::to_string(length));
        GrowthWorld g;
        PlantedTrees r;
        r.openSeeds.vec().assign(length, true);
        g.Save(r);
        g.Start();
        // Cut after Start but before the first frame, because the trees are put back in that
        // frame. With 20 flags, slots 0 to 11 return and 12 to 14 stay hidden; with 3 flags, slots
        // 0 to 2 return.
        g.plantSystem->holders.resize(12);  // a scene short of slots
        g.Frames(2);
        for (std::size_t i = 0; i < 15; ++i) {
            const bool restored = i < length && i < 12;
            EXPECT_EQ(g.slots[i].obj->shownSelf(), restored) << "slot " << i;
        }
    }
}

TEST(RestoreTest, ValuesTakesTheLevelOfTheTreesOwnRecord) {
    GrowthWorld g;
    PlantedTrees own;
    own.level[4] = 3;
    std::string json;
    WriteRecord(own, json);
    // Levels come from a record under a key of their own, written here straight into the store so
    // that Start can load it.
    g.w.store.SetString(keys::MyDataPlant, json);
    g.Start();
    TreeSlot& t = g.PlantIn(4, 0);
    g.Frames(1);
    RestorePlants* restore = g.w.scene().FindSingle<RestorePlants>();
    restore->Values(t.obj);
    EXPECT_EQ(t.grow->level, 3);
    // A null object and slot 99, outside the 15 slots, must both be ignored, so the level stays at
    // 3.
    restore->Values(nullptr);
    t.grow->slotIndex = 99;
    restore->Values(t.obj);
    EXPECT_EQ(t.grow->level, 3);
}

}  // namespace
}  // namespace regrow::test
