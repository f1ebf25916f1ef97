/*
 * Plays the opening of the shipped game through its buttons and checks what a new player reads:
 * oxygen figures, quest cards, menu titles, the shop pointer and the sign that a tree has grown.
 * The last test looks at the other end, a finished game loaded again. State that would take long
 * to earn, such as cash or oxygen, is set directly, and a few frames are then run so that the
 * scene can follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "economy/cash_system.h"
#include "environment/end_game.h"
#include "plants/plant_grow.h"
#include "environment/oxygen_affect.h"
#include "platform/ui/ui.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

struct GameRun : test::ShippedGame {
    GameRun() : ShippedGame("Game", 3) {}
};

TEST(FirstMinutes, TheOxygenViewerShowsAFigureWithItsUnitNeverAnEmptyBox) {
    GameRun g;
    const std::string shown = g.TextOf("Canvas/O2Viewer");
    // The viewer is compared with the other oxygen text plus the unit, so no fixed number is
    // needed here.
    EXPECT_EQ(shown, g.TextOf("Canvas/O2/O2Text") + " O2/sec");
}

TEST(FirstMinutes, AQuestCardSaysWhatTheCashMustReach) {
    GameRun g;
    for (const char* q : {"Bird", "Deer", "Grass", "Flower", "Animal"}) {
        const std::string card = std::string("EnvironmentArea/Offer") + q;
        EXPECT_EQ(g.TextOf((card + "/Caption").c_str()), "CASH NEEDED") << q;
        EXPECT_NE(g.TextOf((card + "/Title").c_str()), "<none>") << q;
    }
}

TEST(FirstMinutes, TheMenusOneTitleBandNamesItsPageAndTheTabPointsWhereTheMenuGoes) {
    GameRun g;
    auto press = [&](const char* path) {
        SceneObject* o = g.w.scene().FindPath(path);
        // In a lambda ASSERT_NE leaves only the lambda: the failure is recorded, the null pointer
        // is not used, and the test goes on with its next step.
        ASSERT_NE(o, nullptr) << path;
        o->Get<Button>()->Press();
        g.w.Frames(2, 0.02f);
    };
    EXPECT_EQ(g.TextOf("Canvas/PropertyMenu/PageTitle"), "UPGRADES");
    press("Canvas/PropertyMenu/TitleShop");
    EXPECT_EQ(g.TextOf("Canvas/PropertyMenu/PageTitle"), "SEED SHOP");
    press("Canvas/PropertyMenu/ShopPage/ShopButton");
    EXPECT_EQ(g.w.scene().FindPath("Canvas/PropertyMenu/ShopPage/ShopPanel/Title"), nullptr) << "no second header";
    // The second press on the same button closes the shop panel before the bag page is opened.
    press("Canvas/PropertyMenu/ShopPage/ShopButton");
    press("Canvas/PropertyMenu/TitleBag");
    EXPECT_EQ(g.TextOf("Canvas/PropertyMenu/PageTitle"), "SEED BAG");

    auto tab = [&] {
        return g.w.scene().FindPathAny("Canvas/PropertyMenu/HideMenuButton")->Get<Image>()->sprite->assetName;
    };
    EXPECT_EQ(tab(), "menu_hide");
    press("Canvas/PropertyMenu/HideMenuButton");
    EXPECT_EQ(tab(), "menu_show");
}

TEST(FirstMinutes, WhenTheFirstSeedIsAffordableAPointerShowsTheShopUntilItIsOpened) {
    GameRun g;
    auto* cash = g.w.scene().FindSingle<CashSystem>();
    // FindPath finding nothing is read as the pointer being hidden.
    auto shown = [&] { return g.w.scene().FindPath("Canvas/PropertyMenu/ShopHint") != nullptr; };
    // First a balance too small for a seed, then one that is ample, so that the change in cash is
    // what brings the pointer up.
    cash->cash = 1;
    g.w.Frames(2, 0.02f);
    EXPECT_FALSE(shown());
    cash->cash = 1e4;
    g.w.Frames(2, 0.02f);
    EXPECT_TRUE(shown());
    g.w.scene().FindPath("Canvas/PropertyMenu/TitleShop")->Get<Button>()->Press();
    g.w.Frames(2, 0.02f);
    EXPECT_FALSE(shown());
    // The cash is still ample here, so only the earlier visit to the shop can keep the pointer
    // away.
    g.w.scene().FindPath("Canvas/PropertyMenu/TitleUpgrades")->Get<Button>()->Press();
    g.w.Frames(2, 0.02f);
    EXPECT_FALSE(shown()) << "once followed, it is gone";
}

TEST(FirstMinutes, ATreeThatGrowsUpShowsABriefPlusO2) {
    GameRun g;
    auto* cash = g.w.scene().FindSingle<CashSystem>();
    cash->cash = 1e4;
    g.w.Frames(1, 0.02f);
    auto press = [&](const std::string& path) {
        SceneObject* o = g.w.scene().FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        o->Get<Button>()->Press();
        g.w.Frames(2, 0.02f);
    };
    // The whole path to a planted seed: open the shop, buy, close it, go right to the garden,
    // choose a slot, choose the seed.
    press("Canvas/PropertyMenu/TitleShop");
    press("Canvas/PropertyMenu/ShopPage/ShopButton");
    press("Canvas/ShopCards/SpeciesShop0/Buy");
    press("Canvas/PropertyMenu/ShopPage/ShopButton");
    press("Canvas/TapRightArrow");
    press("ProductiveArea/SeedAreas/SeedArea0");
    press("Canvas/SeedPalette/Mushro");
    // FindPathAny is used because the sign exists but is not live until the tree is grown.
    SceneObject* pop = g.w.scene().FindPathAny("ProductiveArea/PlantedSeeds/PlantedSeed/PlusO2");
    ASSERT_NE(pop, nullptr);
    auto* grow = pop->parent()->Get<PlantGrow>();
    int frames = 0;
    // The limit keeps a tree that never grows from hanging the test: 2000 frames of 0.25 s are 500
    // s of game time.
    while (!grow->plantGrowed && frames++ < 2000) {
        EXPECT_FALSE(pop->IsLive());
        g.w.Frames(1, 0.25f);
    }
    ASSERT_TRUE(grow->plantGrowed);
    EXPECT_TRUE(pop->IsLive());
    // Ten frames of 0.25 s give the sign 2.5 s to disappear.
    g.w.Frames(10, 0.25f);
    EXPECT_FALSE(pop->IsLive()) << "brief";
}

TEST(FirstMinutes, AGameContinuedAfterItsEndShowsTheEndsGarbageLayers) {
    GameRun g;
    // Dividing by 7.5e-8 turns a share of the bar into the oxygen value behind it; 1.0 is a full
    // bar, which ends the game.
    g.w.scene().FindSingle<OxygenAffect>()->oxygenAffect = 1.0f / 7.5e-8f;
    g.w.Frames(10, 0.02f);
    ASSERT_TRUE(g.w.scene().FindSingle<EndGame>()->end);
    // Loading the scene again replaces its objects, so the sprites are looked up afresh
    // afterwards.
    g.w.engine.LoadScene("Game");
    g.w.Frames(10, 0.02f);
    auto back = [&](const char* path) {
        return g.w.scene().FindPathAny(path)->Get<SpriteRenderer>()->sprite->assetName;
    };
    EXPECT_EQ(back("TapArea/GarbageBackA"), "garbage_back_a_2");
    EXPECT_EQ(back("TapArea/GarbageBackB"), "garbage_back_b_2");
}

}  // namespace
}  // namespace regrow
