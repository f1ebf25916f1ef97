/*
 * Drives CashSystem frame by frame in a small test world and checks three views of the same money:
 * the live fields, the label texts and the stored record. Ledger builds the scene, and each test
 * then sets fields, runs frames of a chosen length and compares. The order inside a frame matters
 * throughout: the cash label is written first, income and the clamp at zero follow, then the
 * record is stored, and after the end the cash is zeroed last. That is why the views may differ
 * within one frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/cash_system.h"
#include "environment/end_game.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// A ledger on "GameManager" with all five labels and an end flag it can see.
struct Ledger {
    test::TestWorld w;
    CashSystem* cs = nullptr;
    EndGame* endGame = nullptr;
    Text *cashText = nullptr, *tapText = nullptr, *secondText = nullptr, *pSecond = nullptr, *sum = nullptr;

    // The record goes into the store before the scene is built, so it is there whenever the ledger
    // loads. An empty string stores nothing, which makes a new game.
    explicit Ledger(const std::string& storedMyData = {}) {
        if (!storedMyData.empty()) w.store.SetString(keys::MyData, storedMyData);
        Scene& s = w.scene();
        s.BeginBuild();
        // The end flag is only read here; its own steps stay off.
        endGame = &s.Create("EndGame").Add<EndGame>();
        endGame->SetEnabled(false);
        auto label = [&](const char* name) { return &s.Create(name).Add<Text>(); };
        cashText = label("Cash");
        tapText = label("PerTap");
        secondText = label("PerSecond");
        pSecond = label("PSecond");
        sum = label("Sum");
        cs = &s.Create("GameManager").Add<CashSystem>();
        cs->cashText = cashText;
        cs->cashPerTapText = tapText;
        cs->cashPerSecondText = secondText;
        cs->pSecondText = pSecond;
        cs->sumText = sum;
        s.EndBuild();
    }
    // A record that can't be read fails the test and yields the defaults, so the caller's
    // comparisons can still run.
    Data Stored() const {
        auto r = ReadRecord<Data>(w.store.GetString(keys::MyData), {}, keys::MyData);
        EXPECT_TRUE(r.has_value());
        return r.value_or(Data{});
    }
};

// Makes a stored record with the three cash values given and the other members at their defaults.
std::string Record(double cash, double perSecond, double perTap) {
    Data d;
    d.cashData = cash;
    d.cashPerSecondData = perSecond;
    d.cashPerTapData = perTap;
    std::string json;
    WriteRecord(d, json);
    return json;
}

TEST(CashLedger, FirstFrameOfANewGameShowsAndStoresTheDefaults) {
    Ledger l;
    // A frame of zero length earns nothing, so the starting values can be compared exactly.
    l.w.Frames(1, 0);
    EXPECT_EQ(l.cashText->text, "0.00");
    EXPECT_EQ(l.tapText->text, "<color=white>1.00</color> <color=green>> 2.00</color>\n <color=white>per tap</color>");
    EXPECT_EQ(l.secondText->text,
              "<color=white>1.00</color> <color=green>> 2.75</color>\n <color=white>per second</color>");
    EXPECT_EQ(l.pSecond->text, "1.00");
    EXPECT_EQ(l.sum->text, "+");

    Data d = l.Stored();
    EXPECT_EQ(d.cashData, 0);
    EXPECT_EQ(d.cashPerSecondData, 1);
    EXPECT_EQ(d.cashPerTapData, 1);
    EXPECT_EQ(d.clickUpgradeCash, 100);  // other members keep the record defaults
    EXPECT_EQ(d.plantValueW, 2500);
    EXPECT_EQ(l.cs->myJsonString, l.w.store.GetString(keys::MyData));
}

TEST(CashLedger, AccruesPerSecondIncomeAndShowsItOneFrameLater) {
    Ledger l;
    l.cs->cashPerSecond = 10;
    // A quarter second at 10 per second earns 2.5, added after the label was written.
    l.w.Frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(l.cs->cash, 2.5);
    EXPECT_EQ(l.cashText->text, "0.00");
    EXPECT_DOUBLE_EQ(l.Stored().cashData, 2.5);  // copy, then store: this frame's value
    l.w.Frames(1, 0.25f);
    EXPECT_EQ(l.cashText->text, "2.50");
    EXPECT_DOUBLE_EQ(l.cs->cash, 5);
}

// The rate labels are made again only when needed: a changed rate, or a
// label something else wrote over, still shows the ledger's text next frame.
TEST(CashLedger, RateLabelsFollowTheirRateAndMendAnOverwrittenText) {
    Ledger l;
    l.w.Frames(2, 0);
    l.tapText->text = "stale";
    l.pSecond->text.clear();
    // The next rate is 2.75 times this one: 5500, shown as 5.50e3. The tap rate stays the same, so
    // its label can only be mended by noticing the changed text.
    l.cs->cashPerSecond = 2000;
    l.w.Frames(1, 0);
    EXPECT_EQ(l.tapText->text, "<color=white>1.00</color> <color=green>> 2.00</color>\n <color=white>per tap</color>");
    EXPECT_EQ(l.secondText->text,
              "<color=white>2.00e3</color> <color=green>> 5.50e3</color>\n <color=white>per second</color>");
    EXPECT_EQ(l.pSecond->text, "2.00e3");
}

TEST(CashLedger, AfterTheEndIncomeStopsAndCashReadsZeroFromTheNextFrame) {
    Ledger l;
    l.cs->cash = 500;
    l.cs->cashPerTap = 4;
    l.cs->cashPerSecond = 3;
    l.w.Frames(1, 0);
    l.endGame->end = true;

    // At 3 per second this frame would have earned 0.75; the stored 500 shows it did not.
    l.w.Frames(1, 0.25f);
    EXPECT_EQ(l.cs->cash, 0);
    EXPECT_EQ(l.cashText->text, "500.00");
    EXPECT_EQ(l.Stored().cashData, 500);  // no accrual, stored before zeroing

    // A tap worth 4 adds nothing once the end flag is set.
    l.cs->CashPerTapping();
    EXPECT_EQ(l.cs->cash, 0);
    l.w.Frames(1, 0.25f);
    EXPECT_EQ(l.cashText->text, "0.00");
    Data d = l.Stored();
    EXPECT_EQ(d.cashData, 0);
    EXPECT_EQ(d.cashPerTapData, 4);
    EXPECT_EQ(d.cashPerSecondData, 3);
}

TEST(CashLedger, StoredNegativeCashShowsOnceAndIsStoredClamped) {
    Ledger l(Record(-3, 2, 8));
    // Zero time keeps the income of 2 per second out of the result. The label shows -3 because it
    // is written before the clamp, while the record is stored after it.
    l.w.Frames(1, 0);
    EXPECT_EQ(l.cashText->text, "-3.00");
    EXPECT_EQ(l.cs->cash, 0);
    EXPECT_EQ(l.cs->cashPerTap, 8);
    Data d = l.Stored();
    EXPECT_EQ(d.cashData, 0);
    EXPECT_EQ(d.cashPerSecondData, 2);
    EXPECT_EQ(d.cashPerTapData, 8);
}

TEST(CashLedger, ButtonOperationsRespectTheEndFlag) {
    Ledger l;
    l.w.Frames(1, 0);
    l.cs->cashPerTap = 2.5;
    l.cs->CashPerTapping();
    EXPECT_DOUBLE_EQ(l.cs->cash, 2.5);
    // Before the end this leaves the cash alone.
    l.cs->EndChecker();
    EXPECT_DOUBLE_EQ(l.cs->cash, 2.5);
    l.cs->cash = -1;
    l.cs->RevertCash();
    EXPECT_EQ(l.cs->cash, 0);

    l.cs->cash = 7;
    l.endGame->end = true;
    // After the end a tap is ignored but does not clear the cash; the 7 stays until EndChecker
    // zeroes it.
    l.cs->CashPerTapping();
    EXPECT_EQ(l.cs->cash, 7);
    l.cs->EndChecker();
    EXPECT_EQ(l.cs->cash, 0);
}

TEST(CashLedger, WorksWithoutCashLabelOrEndGame) {
    test::TestWorld w;
    auto& cs = w.scene().Create("GameManager").Add<CashSystem>();
    // Three quarter-second frames at the default 1 per second give 0.75, with no labels to write
    // and no end flag to read.
    w.Frames(3, 0.25f);
    EXPECT_DOUBLE_EQ(cs.cash, 0.75);
}

}  // namespace
}  // namespace regrow
