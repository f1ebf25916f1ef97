#include <gtest/gtest.h>

#include "support/growth_world.h"

namespace regrow::test {
namespace {

// Mushro grows in 6 s: sapling above 3 s left, leafy below, adult at 0.
// Frames are 0.25 s, so the countdown lands exactly on both limits.
TEST(GrowthTest, StagesAndBarFollowTheCountdown) {
    GrowthWorld g;
    g.Start();
    TreeSlot& t = g.PlantIn(4, 0);

    struct Row {
        int frame;
        float left;
        int stage;  // picture shown: 0 sapling, 1 leafy, 2 adult
        GrowState state;
        bool grown;
        bool barShown;
    };
    // Frame 12 sits exactly on G/2 and frame 16 on G/3: both keep the stage
    // of the frame before.
    const Row rows[] = {
        {1, 5.75f, 0, GrowState::sapling, false, true}, {11, 3.25f, 0, GrowState::sapling, false, true},
        {12, 3.0f, 0, GrowState::sapling, false, true}, {13, 2.75f, 1, GrowState::leafy, false, true},
        {16, 2.0f, 1, GrowState::leafy, false, true},   {23, 0.25f, 1, GrowState::leafy, false, true},
        {24, 0.0f, 2, GrowState::adult, true, true},    {25, 0.0f, 2, GrowState::adult, true, false},
        {40, 0.0f, 2, GrowState::adult, true, false},
    };
    int frame = 0;
    float lastFill = 1;
    for (const Row& r : rows) {
        while (frame < r.frame) {
            g.Frames(1);
            ++frame;
            EXPECT_LE(t.fill->fillAmount(), lastFill) << "the bar only empties, frame " << frame;
            lastFill = t.fill->fillAmount();
        }
        SCOPED_TRACE("frame " + std::to_string(r.frame));
        EXPECT_EQ(t.grow->timer, r.left);
        EXPECT_EQ(t.StageShown(), r.stage);
        EXPECT_EQ(t.grow->indexGrowSprite, r.stage);
        EXPECT_EQ(t.grow->growState, r.state);
        EXPECT_EQ(t.grow->plantGrowed, r.grown);
        EXPECT_EQ(t.bar->shownSelf(), r.barShown);
        EXPECT_FLOAT_EQ(t.fill->fillAmount(), r.left / 6.0f);
    }
    EXPECT_EQ(t.grow->plant, g.species[0].asset);
    EXPECT_EQ(t.sapling->Get<Image>()->sprite, g.species[0].stages[0]);
    EXPECT_EQ(t.AdultPicture(), g.species[0].stages[2]);
    EXPECT_EQ(t.grow->level, 1) << "a new slot runs as level 1";
}

TEST(GrowthTest, IdentifiesTheSpeciesByTheVerySeedPicture) {
    GrowthWorld g;
    g.Start();
    TreeSlot& sakura = g.PlantIn(0, 1);
    TreeSlot& stranger = g.slots[1];
    Sprite lookalike = *g.species[2].seed;  // same name, another picture
    stranger.obj->Get<Image>()->sprite = &lookalike;
    stranger.obj->Show();
    g.Frames(1);

    EXPECT_EQ(sakura.grow->plant, g.species[1].asset);
    EXPECT_TRUE(sakura.grow->spriteMatched);
    EXPECT_EQ(sakura.grow->timer, 8.0f - GrowthWorld::kDt);
    EXPECT_TRUE(sakura.grow->growTimerActive);
    EXPECT_FLOAT_EQ(sakura.grow->saplingTime, 4.0f);
    EXPECT_FLOAT_EQ(sakura.grow->leafyTime, 8.0f / 3.0f);
    EXPECT_EQ(sakura.grow->adultTime, 0.0f);

    // No species: it stays as it is and adds nothing.
    g.Frames(60);
    EXPECT_EQ(stranger.grow->plant, nullptr);
    EXPECT_FALSE(stranger.grow->plantGrowed);
    EXPECT_EQ(stranger.grow->indexGrowSprite, 0);
}

// Per frame an adult tree adds its power, plus a third at level 2 and a half at level 3.
TEST(GrowthTest, AdultTreesAddOxygenEveryFrameByLevel) {
    struct Case {
        int level;
        int sprite;  // -1: stage picture 2, else level picture
        GrowState state;
    };
    for (const Case c : {Case{0, -1, GrowState::adult}, Case{1, -1, GrowState::adult}, Case{2, 0, GrowState::level2},
                         Case{3, 1, GrowState::level3}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GrowthWorld g;
        g.values[1].growTime = GrowthWorld::kDt;  // adult on its first frame
        g.Start();
        TreeSlot& t = g.PlantIn(3, 1);
        g.Frames(1);
        ASSERT_TRUE(t.grow->plantGrowed);
        t.grow->level = c.level;  // as the level menu leaves it

        const float p = 15;
        float expected = g.oxygen->oxygenAffect;
        for (int f = 0; f < 5; ++f) {
            g.Frames(1);
            expected += p;
            if (c.level == 2) expected += p / 3.0f;
            if (c.level == 3) expected += p * 0.5f;
            EXPECT_EQ(g.oxygen->oxygenAffect, expected);
        }
        EXPECT_EQ(t.grow->growState, c.state);
        EXPECT_EQ(t.AdultPicture(), c.sprite < 0 ? g.species[1].stages[2] : g.species[1].levels[c.sprite]);
    }
}

TEST(GrowthTest, GrowingTreesAddNoOxygen) {
    GrowthWorld g;
    g.Start();
    g.PlantIn(0, 2);
    g.Frames(39);  // Wisteria: 10 s, one frame short
    EXPECT_EQ(g.oxygen->oxygenAffect, 0.0f);
    g.Frames(1);
    EXPECT_EQ(g.oxygen->oxygenAffect, 25.0f);
}

TEST(GrowthTest, LevelPricesAreTheSeedPriceTimesSinglePrecisionFactors) {
    GrowthWorld g;
    g.values[0].price = 100;
    g.Start();
    TreeSlot& t = g.PlantIn(0, 0);
    g.Frames(1);
    EXPECT_EQ(g.props[0]->level2Prize, 179.99999523162842);
    EXPECT_EQ(g.props[0]->level3Prize, 287.9999966621398);
    EXPECT_EQ(t.grow->level2p, 179.99999523162842);
    EXPECT_EQ(t.grow->level3p, 287.9999966621398);
    // Every species is priced, not only the tree's own.
    EXPECT_EQ(g.props[2]->level2Prize, 2500 * static_cast<double>(1.8f));

    // A dearer seed makes dearer levels from the next frame.
    g.props[0]->plantValue = 350;
    g.Frames(1);
    EXPECT_EQ(t.grow->level2p, 350 * static_cast<double>(1.8f));
}

TEST(GrowthTest, WritesItsSlotIntoThePlantingRecordAndMarksTheSlot) {
    GrowthWorld g;
    g.Start();
    TreeSlot& t = g.PlantIn(6, 1);
    g.Frames(3);
    const PlantedTrees& r = g.plantSystem->data;
    EXPECT_TRUE(g.plantSystem->openSeeds[6]);
    EXPECT_TRUE(r.isUnlocked[6]);
    EXPECT_TRUE(r.spriteMatched[6]);
    EXPECT_TRUE(r.growTimerActive[6]);
    EXPECT_EQ(r.plantType[6], g.species[1].asset);
    EXPECT_EQ(r.level[6], 1);
    EXPECT_EQ(r.currentGrowTime[6], t.grow->timer);
    EXPECT_EQ(r.currentGrowTime[5], 0.0f);
    EXPECT_FALSE(g.plantSystem->openSeeds[5]);
    // Its own record names its species and bar at its slot only.
    EXPECT_EQ(t.grow->data.plantType[6], g.species[1].asset);
    EXPECT_EQ(t.grow->data.timeViewer[6].get(), t.bar);
    EXPECT_EQ(t.grow->data.plantType[5], nullptr);
    EXPECT_FALSE(g.w.store.GetString(keys::MyDataPlant).empty());
}

// A slot number the records do not reach, or an openSeeds list shorter than
// the slots, must neither crash nor lose the tree.
TEST(GrowthTest, SlotsOutsideTheListsAreHandledSafely) {
    GrowthWorld g;
    g.Save(PlantedTrees{});
    g.Start();
    g.Frames(1);
    // A planting record of fewer slots, as the trees find it when they start.
    PlantedTrees& r = *g.plantSystem->loadedData;
    // Fresh storage of exactly these sizes, so a read past the end is caught.
    r.currentGrowTime.vec() = std::vector<float>(2, 1.0f);
    r.plantGrowed.vec() = std::vector<bool>(2, true);
    r.level.vec() = std::vector<int>(1, 3);
    r.plantType.vec() = std::vector<const TreeSpecies*>(3, nullptr);
    r.spriteMatched.vec() = std::vector<bool>();
    r.growTimerActive.vec() = std::vector<bool>(4, false);
    g.plantSystem->openSeeds.vec() = std::vector<bool>(3, false);
    TreeSlot& nine = g.PlantIn(9, 0);
    TreeSlot& wild = g.PlantIn(14, 0);
    wild.grow->slotIndex = 40;
    TreeSlot& negative = g.PlantIn(13, 0);
    negative.grow->slotIndex = -1;
    g.Frames(30);

    EXPECT_TRUE(nine.grow->plantGrowed);
    EXPECT_EQ(nine.grow->level, 1) << "nothing read from beyond the stored level list";
    ASSERT_TRUE(g.plantSystem->openSeeds.InRange(9));
    EXPECT_TRUE(g.plantSystem->openSeeds[9]) << "the list grows to hold a slot it did not reach";
    EXPECT_EQ(g.plantSystem->openSeeds.size(), 10u) << "and no further";
    EXPECT_TRUE(g.plantSystem->data.plantGrowed[9]);
    EXPECT_TRUE(wild.grow->plantGrowed) << "an out-of-range slot still grows";
    EXPECT_TRUE(negative.grow->plantGrowed);
    EXPECT_EQ(g.oxygen->oxygenAffect, 3 * 5.0f * (30 - 23));
}

TEST(GrowthTest, SmokePuffsEachLastFiveSeconds) {
    GrowthWorld g;
    g.Start();
    TreeSlot& t = g.PlantIn(2, 0);
    SceneObject& tmpl = g.w.scene().Create("Smoke");
    tmpl.Hide();
    t.grow->smoke = &tmpl;
    g.Frames(1);
    auto puffs = [&] {
        int n = 0;
        for (SceneObject* r : g.w.scene().roots()) n += r->name == "Smoke" && r->shownSelf() && !r->destroyed();
        return n;
    };
    t.grow->ActivateEffect();
    EXPECT_EQ(puffs(), 1);
    g.Frames(8);  // 2 s
    t.grow->ActivateEffect();
    EXPECT_EQ(puffs(), 2);
    g.Frames(12);  // 5 s after the first
    EXPECT_EQ(puffs(), 1);
    g.Frames(8);
    EXPECT_EQ(puffs(), 0);
    EXPECT_FALSE(tmpl.destroyed());
}

}  // namespace
}  // namespace regrow::test
