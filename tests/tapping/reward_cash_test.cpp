/*
 * Checks the reward coins: at start the prize bounds are drawn and the coins hidden, and pressing
 * a coin pays a prize scaled to income, shows it on a label and hides that label five seconds
 * later. CoinWorld wires five buttons to one RewardCash and a ledger that stands still, so cash
 * can be compared exactly. Tests run a frame before collecting, because the start step would
 * otherwise replace the bounds that Collect() sets.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "economy/cash_system.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "tapping/reward_cash.h"

namespace regrow {
namespace {

// A still ledger (it does not run, so only the coins change its cash), five
// coins, the prize label and its new parent.
struct CoinWorld {
    test::TestWorld w;
    CashSystem* cash = nullptr;
    RewardCash* coins = nullptr;
    std::array<SceneObject*, 5> coin{};
    SceneObject* label = nullptr;
    SceneObject* holder = nullptr;

    explicit CoinWorld(std::uint64_t seed = 1) {
        // The seed is set before the scene exists, so the draws made in the first frame depend on
        // it.
        w.random.Seed(seed);
        Scene& s = w.scene();
        s.BeginBuild();
        SceneObject& gm = s.Create("GameManager");
        cash = &gm.Add<CashSystem>();
        cash->SetEnabled(false);
        SceneObject& rewards = s.Create("Rewards");
        coins = &rewards.Add<RewardCash>();
        coins->gameManager = &gm;
        for (std::size_t i = 0; i < 5; ++i) {
            coin[i] = &s.Create("Coin" + std::to_string(i));
            coin[i]->Add<Button>().Bind(coins, &RewardCash::RewardGetCash);
            coins->rewardCoins.push_back(coin[i]);
        }
        SceneObject& panel = s.Create("Panel");
        panel.localPosition = {100, 200, 0};
        label = &s.Create("Prize", &panel);
        label->localPosition = {10, 20, 0};
        coins->rewardPrizeText = &label->Add<Text>();
        holder = &s.Create("Holder");
        holder->localPosition = {-40, 60, 0};
        coins->parentObject = holder;
        s.EndBuild();
    }
    // Collects a coin with a fixed prize factor.
    void Collect(std::size_t i, float p) {
        // Equal bounds leave the random draw a single outcome, which makes the prize predictable.
        coins->minPrize = coins->maxPrize = p;
        // The start step hid the coin, so it is shown again before the press. A failed assertion
        // here leaves Collect() but does not stop the calling test.
        coin[i]->Show();
        ASSERT_TRUE(coin[i]->Get<Button>()->Press());
    }
    std::string Label() const { return label->Get<Text>()->text; }
};

TEST(RewardCoins, StartDrawsWholeBoundsAndHidesEveryCoin) {
    // Notes whether both ends of both ranges turn up over 300 seeds: 1 and 9 for the lower bound,
    // 35 and 74 for the upper. A range cut short by one would leave an entry false.
    bool seen[4] = {};
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        CoinWorld c(seed);
        c.w.Frames(1);
        float lo = c.coins->minPrize, hi = c.coins->maxPrize;
        ASSERT_EQ(lo, float(int(lo)));
        ASSERT_EQ(hi, float(int(hi)));
        ASSERT_TRUE(lo >= 1 && lo <= 9) << lo;
        ASSERT_TRUE(hi >= 35 && hi <= 74) << hi;
        seen[0] |= lo == 1;
        seen[1] |= lo == 9;
        seen[2] |= hi == 35;
        seen[3] |= hi == 74;
        if (seed == 1) {
            for (auto* coin : c.coin) EXPECT_FALSE(coin->shownSelf());
            c.coins->ActiveCoinReward();
            EXPECT_TRUE(c.coin[0]->shownSelf());
            EXPECT_FALSE(c.coin[1]->shownSelf());
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(RewardCoins, PrizeScalesWithIncomeInDouble) {
    struct Case {
        double perSecond, perTap;
        float p;
        double prize;
        const char* label;
    };
    // The prize is (perSecond * p + perTap * 7.5 * p) * 3.75. In the first case that is (20 + 300)
    // * 3.75 = 1200. The label prints 318.75 in full but 1200 in exponent form.
    const Case cases[] = {
        {2, 4, 10, 1200, "1.20e3"},
        {1, 1, 1, 31.875, "31.88"},
        {1, 1, 74, 2358.75, "2.36e3"},
        {1, 1, 10, 318.75, "318.75"},
        // Fractions a float sum would round differently.
        {0.1, 0.3, 7, ((0.1 * 10 * 7.0) / 10 + 0.3 * 7.5 * 7.0) * 3.75, nullptr},
        {123456789.123, 0.7, 33, ((123456789.123 * 10 * 33.0) / 10 + 0.7 * 7.5 * 33.0) * 3.75, nullptr},
    };
    for (const Case& k : cases) {
        CoinWorld c;
        c.w.Frames(1);
        c.cash->cashPerSecond = k.perSecond;
        c.cash->cashPerTap = k.perTap;
        c.cash->cash = 100;
        c.Collect(0, k.p);
        EXPECT_EQ(c.coins->randomPrize, k.p);
        // The comparison is exact, so a float step or another order of operations in the prize
        // formula can fail the cases with long fractions.
        EXPECT_EQ(c.coins->reward, k.prize);
        EXPECT_EQ(c.cash->cash, k.prize + 100);
        if (k.label) {
            EXPECT_EQ(c.Label(), k.label);
        }
    }
}

TEST(RewardCoins, CollectingShowsTheLabelUnderItsParentAndRemovesTheCoin) {
    CoinWorld c;
    c.w.Frames(1);
    c.label->Hide();
    Vec3 world = c.label->position();
    c.Collect(2, 20);
    EXPECT_TRUE(c.label->IsLive());
    EXPECT_EQ(c.label->parent(), c.holder);
    // Panel and Holder lie at different places, so keeping the local position instead would move
    // the label from (110, 220) to (-30, 80).
    EXPECT_EQ(c.label->position(), world);

    // A second press before the coin goes pays nothing.
    double after = c.cash->cash;
    EXPECT_FALSE(c.coin[2]->Get<Button>()->Press());
    EXPECT_EQ(c.cash->cash, after);
    // The reference turns false once the coin is destroyed, whereas the raw pointer in coin[2]
    // must not be used after that frame.
    ObjectRef gone = c.coin[2];
    c.w.Frames(1);
    EXPECT_FALSE(gone);
    // The slot stays in the list and reads as null, so the other coins keep their indices.
    EXPECT_EQ(c.coins->rewardCoins[2].get(), nullptr);
    c.coins->DeActiveCoins();  // skips the removed coin
}

TEST(RewardCoins, EachCollectionHidesTheLabelFiveSecondsLater) {
    CoinWorld c;
    // A quarter second is exact in binary, so the summed times hit the five-second marks without
    // rounding.
    const float dt = 0.25f;
    c.w.Frames(1, dt);   // t = 0.25
    c.Collect(0, 10);    // hide due at 5.25
    c.w.Frames(12, dt);  // t = 3.25
    c.Collect(1, 20);    // hide due at 8.25
    // This is what a factor of 20 gives at an income of 1 per second and 1 per tap: (20 + 150) *
    // 3.75 = 637.5.
    EXPECT_EQ(c.Label(), "637.50");
    c.w.Frames(7, dt);  // t = 5.0
    EXPECT_TRUE(c.label->shownSelf());
    // The second collection does not cancel the first one's timer, so its label goes after two
    // seconds instead of five.
    c.w.Frames(1, dt);  // t = 5.25: the first collection's hide
    EXPECT_FALSE(c.label->shownSelf());

    // A label shown again after both hides stays until its own five seconds.
    c.w.Frames(20, dt);  // t = 10.25
    c.Collect(3, 10);
    // Collected at 10.25, so the hide is due at 15.25: 19 frames reach 15.0 and the next one hides
    // the label.
    c.w.Frames(19, dt);
    EXPECT_TRUE(c.label->shownSelf());
    c.w.Frames(1, dt);
    EXPECT_FALSE(c.label->shownSelf());
}

}  // namespace
}  // namespace regrow
