/*
 * Drives the sale of seed areas from the balance to the opened area, and back out of a saved
 * store. A test builds an AreaWorld, writes the balance straight into the cash system, calls
 * ActivateNewSeedArea and runs a frame of no length so that the labels catch up with the counters.
 * Sales take the areas in list order, move the sold one under the open parent and multiply the
 * price by 2.5. A restart is played by building a second AreaWorld from the first one's store,
 * after frames have run on the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/cash_system.h"
#include "economy/unlock_seed_area.h"
#include "economy/check_seed.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"

namespace regrow {
namespace {

// The unlocker with `n` locked areas; frames take no time, so the ledger
// earns nothing on its own.
struct AreaWorld {
    test::TestWorld w;
    CashSystem* cash = nullptr;
    UnlockSeedArea* unlock = nullptr;
    SceneObject *open = nullptr, *locked = nullptr;
    std::vector<SceneObject*> areas;
    Text *countText = nullptr, *priceText = nullptr;

    // The store is filled before the scene is built, so that the components find the saved records
    // when they start. The default null is how the tests begin a new game.
    explicit AreaWorld(int n, const MemoryStore* saved = nullptr) {
        w.StoreFrom(saved);
        Scene& s = w.scene();
        s.BeginBuild();
        cash = &test::AddPurchaseBasics(w);
        open = &s.Create("SeedAreas");
        locked = &s.Create("LockedSeedAreas");
        // The areas begin under a third parent, neither open nor locked, so a test can tell that
        // the unlocker itself moved them.
        SceneObject& authored = s.Create("Authored");
        for (int k = 0; k < n; ++k) {
            SceneObject& a = s.Create("Area" + std::to_string(k), &authored);
            // Slots go on from 3 because three areas count as open before the first sale: area 0
            // gets slot 3, area 12 gets slot 15.
            a.Add<CheckSeed>().slotIndex = 3 + k;
            areas.push_back(&a);
        }
        countText = &s.Create("Count").Add<Text>();
        priceText = &s.Create("Price").Add<Text>();
        unlock = &s.Create("Unlock").Add<UnlockSeedArea>();
        // The order of this list is the order of sale, which is why tests can expect `areas[0]` to
        // be sold first.
        for (SceneObject* a : areas) unlock->lockedSeedAreas.push_back(a);
        unlock->parentUnlockedSeeds = open;
        unlock->parentLockedSeeds = locked;
        unlock->unlockedSeedAreaCountText = countText;
        unlock->seedUpgradeCashText = priceText;
        s.EndBuild();
        // One frame lets the unlocker start, sort the areas under their parents and write both
        // labels before a test looks at them.
        w.Frames(1, 0);
    }
    // An area counts when it lies under the open parent and is shown as well; being moved without
    // being shown adds 0.
    int OpenCount() const {
        int c = 0;
        for (SceneObject* a : areas) c += a->parent() == open && a->shownSelf();
        return c;
    }
    int Plays(const char* name) const { return w.audio.PlayCount(name); }
};

TEST(SeedAreas, StartHidesEveryLockedAreaUnderTheLockedParent) {
    AreaWorld s(4);
    for (SceneObject* a : s.areas) {
        EXPECT_EQ(a->parent(), s.locked);
        EXPECT_FALSE(a->shownSelf());
    }
    EXPECT_EQ(s.unlock->lockedSeeds.size(), 4u);
    EXPECT_EQ(s.countText->text, "Seed Areas: 3");
    EXPECT_EQ(s.priceText->text, "250.00");
}

// The labels are made again only when their numbers change, yet a label
// something else wrote over shows its number again on the next frame.
TEST(SeedAreas, LabelsWrittenOverShowTheirNumbersAgain) {
    AreaWorld s(4);
    s.priceText->text = "MAX";
    s.countText->text = "";
    s.w.Frames(1, 0);
    EXPECT_EQ(s.priceText->text, "250.00");
    EXPECT_EQ(s.countText->text, "Seed Areas: 3");
    // Both fields are set with no sale behind them, so the labels must follow the fields
    // themselves. 1562.5 also crosses into the short form with an exponent, "1.56e3".
    s.unlock->unlockedSeedAreas = 7;
    s.unlock->seedUpgradeCash = 1562.5;
    s.w.Frames(1, 0);
    EXPECT_EQ(s.priceText->text, "1.56e3");
    EXPECT_EQ(s.countText->text, "Seed Areas: 7");
}

TEST(SeedAreas, ExactBalanceBuysTheFirstArea) {
    AreaWorld s(4);
    s.cash->cash = 250;
    s.unlock->ActivateNewSeedArea();
    s.w.Frames(1, 0);
    EXPECT_EQ(s.cash->cash, 0);
    EXPECT_EQ(s.countText->text, "Seed Areas: 4");
    EXPECT_EQ(s.unlock->seedUpgradeCash, 625);
    EXPECT_EQ(s.areas[0]->parent(), s.open);
    EXPECT_TRUE(s.areas[0]->shownSelf());
    EXPECT_EQ(s.unlock->lastSold(), s.areas[0]);
    EXPECT_EQ(s.OpenCount(), 1);
    EXPECT_EQ(s.Plays("ClickSound"), 1);
}

// The prices are exact binary fractions, 9765.625 included, so they can be compared with EXPECT_EQ
// and need no tolerance.
TEST(SeedAreas, PricesGrowByTheFactorAndTheLabelEndsAtMax) {
    const struct {
        double price;
        const char* label;
    } rows[] = {{250, "250.00"}, {625, "625.00"}, {1562.5, "1.56e3"}, {3906.25, "3.91e3"}, {9765.625, "9.77e3"}};
    // More cash than the price, so that charging the raised price shows.
    constexpr double kLeft = 10000;
    AreaWorld s(5);
    for (const auto& r : rows) {
        EXPECT_EQ(s.unlock->seedUpgradeCash, r.price);
        EXPECT_EQ(s.priceText->text, r.label);
        s.cash->cash = r.price + kLeft;
        s.unlock->ActivateNewSeedArea();
        // On the first row the balance is 10250. Paying 250 leaves 10000, while paying the raised
        // 625 would leave 9625.
        EXPECT_EQ(s.cash->cash, kLeft) << "sold at " << r.price;
        s.w.Frames(1, 0);
    }
    EXPECT_EQ(s.priceText->text, "MAX");
    EXPECT_EQ(s.countText->text, "Seed Areas: 8");
    EXPECT_EQ(s.OpenCount(), 5);

    // With the list sold out, even a balance far above the price buys nothing: the fail sound
    // plays, and cash and counter stay as they were.
    s.cash->cash = 1e9;
    s.unlock->ActivateNewSeedArea();
    EXPECT_EQ(s.Plays("FailSound"), 1);
    EXPECT_EQ(s.cash->cash, 1e9);
    EXPECT_EQ(s.unlock->unlockedSeedAreas, 8);
}

TEST(SeedAreas, ShortCashChangesNothing) {
    AreaWorld s(4);
    s.cash->cash = 249.99;
    s.unlock->ActivateNewSeedArea();
    EXPECT_EQ(s.Plays("FailSound"), 1);
    EXPECT_EQ(s.cash->cash, 249.99);
    EXPECT_EQ(s.unlock->nextAreaIndex(), 0);
    EXPECT_EQ(s.unlock->seedUpgradeCash, 250);
    EXPECT_EQ(s.OpenCount(), 0);
}

// 875 pays for exactly two sales, 250 and 625. The new world must open areas 0 and 1 without
// charging again, and go on at the third price, 625 * 2.5 = 1562.5.
TEST(SeedAreas, RestartReopensThePrefixAndOffersTheNextArea) {
    AreaWorld first(6);
    first.cash->cash = 250 + 625;
    first.unlock->ActivateNewSeedArea();
    first.unlock->ActivateNewSeedArea();
    first.w.Frames(2, 0);

    AreaWorld again(6, &first.w.store);
    EXPECT_EQ(again.OpenCount(), 2);
    EXPECT_EQ(again.areas[0]->parent(), again.open);
    EXPECT_EQ(again.areas[1]->parent(), again.open);
    EXPECT_EQ(again.areas[2]->parent(), again.locked);
    EXPECT_EQ(again.countText->text, "Seed Areas: 5");
    EXPECT_EQ(again.unlock->seedUpgradeCash, 1562.5);
    again.cash->cash = 1562.5;
    again.unlock->ActivateNewSeedArea();
    EXPECT_EQ(again.unlock->lastSold(), again.areas[2]);
    EXPECT_EQ(again.OpenCount(), 3);
}

// Thirteen sales open thirteen areas in the running game, but the counter reads 12 afterwards and
// a restart opens just the first twelve. The last area is then hidden while the price label still
// reads "MAX".
TEST(SeedAreas, OnlyTwelveAreasAreRestored) {
    AreaWorld first(13);
    for (int k = 0; k < 13; ++k) {
        first.cash->cash = first.unlock->seedUpgradeCash;
        first.unlock->ActivateNewSeedArea();
    }
    EXPECT_EQ(first.unlock->unlockedSeedCount, 12);
    EXPECT_EQ(first.OpenCount(), 13);
    first.w.Frames(2, 0);

    AreaWorld again(13, &first.w.store);
    EXPECT_EQ(again.OpenCount(), 12);
    EXPECT_FALSE(again.areas[12]->shownSelf());
    EXPECT_EQ(again.priceText->text, "MAX");
}

// A count of 12 against three areas opens those three and stops. With both counters negative
// nothing opens and the label shows the first price, yet a sale is refused although 1e9 would
// cover it.
TEST(SeedAreas, StoredCountersBeyondTheListNeverReachOutsideIt) {
    const struct {
        int count, base;
        const char* label;
    } rows[] = {{12, 12, "MAX"}, {12, 99, "MAX"}, {-4, -3, "250.00"}};
    for (const auto& r : rows) {
        MemoryStore saved;
        Data d;
        d.unlockedSeedCount = r.count;
        d.itemBaseNumber = r.base;
        std::string json;
        WriteRecord(d, json);
        saved.SetString(keys::MySeedData, json);

        AreaWorld s(3, &saved);
        EXPECT_EQ(s.OpenCount(), r.count > 0 ? 3 : 0) << r.count;
        EXPECT_EQ(s.priceText->text, r.label) << r.base;
        s.cash->cash = 1e9;
        s.unlock->ActivateNewSeedArea();
        EXPECT_EQ(s.Plays("FailSound"), 1) << r.base;
        EXPECT_EQ(s.cash->cash, 1e9);
    }
}

// RemoveComponent switches the CheckSeed off and leaves it on the object, so it can still be
// fetched here. It acts on the area under the open parent, leaves the locked one alone and accepts
// null.
TEST(SeedAreas, RemoveComponentOnlyUnderSeedAreasAndSetNewUpgradePrize) {
    AreaWorld s(2);
    s.cash->cash = 250;
    s.unlock->ActivateNewSeedArea();  // area 0 now lies under "SeedAreas"
    s.unlock->RemoveComponent(s.areas[0]);
    s.unlock->RemoveComponent(s.areas[1]);
    s.unlock->RemoveComponent(nullptr);
    EXPECT_FALSE(s.areas[0]->Get<CheckSeed>()->enabled());
    EXPECT_TRUE(s.areas[1]->Get<CheckSeed>()->enabled());

    // Raises the price without selling: 625 becomes 1562.5 while the next area stays number 1.
    s.unlock->SetNewUpgradePrize();
    EXPECT_EQ(s.unlock->seedUpgradeCash, 1562.5);
    EXPECT_EQ(s.unlock->nextAreaIndex(), 1);
}

}  // namespace
}  // namespace regrow
