#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "environment/end_game.h"
#include "environment/oxygen_affect.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

struct GameRun {
    test::TestWorld w;
    GameRun() {
        content::RegisterScenes(w.engine);
        w.engine.LoadScene("Game");
        w.Frames(3, 0.02f);
    }
    std::string TextOf(const char* path) {
        SceneObject* o = w.scene().FindPathAny(path);
        return o && o->Get<Text>() ? o->Get<Text>()->text : "<none>";
    }
};

TEST(FirstMinutes, TheOxygenViewerShowsAFigureWithItsUnitNeverAnEmptyBox) {
    GameRun g;
    const std::string shown = g.TextOf("Canvas/O2Viewer");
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
        ASSERT_NE(o, nullptr) << path;
        o->Get<Button>()->Press();
        g.w.Frames(2, 0.02f);
    };
    EXPECT_EQ(g.TextOf("Canvas/PropertyMenu/PageTitle"), "UPGRADES");
    press("Canvas/PropertyMenu/TitleShop");
    EXPECT_EQ(g.TextOf("Canvas/PropertyMenu/PageTitle"), "SEED SHOP");
    press("Canvas/PropertyMenu/ShopPage/ShopButton");
    EXPECT_EQ(g.w.scene().FindPath("Canvas/PropertyMenu/ShopPage/ShopPanel/Title"), nullptr) << "no second header";
    press("Canvas/PropertyMenu/ShopPage/ShopButton");
    press("Canvas/PropertyMenu/TitleBag");
    EXPECT_EQ(g.TextOf("Canvas/PropertyMenu/PageTitle"), "SEED BAG");

    auto tab = [&] { return g.w.scene().FindPathAny("Canvas/PropertyMenu/HideMenuButton")->Get<Image>()->sprite->assetName; };
    EXPECT_EQ(tab(), "menu_hide");
    press("Canvas/PropertyMenu/HideMenuButton");
    EXPECT_EQ(tab(), "menu_show");
}

TEST(FirstMinutes, AGameContinuedAfterItsEndShowsTheEndsGarbageLayers) {
    GameRun g;
    g.w.scene().FindSingle<OxygenAffect>()->oxygenAffect = 1.0f / 7.5e-8f;
    g.w.Frames(10, 0.02f);
    ASSERT_TRUE(g.w.scene().FindSingle<EndGame>()->end);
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
