/*
 * Sets the cash to values just below, at and above a price and checks which look each buy button
 * takes on. Upgrades, the seed area and quest offers light up at the exact price, while seeds need
 * more than theirs. The balance is set directly and one frame is run before the looks are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "economy/cash_system.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_properties.h"
#include "quests/reward.h"
#include "quests/reward_scriptable.h"
#include "platform/ui/ui.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

// Income per second is switched off so that the balance stays exactly what a test sets; otherwise
// 99.99 could drift to 100 during a frame.
struct GameRun : test::ShippedGame {
    GameRun() { cash().cashPerSecond = 0; }
    // Gives "missing" for an object that is not live or has no button, so a wrong path fails the
    // comparison instead of crashing.
    std::string LookOf(const char* path) {
        SceneObject* o = Live(path);
        if (!o || !o->Get<Button>()) return "missing";
        return LookName(o->Get<Button>()->look);
    }
    void Cash(double c) {
        cash().cash = c;
        w.Frames(1, 0.02f);
    }
};

TEST(BuyLooks, EveryBuyButtonShowsWhetherItsPriceIsWithinReachOnTheSameFrame) {
    GameRun g;
    const char* perTap = "Canvas/PropertyMenu/Upgrades/PerTap/Buy";
    const char* perSecond = "Canvas/PropertyMenu/Upgrades/PerSecond/Buy";
    const char* area = "ProductiveArea/UnlockSeedArea";
    struct Case {
        double cash;
        const char *perTap, *perSecond, *area;
    };
    // Prices 100 and 250 for the upgrades, 250 for the next seed area: an
    // exact balance buys each.
    const Case cases[] = {
        {0, "unaffordable", "unaffordable", "unaffordable"},
        {99.99, "unaffordable", "unaffordable", "unaffordable"},
        {100, "affordable", "unaffordable", "unaffordable"},
        {250, "affordable", "affordable", "affordable"},
    };
    // Runs from poor to rich in one game: at 100 only the per-tap upgrade lights up, at 250 all
    // three do.
    for (const Case& k : cases) {
        g.Cash(k.cash);
        EXPECT_EQ(g.LookOf(perTap), k.perTap) << k.cash;
        EXPECT_EQ(g.LookOf(perSecond), k.perSecond) << k.cash;
        EXPECT_EQ(g.LookOf(area), k.area) << k.cash;
    }

    // A dimmed button still runs its purchase, which refuses.
    g.Cash(50);
    // Press must report true even though the button is dimmed; the unchanged balance of 50 shows
    // that the purchase was refused.
    ASSERT_TRUE(g.w.scene().FindPath(perTap)->Get<Button>()->Press());
    EXPECT_DOUBLE_EQ(g.cash().cash, 50);

    // Seeds need more than their price: at exactly the price they stay dimmed.
    ASSERT_TRUE(g.w.scene().FindPath("Canvas/PropertyMenu/TitleShop")->Get<Button>()->Press());
    g.w.Frames(1, 0.02f);
    ASSERT_TRUE(g.w.scene().FindPath("Canvas/PropertyMenu/ShopPage/ShopButton")->Get<Button>()->Press());
    g.w.Frames(2, 0.02f);
    auto* card = g.w.scene().FindPath("Canvas/ShopCards/SpeciesShop0");
    ASSERT_NE(card, nullptr);
    // The price is read from the card, so the test holds when the seed's value is changed.
    const double price = card->Get<PlantProperties>()->plantValue;
    ASSERT_GT(price, 0);
    g.Cash(price);
    EXPECT_EQ(g.LookOf("Canvas/ShopCards/SpeciesShop0/Buy"), "unaffordable");
    g.Cash(price + 0.01);
    EXPECT_EQ(g.LookOf("Canvas/ShopCards/SpeciesShop0/Buy"), "affordable");
}

TEST(BuyLooks, AQuestOfferLightsUpOnceTheCashReachesItsPrize) {
    GameRun g;
    g.w.scene().FindSingle<OxygenAffect>()->oxygenAffect = 0.3f / 7.5e-8f;  // Balanced: the bird is offered
    g.w.Frames(5, 0.02f);
    SceneObject* offer = g.w.scene().FindPath("EnvironmentArea/OfferBird");
    ASSERT_NE(offer, nullptr);
    const double prize = offer->Get<Reward>()->reward->prize;
    // One below the prize stays dimmed, and the exact prize is enough.
    g.Cash(prize - 1);
    EXPECT_EQ(g.LookOf("EnvironmentArea/OfferBird"), "unaffordable");
    g.Cash(prize);
    EXPECT_EQ(g.LookOf("EnvironmentArea/OfferBird"), "affordable");
}

}  // namespace
}  // namespace regrow
