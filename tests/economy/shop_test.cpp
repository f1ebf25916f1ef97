/*
 * Follows a seed purchase from the buy button through the shop to the bag, and from there to the
 * slot and palette counts. A press makes the shop compare the cash with the species' own price,
 * then charge, raise that price and add the seed to the bag. The bag keeps names and counts in two
 * parallel lists, and the slots and the palette look a species up by name. The stored records
 * trail the live values by a step, so the restart test runs two frames before it builds the second
 * world.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/species.h"
#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/item.h"
#include "economy/refactor_variables.h"
#include "economy/seed_palette_items.h"
#include "economy/shop_events.h"
#include "plants/plant_properties.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"

namespace regrow {
namespace {

// Both i's are the dotless letter U+0131. The bag and the palette match species by this exact
// string, so a spelling with ordinary i's is a different seed to them.
const std::string kWisteria = "W\u0131ster\u0131a";

// Shop, bag, three species items with their buy buttons, three bag slots
// and the palette counts. Frames take no time unless asked, so the ledger
// earns nothing on its own.
struct ShopWorld {
    test::TestWorld w;
    CashSystem* cash = nullptr;
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;
    std::array<PlantProperties*, 3> species{};
    std::array<Button*, 3> buy{};
    std::array<Text*, 3> slotCounts{};
    std::array<Item*, 3> slots{};
    Text *paletteM = nullptr, *paletteS = nullptr, *paletteW = nullptr;
    SceneObject *shopPanel = nullptr, *bagPanel = nullptr;

    explicit ShopWorld(const MemoryStore* saved = nullptr) {
        w.StoreFrom(saved);
        // The same three plant records go to the buyable items and to the bag slots below, so
        // index k means one species in `species`, `buy` and `slots` alike.
        auto plants = species::Ensure(w.assets);
        Scene& s = w.scene();
        s.BeginBuild();
        cash = &test::AddPurchaseBasics(w);
        shopPanel = &s.Create("ShopPanel");
        bagPanel = &s.Create("BagPanel");
        // Both panels start hidden, so a panel seen in a test was shown by its open button.
        shopPanel->Hide();
        bagPanel->Hide();
        SceneObject& shopHolder = s.Create("Shop");
        shop = &shopHolder.Add<ShopEvents>();
        shop->shop = shopPanel;
        bag = &s.Create("Bag").Add<Inventory>();
        bag->inventoryPanel = bagPanel;
        s.Create("Refactor").Add<RefactorVariables>();
        for (int k = 0; k < 3; ++k) {
            SceneObject& item = s.Create("Species" + std::to_string(k));
            s.Create("Picture", &item).Add<Image>();
            species[k] = &item.Add<PlantProperties>();
            species[k]->plant = plants[k];
            buy[k] = &s.Create("Buy", &item).Add<Button>();
            // The three buttons share one handler on the shop; each sits under its own species
            // item, which carries the price to be charged.
            buy[k]->Bind(shop, &ShopEvents::BuyPlant);

            SceneObject& slot = s.Create("Slot" + std::to_string(k));
            slot.Add<Image>();
            slots[k] = &slot.Add<Item>();
            slots[k]->plant = plants[k];
            slotCounts[k] = &s.Create("Count", &slot).Add<Text>();
            slots[k]->itemCountText = slotCounts[k];
        }
        auto& palette = s.Create("Palette").Add<SeedPaletteItems>();
        palette.mushro = paletteM = &s.Create("M").Add<Text>();
        palette.sakura = paletteS = &s.Create("S").Add<Text>();
        palette.wisteria = paletteW = &s.Create("W").Add<Text>();
        s.EndBuild();
        w.Frames(1, 0);
    }
    std::vector<std::string> Names() const { return bag->seedNames.vec(); }
    std::vector<int> Counts() const { return bag->seedCounts.vec(); }
    int Plays(const char* name) const { return w.audio.PlayCount(name); }
};

// The shop wants more than the price, unlike the seed areas, which sell at an exact balance. 150
// against a price of 150 is refused, and no entry is made in the bag.
TEST(SeedShop, CashEqualToThePriceIsRefused) {
    ShopWorld s;
    s.cash->cash = 150;
    s.buy[0]->Press();
    EXPECT_EQ(s.Plays("FailSound"), 1);
    EXPECT_EQ(s.Plays("ClickSound"), 0);
    EXPECT_EQ(s.cash->cash, 150);
    EXPECT_EQ(s.species[0]->plantValue, 150);
    EXPECT_TRUE(s.Names().empty());
    EXPECT_TRUE(s.Counts().empty());
    EXPECT_EQ(s.shop->itemCount, 0);
}

// Each species has its own growth: Mushro times 3.5 (150, 525, 1837.5), Sakura times 5 (250,
// 1250), Wisteria times 7.5 (2500, 18750). Buying one leaves the prices of the others alone.
TEST(SeedShop, PurchasesPayRaiseThePriceAndFillTheBagInFirstPurchaseOrder) {
    ShopWorld s;
    s.cash->cash = 10000;
    s.buy[1]->Press();  // Sakura 250
    s.buy[0]->Press();  // Mushro 150
    s.buy[0]->Press();  // Mushro 525
    EXPECT_EQ(s.cash->cash, 10000 - 250 - 150 - 525);
    EXPECT_EQ(s.species[0]->plantValue, 1837.5);
    EXPECT_EQ(s.species[1]->plantValue, 1250);
    // Sakura was bought first and so holds entry 0, although Mushro is the first species. The
    // second Mushro raises the count of entry 1 and adds no new name.
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"Sakura", "Mushro"}));
    EXPECT_EQ(s.Counts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.shop->itemCount, 3);
    EXPECT_EQ(s.Plays("ClickSound"), 3);

    s.buy[2]->Press();  // Wisteria 2500
    EXPECT_EQ(s.Names().back(), kWisteria);
    EXPECT_EQ(s.species[2]->plantValue, 18750);
    // What is left is 10000 - 925 - 2500 = 6575. The refusal must leave both the counts and the
    // shop's running number of purchases as they were.
    s.buy[2]->Press();  // 18750 is more than what is left
    EXPECT_EQ(s.Plays("FailSound"), 1);
    EXPECT_EQ(s.Counts(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(s.shop->itemCount, 4);
}

// The frames here take 0.02 s, so the ledger may earn; the test therefore looks at names, counts
// and texts and leaves the balance out.
TEST(SeedShop, BagSlotsAndPaletteShowCountsAndKeepEmptiedEntries) {
    ShopWorld s;
    s.cash->cash = 10000;
    s.buy[0]->Press();
    s.buy[0]->Press();
    s.w.Frames(1, 0.02f);
    EXPECT_EQ(s.slots[0]->object().name, "Mushro");
    // A slot takes its species' name and shows "x0" even when that seed was never bought.
    EXPECT_EQ(s.slots[2]->object().name, kWisteria);
    EXPECT_EQ(s.slots[0]->object().Get<Image>()->sprite, s.species[0]->plant->seedSpriteArt);
    EXPECT_EQ(s.slotCounts[0]->text, "x2");
    EXPECT_EQ(s.slotCounts[1]->text, "x0");
    // `i` is the slot's position in the bag's lists, and -1 means that the bag has no entry for
    // the species.
    EXPECT_EQ(s.slots[0]->i, 0);
    EXPECT_EQ(s.slots[1]->i, -1);
    EXPECT_EQ(s.paletteM->text, "x2");
    EXPECT_EQ(s.paletteS->text, "x0");

    // Planting takes seeds out; the entry stays with count 0.
    s.bag->seedCounts[0] = 0;
    s.w.Frames(1, 0.02f);
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"Mushro"}));
    EXPECT_EQ(s.slotCounts[0]->text, "x0");
    EXPECT_EQ(s.slots[0]->i, 0);
}

// Each name is pushed together with its count because the two lists are read by the same index.
// The 4 seeds under the ordinary spelling must not be added in: the result is "x3", not "x7".
TEST(SeedShop, PaletteCountsTheThirdSpeciesOnlyByItsExactName) {
    ShopWorld s;
    s.bag->seedNames.push_back("Wisteria");  // ordinary dotted i's
    s.bag->seedCounts.push_back(4);
    s.w.Frames(1, 0);
    EXPECT_EQ(s.paletteW->text, "x0");
    s.bag->seedNames.push_back(kWisteria);
    s.bag->seedCounts.push_back(3);
    s.w.Frames(1, 0);
    EXPECT_EQ(s.paletteW->text, "x3");
}

// Both calls are toggles, and each refuses to open while the other side's flag is set. Flag and
// panel are checked together, since a refusal must change neither.
TEST(SeedShop, ShopAndBagButtonsNeverOpenBoth) {
    ShopWorld s;
    s.shop->OpenShop();
    EXPECT_TRUE(s.shop->isOpen);
    EXPECT_TRUE(s.shopPanel->shownSelf());

    s.bag->OpenBag();  // refused while the shop is open: the bag stays closed
    EXPECT_FALSE(s.bag->isOpen);
    EXPECT_FALSE(s.bagPanel->shownSelf());
    s.shop->OpenShop();  // closes the shop
    EXPECT_FALSE(s.shop->isOpen);
    EXPECT_FALSE(s.shopPanel->shownSelf());

    s.bag->OpenBag();
    EXPECT_TRUE(s.bag->isOpen);
    EXPECT_TRUE(s.bagPanel->shownSelf());
    s.shop->OpenShop();  // refused while the bag is open
    EXPECT_FALSE(s.shop->isOpen);
    EXPECT_FALSE(s.shopPanel->shownSelf());
    s.bag->OpenBag();
    EXPECT_FALSE(s.bag->isOpen);
    EXPECT_FALSE(s.bagPanel->shownSelf());
}

TEST(SeedShop, LateStepClearsTheShopFlagWhenBothAreSet) {
    ShopWorld s;
    s.shop->OpenShop();
    // The flag is written directly because OpenBag would refuse while the shop is open. This is
    // how the test gets into a state that the buttons do not allow.
    s.bag->isOpen = true;
    s.w.Frames(1, 0);
    EXPECT_FALSE(s.shop->isOpen);
    EXPECT_TRUE(s.bag->isOpen);
    EXPECT_TRUE(s.shopPanel->shownSelf());  // the panel is left alone
}

TEST(SeedShop, BagSeedCountAndPricesSurviveARestart) {
    ShopWorld first;
    first.cash->cash = 10000;
    first.buy[2]->Press();
    first.buy[0]->Press();
    first.buy[0]->Press();
    first.shop->OpenShop();
    first.w.Frames(1, 0.02f);
    // Stored "store, copy": after one step the record still trails.
    EXPECT_EQ(ReadRecord<Data>(first.w.store.GetString(keys::MyUpgradeShop), {}, keys::MyUpgradeShop)->itemCount, 0);
    // The first step stored the record and then copied the live values into it; this second step
    // stores that copy, and with it the count of 3.
    first.w.Frames(1, 0.02f);

    ShopWorld again(&first.w.store);
    EXPECT_EQ(again.Names(), (std::vector<std::string>{kWisteria, "Mushro"}));
    EXPECT_EQ(again.Counts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(again.shop->itemCount, 3);
    // The shop was left open in the first world, but being open does not carry over to the next
    // start.
    EXPECT_FALSE(again.shop->isOpen);
    EXPECT_EQ(again.species[0]->plantValue, 1837.5);
    EXPECT_EQ(again.species[2]->plantValue, 18750);
    // The bag works on the very lists it read.
    ASSERT_TRUE(again.bag->loadedData);
    // Because the storage is shared, a purchase that changes the bag's lists also changes the
    // loaded record, with no copying back.
    EXPECT_TRUE(again.bag->seedNames.SameStorage(again.bag->loadedData->seedNamesData));
    EXPECT_TRUE(again.bag->seedCounts.SameStorage(again.bag->loadedData->seedCountsData));
    // And the next store still holds them, not empty lists.
    auto stored = ReadRecord<Data>(again.w.store.GetString(keys::MyInventoryData), {}, keys::MyInventoryData);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->seedNamesData.vec(), again.Names());
    // If the new world had stored a default record at its start, this would read 0 instead of 3.
    EXPECT_EQ(ReadRecord<Data>(again.w.store.GetString(keys::MyUpgradeShop), {}, keys::MyUpgradeShop)->itemCount, 3);
}

// The stored lists disagree: three names, two counts, one of them negative. Loading turns -2 into
// 0, keeps the 5 and adds a 0 for the third name. The purchase then raises the third entry and
// does not append a fourth.
TEST(SeedShop, DamagedStoredBagIsMendedToParallelNonNegativeLists) {
    MemoryStore saved;
    Data d;
    d.seedNamesData = {"Mushro", "Sakura", kWisteria};
    d.seedCountsData = {-2, 5};
    std::string json;
    WriteRecord(d, json);
    saved.SetString(keys::MyInventoryData, json);

    ShopWorld s(&saved);
    EXPECT_EQ(s.Counts(), (std::vector<int>{0, 5, 0}));
    s.cash->cash = 10000;
    s.buy[2]->Press();
    EXPECT_EQ(s.Counts(), (std::vector<int>{0, 5, 1}));
    EXPECT_EQ(s.Names().size(), 3u);
}

}  // namespace
}  // namespace regrow
