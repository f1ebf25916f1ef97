/*
 * Plays the full game scene through touches and button presses, to check that tapping, moving
 * between screens and buying upgrades are wired together. Objects are found by their scene paths,
 * so renaming or moving one in the scene breaks these tests. Screens and labels are read a frame
 * after the press that changes them, while the effect of a purchase on the income rates is read at
 * once.
 */
#include <gtest/gtest.h>

#include "content/game_scene.h"
#include "economy/cash_system.h"
#include "economy/upgrade_system.h"
#include "platform/ui/ui.h"
#include "support/shipped_game.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"

namespace regrow {
namespace {

// The game scene as the player gets it, driven by touches and presses.
using GameRun = test::ShippedGame;

TEST(TapScreenContent, ATapInTheMiddleEarnsCashWithItsEffects) {
    GameRun g;
    auto* cash = g.w.scene().FindSingle<CashSystem>();
    auto* tap = g.w.scene().FindSingle<TapEvents>();
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(&cash->object(), g.w.scene().FindObject("GameManager"));
    // With no income per second, the two frames of the tap add nothing themselves and the cash has
    // to rise by exactly the one tap.
    cash->cashPerSecond = 0;
    double before = cash->cash;
    g.w.Tap(540, 1100, 0.02f);
    EXPECT_EQ(tap->tapCount, 1);
    EXPECT_DOUBLE_EQ(cash->cash, before + 1);
    EXPECT_EQ(g.w.scene().FindPath("Canvas/TapEffects")->children().size(), 2u);
    EXPECT_EQ(g.w.scene().FindPath("Canvas/TapCountText")->Get<Text>()->text, "+1");

    // The floating copies rise and fade, and are gone a second later.
    SceneObject* copy = g.w.scene().FindPath("Canvas/TapEffects")->Child(0);
    float y = copy->position().y;
    g.w.Frames(10, 0.02f);
    EXPECT_GT(copy->position().y, y);
    // The first copy may be the text or the picture, so the fade is read from whichever component
    // it has.
    EXPECT_LT(copy->Get<Text>() ? copy->Get<Text>()->color.a : copy->Get<Image>()->color.a, 1.0f);
    // Together with the ten frames above this makes 1.2 s, past the life of the copies; the copy
    // pointer must not be used from here on.
    g.w.Frames(50, 0.02f);
    EXPECT_TRUE(g.w.scene().FindPath("Canvas/TapEffects")->children().empty());
}

// The route is tap, productive, tap, environment, tap, so both side screens are entered and left
// by their own arrows. The frame after each press gives the screen change a fixed step to happen
// in.
TEST(TapScreenContent, ArrowsMoveBetweenTheThreeScreens) {
    GameRun g;
    auto* sm = g.w.scene().FindObject("DisplayHolder")->Get<ScreenManager>();
    ASSERT_NE(sm, nullptr);
    EXPECT_TRUE(g.Live("Canvas/TapLeftArrow"));
    EXPECT_FALSE(g.Live("Canvas/LoreText"));

    EXPECT_TRUE(g.Press("Canvas/TapRightArrow"));
    g.w.Frames(1, 0.02f);
    EXPECT_EQ(sm->screenState, ScreenState::Productive);
    EXPECT_TRUE(g.Live("CameraProductive"));
    EXPECT_FALSE(g.Live("Canvas/PropertyMenu"));
    EXPECT_TRUE(g.Press("Canvas/ProductiveArrow"));
    g.w.Frames(1, 0.02f);
    EXPECT_EQ(sm->screenState, ScreenState::Tap);

    EXPECT_TRUE(g.Press("Canvas/TapLeftArrow"));
    g.w.Frames(1, 0.02f);
    EXPECT_EQ(sm->screenState, ScreenState::Environment);
    EXPECT_TRUE(g.Live("CameraEnvironment"));
    EXPECT_TRUE(g.Live("Canvas/LoreText"));
    EXPECT_FALSE(g.Live("Canvas/O2Viewer"));
    EXPECT_TRUE(g.Press("Canvas/EnvironmentArrow"));
    g.w.Frames(1, 0.02f);
    EXPECT_EQ(sm->screenState, ScreenState::Tap);
    EXPECT_TRUE(g.Live("Main Camera"));
}

TEST(TapScreenContent, UpgradeButtonsBuyWithTheirPricesShown) {
    GameRun g;
    auto* cash = g.w.scene().FindSingle<CashSystem>();
    auto* up = g.w.scene().FindSingle<UpgradeSystem>();
    ASSERT_NE(up, nullptr);
    SceneObject* price = g.w.scene().FindPath("Canvas/PropertyMenu/Upgrades/PerTap/Buy/Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->Get<Text>()->text, "100.00");

    // Exactly the price shown, so having just enough must do for the purchase.
    cash->cash = 100;
    cash->cashPerSecond = 0;
    EXPECT_TRUE(g.Press("Canvas/PropertyMenu/Upgrades/PerTap/Buy"));
    EXPECT_EQ(cash->cashPerTap, 2);
    g.w.Frames(1, 0.02f);
    EXPECT_EQ(price->Get<Text>()->text, "225.00");
    // The label pairs the rate just bought, 2.00, with the 4.00 that the next purchase would
    // bring.
    EXPECT_EQ(g.w.scene().FindPath("Canvas/PropertyMenu/Upgrades/PerTap/Rate")->Get<Text>()->text,
              "<color=white>2.00</color> <color=green>> 4.00</color>\n <color=white>per tap</color>");

    // The press itself is accepted and returns true; the purchase is what fails, as the unchanged
    // income on the next line shows.
    EXPECT_TRUE(g.Press("Canvas/PropertyMenu/Upgrades/PerSecond/Buy"));  // 250 is not there
    EXPECT_EQ(cash->cashPerSecond, 0);
}

}  // namespace
}  // namespace regrow
