/*
 * Runs the complete game scene and drives it by pressing objects at their paths, as a player
 * would. It checks how the 15 seed slots and the palette are wired, then follows a seed from the
 * shop through the bag into the ground, a species value across a restart, and the sale of a new
 * area. Presses depend on the screen shown, so a test moves to the right screen and lets frames
 * pass before it presses the next thing.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "content/species.h"
#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "economy/unlock_seed_area.h"
#include "economy/check_seed.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/seed_button.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "support/shipped_game.h"
#include "tapping/screen_manager.h"

namespace regrow {
namespace {

// The game scene as the player gets it.
struct GameRun : test::ShippedGame {
    // Pass the store of an earlier run to continue that game; null starts one with nothing saved.
    explicit GameRun(const MemoryStore* saved = nullptr) : ShippedGame("Game", 2, 0.02f, saved) {}
};

TEST(SeedsContent, FifteenSlotsThreeOpenAndTwelveForSaleInOrder) {
    GameRun g;
    auto* ps = g.Find<PlantSystem>();
    auto* unlock = g.Find<UnlockSeedArea>();
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(unlock, nullptr);
    ASSERT_EQ(ps->seedAreas.size(), 15u);
    ASSERT_EQ(ps->holders.size(), 15u);
    ASSERT_EQ(ps->openSeeds.size(), 15u);
    ASSERT_EQ(unlock->lockedSeedAreas.size(), 12u);
    // Slot numbers run through both groups: 0 to 2 are open, 3 to 14 are for sale. The unlock list
    // starts at slot 3, so slot 14 is its entry 11. Areas, holders and flags share the same index,
    // and a shift in one list would plant or sell the wrong place.
    for (int slot = 0; slot < 15; ++slot) {
        SceneObject* area = ps->seedAreas[slot].get();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->Get<CheckSeed>()->slotIndex, slot);
        // The holder starts as a hidden child of its own area; planting moves it out, as the shop
        // test below shows.
        EXPECT_EQ(ps->holders[slot].get(), area->FindChild("PlantedSeed"));
        EXPECT_FALSE(ps->holders[slot]->shownSelf());
        EXPECT_FALSE(ps->openSeeds[slot]);
        EXPECT_EQ(area->IsLive(), slot < 3) << slot;
        EXPECT_EQ(area->parent()->name, slot < 3 ? "SeedAreas" : "LockedSeedAreas");
        if (slot >= 3) {
            EXPECT_EQ(unlock->lockedSeedAreas[slot - 3].get(), area);
        } else {
            EXPECT_EQ(area->Get<SeedButton>()->holder.get(), ps->holders[slot].get());
        }
    }
    EXPECT_EQ(g.At("ProductiveArea/SeedAreaCount")->Get<Text>()->text, "Seed Areas: 3");
    EXPECT_EQ(g.At("ProductiveArea/UnlockSeedArea/Price")->Get<Text>()->text, "250.00");
}

TEST(SeedsContent, PaletteButtonsAreNamedAndDrawnAsTheSpecies) {
    GameRun g;
    auto* ps = g.Find<PlantSystem>();
    // The species are already registered by the scene, so this returns the same assets and the
    // sprite pointers can be compared directly.
    auto plants = species::Ensure(g.w.assets);
    SceneObject* palette = ps->selectionPanel.get();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->shownSelf());
    ASSERT_EQ(ps->sprites.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SceneObject* button = palette->FindChild(plants[k]->plantName);
        ASSERT_NE(button, nullptr) << k;
        EXPECT_EQ(button->Get<Image>()->sprite, plants[k]->seedSpriteArt);
        EXPECT_EQ(ps->sprites[k], plants[k]->seedSpriteArt);
    }
}

TEST(SeedsContent, ShopBagAndPlantingThroughTheScreens) {
    GameRun g;
    g.cash().cash = 1000;
    // With no income, cash changes through purchases alone and can be compared exactly: 1000 - 150
    // = 850.
    g.cash().cashPerSecond = 0;
    ASSERT_TRUE(g.Press("Canvas/PropertyMenu/TitleShop"));
    // The frame lets the pressed title bring up its page before a button on that page is pressed.
    g.w.Frames(1, 0.02f);
    ASSERT_TRUE(g.Press("Canvas/PropertyMenu/ShopPage/ShopButton"));
    g.w.Frames(1, 0.02f);
    EXPECT_TRUE(g.Find<ShopEvents>()->isOpen);
    ASSERT_TRUE(g.Press("Canvas/ShopCards/SpeciesShop0/Buy"));
    EXPECT_EQ(g.cash().cash, 850);
    ASSERT_TRUE(g.Press("Canvas/PropertyMenu/ShopPage/ShopPanel/Close"));
    g.w.Frames(1, 0.02f);
    EXPECT_FALSE(g.Find<ShopEvents>()->isOpen);
    EXPECT_EQ(g.w.scene().FindPath("Canvas/ShopCards/SpeciesShop0/Buy"), nullptr);  // faces follow the panel

    ASSERT_TRUE(g.Press("Canvas/PropertyMenu/TitleBag"));
    g.w.Frames(1, 0.02f);
    ASSERT_TRUE(g.Press("Canvas/PropertyMenu/BagPage/BagButton"));
    g.w.Frames(2, 0.02f);
    EXPECT_EQ(g.At("Canvas/PropertyMenu/BagPage/BagPanel/Mushro/Count")->Get<Text>()->text, "x1");
    ASSERT_TRUE(g.Press("Canvas/PropertyMenu/BagPage/BagPanel/Close"));

    // The seed areas are on another screen, so the arrow has to come before the area is pressed.
    ASSERT_TRUE(g.Press("Canvas/TapRightArrow"));
    g.w.Frames(2, 0.02f);
    ASSERT_TRUE(g.Press("ProductiveArea/SeedAreas/SeedArea2"));
    g.w.Frames(1, 0.02f);
    ASSERT_TRUE(g.Press("Canvas/SeedPalette/Mushro"));
    g.w.Frames(2, 0.02f);
    auto* ps = g.Find<PlantSystem>();
    SceneObject* tree = ps->holders[2].get();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsLive());
    // The tree now belongs to the common holder, not to its area, which is no longer found at its
    // path.
    EXPECT_EQ(tree->parent(), ps->plantedSeedHolder.get());
    EXPECT_EQ(g.At("ProductiveArea/SeedAreas/SeedArea2"), nullptr);
    // One seed was bought and one planted, so the count is back at 0.
    EXPECT_EQ(g.Find<Inventory>()->seedCounts[0], 0);
    EXPECT_EQ(g.Find<ShopEvents>()->itemCount, 0);
}

TEST(SeedsContent, SpeciesValuesLoadAndStoreOnEveryScreenWithoutOpeningTheShop) {
    GameRun first;
    ASSERT_TRUE(first.Press("Canvas/TapRightArrow"));
    first.w.Frames(2, 0.02f);
    auto* sakura = first.At("Canvas/ShopCards/SpeciesShop1")->Get<PlantProperties>();
    ASSERT_NE(sakura, nullptr);
    ASSERT_TRUE(sakura->started());
    sakura->plantValue = 6250;  // as a resow on the productive screen would
    // A value reaches the store a step after it changes, so one frame would be too few.
    first.w.Frames(3, 0.02f);
    auto stored = ReadRecord<Data>(first.w.store.GetString(keys::MyShopDataS), {}, keys::MyShopDataS);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->plantValueS, 6250);

    GameRun again(&first.w.store);
    auto* back = again.At("Canvas/ShopCards/SpeciesShop1")->Get<PlantProperties>();
    EXPECT_TRUE(back->started());
    EXPECT_EQ(back->plantValue, 6250);
    // This line is logged when a stored record was found, so the value came from the store and not
    // from the asset.
    EXPECT_TRUE(again.w.Logged("NotNull"));
}

TEST(SeedsContent, UnlockButtonSellsTheNextArea) {
    GameRun g;
    g.cash().cashPerSecond = 0;
    // Exactly the first price: the sale must go through at equality and leave 0. The next price is
    // 250 * 2.5 = 625.
    g.cash().cash = 250;
    ASSERT_TRUE(g.Press("Canvas/TapRightArrow"));
    g.w.Frames(2, 0.02f);
    ASSERT_TRUE(g.Press("ProductiveArea/UnlockSeedArea"));
    g.w.Frames(1, 0.02f);
    EXPECT_EQ(g.cash().cash, 0);
    // The area sold is slot 3, the first one for sale, and it now sits among the open areas.
    SceneObject* area = g.w.scene().FindPath("ProductiveArea/SeedAreas/SeedArea3");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(g.At("ProductiveArea/SeedAreaCount")->Get<Text>()->text, "Seed Areas: 4");
    EXPECT_EQ(g.At("ProductiveArea/UnlockSeedArea/Price")->Get<Text>()->text, "625.00");
}

}  // namespace
}  // namespace regrow
