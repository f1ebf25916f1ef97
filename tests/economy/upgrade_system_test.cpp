/*
 * Checks the two income upgrades, one for cash per tap and one for cash per second, each with its
 * own price. A purchase takes the price from the cash system, raises the rate there and raises the
 * price in the UpgradeSystem; the labels follow on the next frame. The price record is stored
 * before the new prices are copied into it, so the store is one frame behind a purchase.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/cash_system.h"
#include "economy/upgrade_system.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"

namespace regrow {
namespace {

// Cash system, upgrades and both price labels, with one frame of no length already run so that the
// upgrades have started.
struct Shop {
    test::TestWorld w;
    CashSystem* cs = nullptr;
    UpgradeSystem* up = nullptr;
    Text *clickText = nullptr, *secondText = nullptr;

    Shop() {
        Scene& s = w.scene();
        s.BeginBuild();
        cs = &test::AddPurchaseBasics(w);
        clickText = &s.Create("ClickPrice").Add<Text>();
        secondText = &s.Create("SecondPrice").Add<Text>();
        up = &s.Create("Upgrades").Add<UpgradeSystem>();
        up->PerClickCashText = clickText;
        up->PerSecondCashText = secondText;
        s.EndBuild();
        w.Frames(1, 0);
    }
    // A record that is missing or cannot be read comes back as a default Data, so a caller cannot
    // tell the two cases apart.
    Data Stored() const {
        return ReadRecord<Data>(w.store.GetString(keys::MyUpgradeData), {}, keys::MyUpgradeData).value_or(Data{});
    }
    int Plays(const char* name) const { return w.audio.PlayCount(name); }
};

// The tap price grows by 2.25 and its rate doubles; the second price and its rate both grow by
// 2.75, as in 250, 687.5, 1890.625. These products are exact in binary, so plain equality holds.
TEST(IncomeUpgrades, PricesAndRatesFollowTheirSequences) {
    const struct {
        double tapPrice, perTapAfter, secondPrice, perSecondAfter;
    } rows[] = {
        {100, 2, 250, 2.75},
        {225, 4, 687.5, 7.5625},
        {506.25, 8, 1890.625, 20.796875},
        {1139.0625, 16, 5199.21875, 57.19140625},
    };
    Shop s;
    for (const auto& r : rows) {
        EXPECT_EQ(s.up->clickUpgradeCash, r.tapPrice);
        EXPECT_EQ(s.up->secondUpgradeCash, r.secondPrice);
        // More than both prices (frames here take no time), so an overcharge shows.
        constexpr double kLeft = 10000;
        // The first row starts with 100 + 250 + 10000. Both purchases come out of that one balance
        // and must leave exactly 10000.
        s.cs->cash = r.tapPrice + r.secondPrice + kLeft;
        s.up->UpgradePerClickCash();
        s.up->UpgradePerSecondCash();
        EXPECT_EQ(s.cs->cash, kLeft);
        EXPECT_EQ(s.cs->cashPerTap, r.perTapAfter);
        EXPECT_EQ(s.cs->cashPerSecond, r.perSecondAfter);
    }
    EXPECT_EQ(s.Plays("ClickSound"), 8);
    EXPECT_EQ(s.Plays("FailSound"), 0);
    s.w.Frames(1, 0);
    EXPECT_EQ(s.clickText->text, "2.56e3");   // 2562.890625
    EXPECT_EQ(s.secondText->text, "1.43e4");  // 14297.8515625
}

// One cent below the price is too little for either upgrade, so prices, rates and labels must keep
// their opening values.
TEST(IncomeUpgrades, ShortCashIsRefusedWithFailSoundAndNoChange) {
    Shop s;
    s.cs->cash = 99.99;
    s.up->UpgradePerClickCash();
    s.cs->cash = 249.99;
    s.up->UpgradePerSecondCash();
    EXPECT_EQ(s.Plays("FailSound"), 2);
    EXPECT_EQ(s.Plays("ClickSound"), 0);
    EXPECT_EQ(s.cs->cash, 249.99);
    EXPECT_EQ(s.up->clickUpgradeCash, 100);
    EXPECT_EQ(s.up->secondUpgradeCash, 250);
    EXPECT_EQ(s.cs->cashPerTap, 1);
    EXPECT_EQ(s.cs->cashPerSecond, 1);
    s.w.Frames(1, 0);
    EXPECT_EQ(s.clickText->text, "100.00");
    EXPECT_EQ(s.secondText->text, "250.00");
}

TEST(IncomeUpgrades, StoredPricesTrailThePurchaseByOneFrame) {
    Shop s;
    s.cs->cash = 100;
    s.up->UpgradePerClickCash();
    s.w.Frames(1, 0);
    // The live price is already 225 here, but this frame stored the record as it was before the
    // copy.
    EXPECT_EQ(s.Stored().clickUpgradeCash, 100);
    EXPECT_EQ(s.up->myJsonStringUpgrade, s.w.store.GetString(keys::MyUpgradeData));
    s.w.Frames(1, 0);
    EXPECT_EQ(s.Stored().clickUpgradeCash, 225);
}

TEST(IncomeUpgrades, LoadedPricesAreStoredOnTheFirstFrameNotTheDefaults) {
    // Shop is not used because its constructor runs a frame, and the record has to be in the store
    // before the upgrades start. Here the component runs without labels or a cash system.
    test::TestWorld w;
    Data saved;
    saved.clickUpgradeCash = 506.25;
    saved.secondUpgradeCash = 1890.625;
    std::string json;
    WriteRecord(saved, json);
    w.store.SetString(keys::MyUpgradeData, json);

    auto& up = w.scene().Create("Upgrades").Add<UpgradeSystem>();
    w.Frames(1, 0);
    EXPECT_EQ(up.clickUpgradeCash, 506.25);
    auto stored = ReadRecord<Data>(w.store.GetString(keys::MyUpgradeData), {}, keys::MyUpgradeData);
    // The record has to exist here; falling back to defaults would hide a failed read.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->clickUpgradeCash, 506.25);
    EXPECT_EQ(stored->secondUpgradeCash, 1890.625);
}

}  // namespace
}  // namespace regrow
