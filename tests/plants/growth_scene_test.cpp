/*
 * Plays the shipped game scene through its own buttons: buy a seed, plant it, let the tree grow,
 * then upgrade it or leave the screen. Buttons and objects are looked up by scene path, so
 * renaming one in the scene breaks these tests. Cash is set by hand and the income is switched
 * off, which keeps the amounts exact. A restart is played by building a second game on the first
 * one's store.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "content/species.h"
#include "economy/cash_system.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"
#include "plants/plant_system.h"
#include "plants/resow_system.h"
#include "plants/tree_upgrades.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

constexpr float kDt = 0.25f;

// The game scene as the player gets it.
struct GameRun : test::ShippedGame {
    explicit GameRun(const MemoryStore* saved = nullptr) : ShippedGame("Game", 2, 0.02f, saved) {
        cash().cashPerSecond = 0;
    }
    // Null while the slot is empty. The slot indexes holders without a range check, so it must be
    // one that exists.
    PlantGrow* Tree(int slot) {
        SceneObject* t = Find<PlantSystem>()->holders[static_cast<std::size_t>(slot)].get();
        return t ? t->Get<PlantGrow>() : nullptr;
    }
    // A failed ASSERT returns from this helper only and the calling test runs on, so callers need
    // checks of their own. On success the game is left on the productive screen.
    void PlantMushroIn(int slot) {
        cash().cash = 1000;
        ASSERT_TRUE(Press("Canvas/PropertyMenu/TitleShop"));
        w.Frames(1, 0.02f);
        ASSERT_TRUE(Press("Canvas/PropertyMenu/ShopPage/ShopButton"));
        w.Frames(1, 0.02f);
        ASSERT_TRUE(Press("Canvas/ShopCards/SpeciesShop0/Buy"));
        ASSERT_TRUE(Press("Canvas/PropertyMenu/ShopPage/ShopPanel/Close"));
        ASSERT_TRUE(Press("Canvas/TapRightArrow"));
        w.Frames(2, 0.02f);
        ASSERT_TRUE(Press("ProductiveArea/SeedAreas/SeedArea" + std::to_string(slot)));
        w.Frames(1, 0.02f);
        ASSERT_TRUE(Press("Canvas/SeedPalette/Mushro"));
        w.Frames(1, 0.02f);
    }
};

TEST(GrowthScene, AMushroGrowsRaisesALevelAndComesBackAfterARestart) {
    GameRun g;
    g.PlantMushroIn(1);
    PlantGrow* tree = g.Tree(1);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->started());
    EXPECT_EQ(tree->plant, species::Ensure(g.w.assets)[0]);
    SceneObject* bar = g.Live("ProductiveArea/PlantedSeeds/PlantedSeed/GrowTimeEvent");
    ASSERT_NE(bar, nullptr) << "the bar shows while the tree grows";
    EXPECT_EQ(tree->object().Child(0), bar);

    // The Mushro's grow time, and the frame that hides the empty bar.
    g.w.Frames(static_cast<int>(species::kRows[0].growTime / kDt) + 1, kDt);
    EXPECT_TRUE(tree->plantGrowed);
    EXPECT_EQ(g.Live("ProductiveArea/PlantedSeeds/PlantedSeed/GrowTimeEvent"), nullptr);
    auto* oxygen = g.Find<OxygenAffect>();
    const float before = oxygen->oxygenAffect;
    g.w.Frames(1, kDt);
    EXPECT_EQ(oxygen->oxygenAffect, before + 5.0f);

    // Level 2 at 1.8 times the seed price, which the purchase raised to 525.
    const double price = 525 * static_cast<double>(1.8f);
    EXPECT_EQ(tree->level2p, price);
    // Exactly the price, so the purchase must go through at equality and leave 0.0. Widening 1.8f
    // to double puts it slightly below 945.
    g.cash().cash = price;
    g.w.Frames(1, kDt);
    ASSERT_TRUE(g.Press("ProductiveArea/PlantedSeeds/PlantedSeed/UpgradeButton"));
    EXPECT_NE(g.Live("Canvas/TreeMenu/LevelMenu"), nullptr);
    EXPECT_NE(g.Live("Canvas/TreeMenu/ResowMenu"), nullptr);
    ASSERT_TRUE(g.Press("Canvas/TreeMenu/LevelMenu/Level2"));
    EXPECT_EQ(tree->level, 2);
    EXPECT_EQ(g.cash().cash, 0.0);
    g.w.Frames(2, kDt);
    EXPECT_EQ(g.Live("Canvas/TreeMenu/ResowMenu"), nullptr) << "the menu closes whole";

    GameRun again(&g.w.store);
    // The tree must come back grown and at its level after one frame, without waiting out the grow
    // time again.
    again.w.Frames(1, kDt);
    PlantGrow* back = again.Tree(1);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->object().IsLive());
    EXPECT_TRUE(back->plantGrowed);
    EXPECT_EQ(back->level, 2);
    EXPECT_EQ(back->growState, GrowState::level2);
}

TEST(GrowthScene, LeavingTheProductiveScreenClosesTheTreeMenu) {
    GameRun g;
    g.PlantMushroIn(0);
    g.w.Frames(static_cast<int>(species::kRows[0].growTime / kDt) + 1, kDt);
    g.cash().cash = 1e6;
    g.w.Frames(1, kDt);
    ASSERT_TRUE(g.Press("ProductiveArea/PlantedSeeds/PlantedSeed/UpgradeButton"));
    ASSERT_TRUE(g.Press("Canvas/ProductiveArrow"));
    g.w.Frames(3, kDt);
    // The upgrade button opened the level and resow menus together, so both flags have to drop.
    EXPECT_FALSE(g.Find<ResowSystem>()->menuActive);
    EXPECT_FALSE(g.Find<TreeUpgrades>()->menuActive);
}

}  // namespace
}  // namespace regrow
