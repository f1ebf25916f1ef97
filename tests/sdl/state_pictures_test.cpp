// The tap screen in each state of the world, and a taken quest on the
// environment screen. The oxygen rate is driven by the test itself: the game
// has no such cheat. With REGROW_SCREENSHOT_DIR set, the pictures are kept.
#include <cstdlib>
#include <string>

#include "environment/environment_changer.h"
#include "environment/oxygen_affect.h"
#include "economy/cash_system.h"
#include "platform/ui/ui.h"
#include "quests/reward_upgrades.h"
#include "tapping/screen_manager.h"
#include "support/drawn_game.h"
#include "support/sdl_test_support.h"

namespace regrow {
namespace {

struct World : test::DrawnGame {
    void Fill(float fill) {
        scene().FindSingle<OxygenAffect>()->oxygenAffect = fill / 7.5e-8f;
        Frames(5);
    }
    void Shot(const std::string& name) {
        out.Draw(scene());
        Keep(name);
    }
    void Keep(const std::string& name) {
        if (const char* dir = std::getenv("REGROW_SCREENSHOT_DIR")) out.SavePng(std::string(dir) + "/" + name + ".png");
    }
};

TEST(StatePictures, EachStateOfTheWorldShowsOnTheTapScreen) {
    World w;
    ASSERT_TRUE(w.out.ok());
    const char* names[] = {"state_unproductive", "state_balanced", "state_standart", "state_productive"};
    const float fills[] = {0.1f, 0.3f, 0.6f, 0.85f};
    SDL_Color previous{};
    for (int s = 0; s < 4; ++s) {
        auto* oxygen = w.scene().FindSingle<OxygenAffect>();
        oxygen->oxygenAffect = fills[s] / 7.5e-8f;
        for (int i = 0; i < 5; ++i) w.driver.Frame(1.0f / 60);
        auto* env = w.scene().FindSingle<EnvironmentChanger>();
        ASSERT_EQ(static_cast<int>(env->environment), s);
        w.out.Draw(w.scene());
        w.Keep(names[s]);
        // The sky behind the pile changes with the state.
        SDL_Color sky = test::At(w.out, 540, 1300, 0.5f);
        if (s > 0 && s != 2) {
            EXPECT_FALSE(test::Near(sky, previous.r, previous.g, previous.b, 2)) << names[s];
        }
        previous = sky;
    }
}

TEST(StatePictures, ATakenQuestShowsItsSceneOnTheEnvironmentScreen) {
    World w;
    auto* quests = w.scene().FindSingle<RewardUpgrades>();
    w.scene().FindSingle<ScreenManager>()->ChangeToEnvironment();
    w.driver.Frame(1.0f / 60);
    quests->bird = quests->deer = quests->grass = quests->flower = quests->animal = true;
    for (int i = 0; i < 5; ++i) w.driver.Frame(1.0f / 60);
    ASSERT_TRUE(quests->birdReward && quests->birdReward->IsLive());
    w.out.Draw(w.scene());
    w.Keep("quest_scene");
}

// The pictures of the README and docs/screenshots: a player's path through
// the game, with the test standing in for the hours between.
TEST(StatePictures, APlayersPathFromTheFirstSeedsToTheEnd) {
    World w;
    auto* cash = w.scene().FindSingle<CashSystem>();
    cash->cash = 5000;
    w.Frames(2);
    w.Press("Canvas/PropertyMenu/TitleShop");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");
    for (int i = 0; i < 3; ++i) w.Press("Canvas/ShopCards/SpeciesShop0/Buy");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");  // closes the shop
    w.Press("Canvas/TapRightArrow");
    for (int slot = 0; slot < 3; ++slot) {
        w.Press("ProductiveArea/SeedAreas/SeedArea" + std::to_string(slot));
        w.Press("Canvas/SeedPalette/Mushro");
    }
    w.Frames(60, 1.0f);  // saplings, growing: 20 s, as frames are capped at a third of a second
    w.Shot("productive_growing");
    // A growing tree shows its time left under its bar.
    SceneObject* left = w.scene().FindPathAny("ProductiveArea/PlantedSeeds/PlantedSeed/GrowTimeEvent/TimeLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Get<Text>()->text, "4:40");
    w.Frames(1000, 1.0f);  // five minutes more (frames are capped at a third of a second): adult
    cash->cash = 5e5;
    w.Frames(2);
    w.Shot("productive_trees");
    SceneObject* arrow = w.scene().FindPath("ProductiveArea/PlantedSeeds/PlantedSeed/UpgradeButton");
    if (!arrow)
        for (SceneObject* tree : w.scene().FindPath("ProductiveArea/PlantedSeeds")->children())
            if (SceneObject* b = tree->FindChild("UpgradeButton"); b && b->IsLive()) arrow = b;
    ASSERT_NE(arrow, nullptr) << "an adult tree offers its upgrade";
    ASSERT_TRUE(arrow->Get<Button>()->Press());
    w.Frames(2);
    w.Shot("tree_menu");
    // The menu names the tree and what each choice does, and closes from one place.
    EXPECT_EQ(w.scene().FindPath("Canvas/TreeMenu/LevelMenu/About")->Get<Text>()->text,
              "MUSHRO   LEVEL 1\nnow +1.80e4 O2/sec each sec");
    EXPECT_EQ(w.scene().FindPath("Canvas/TreeMenu/LevelMenu/Level2/After")->Get<Text>()->text,
              "+2.40e4 O2/sec each sec");
    EXPECT_EQ(w.scene().FindPath("Canvas/TreeMenu/ResowMenu/Close"), nullptr);
    EXPECT_NE(w.scene().FindPath("Canvas/TreeMenu/LevelMenu/Close"), nullptr);
    EXPECT_EQ(w.scene().FindPath("Canvas/TreeMenu/LevelMenu/Level2")->Get<Button>()->look, ButtonLook::Affordable);
    w.scene().FindSingle<ScreenManager>()->ChangeToTap();
    w.Frames(2);
    // Enough for the first quest, not the second: one card lit, one dimmed.
    cash->cash = 2e6;
    const char* states[] = {"unproductive", "balanced", "standart", "productive"};
    const float fills[] = {0.1f, 0.3f, 0.6f, 0.85f};
    for (int s = 0; s < 4; ++s) {
        w.Fill(fills[s]);
        w.scene().FindSingle<ScreenManager>()->ChangeToEnvironment();
        w.Frames(3);
        w.Shot(std::string("environment_") + states[s]);
    }
    w.Fill(1.0f);
    w.scene().FindSingle<ScreenManager>()->ChangeToTap();
    w.Frames(10);
    w.Shot("end");
}

// The palette open on a free slot (ringed; the seeds the bag holds none of
// dimmed), and trees in two rows: each bar and time left over the crown of
// the tree in the row below.
TEST(StatePictures, ThePaletteOnItsSlotAndTreesInTwoRows) {
    World w;
    auto* cash = w.scene().FindSingle<CashSystem>();
    cash->cash = 1e9;
    w.Frames(2);
    for (int i = 0; i < 3; ++i) w.Press("ProductiveArea/UnlockSeedArea");
    w.Press("Canvas/PropertyMenu/TitleShop");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");
    for (int i = 0; i < 3; ++i) w.Press("Canvas/ShopCards/SpeciesShop0/Buy");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");
    w.Press("Canvas/TapRightArrow");
    w.Press("ProductiveArea/SeedAreas/SeedArea5");
    w.Press("Canvas/SeedPalette/Mushro");
    w.Frames(1000, 1.0f);  // the first tree is adult
    w.Press("ProductiveArea/SeedAreas/SeedArea0");
    w.Press("Canvas/SeedPalette/Mushro");
    w.Frames(60, 1.0f);
    w.Press("ProductiveArea/SeedAreas/SeedArea1");
    SceneObject* ring = w.scene().FindPath("ProductiveArea/PlantingMark");
    ASSERT_NE(ring, nullptr) << "the slot being planted is marked";
    EXPECT_FLOAT_EQ(ring->position().x, w.scene().FindPath("ProductiveArea/SeedAreas/SeedArea1")->position().x);
    EXPECT_EQ(w.scene().FindPath("Canvas/SeedPalette/Sakura")->Get<Button>()->look, ButtonLook::Unaffordable)
        << "none held: dimmed";
    EXPECT_EQ(w.scene().FindPath("Canvas/SeedPalette/Mushro")->Get<Button>()->look, ButtonLook::Plain);
    w.Shot("palette");
    w.Press("Canvas/SeedPalette/Close");
    EXPECT_EQ(w.scene().FindPath("ProductiveArea/PlantingMark"), nullptr);
    w.Shot("productive_rows");
}

}  // namespace
}  // namespace regrow
