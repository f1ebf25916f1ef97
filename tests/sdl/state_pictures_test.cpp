// The tap screen in each state of the world, and a taken quest on the
// environment screen. The oxygen rate is driven by the test itself: the game
// has no such cheat. With REGROW_SCREENSHOT_DIR set, the pictures are kept.
#include <cstdlib>
#include <string>

#include "content/game_scene.h"
#include "environment/environment_changer.h"
#include "environment/oxygen_affect.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "quests/reward_upgrades.h"
#include "tapping/screen_manager.h"
#include "support/sdl_test_support.h"

namespace regrow {
namespace {

struct World {
    MemoryStore store;
    HeadlessDriver driver{store, 3};
    sdl::Offscreen out{540, 960, 1080, 1920, nullptr};
    World() {
        content::RegisterScenes(driver.engine());
        driver.LoadScene("Game");
        for (int i = 0; i < 10; ++i) driver.Frame(1.0f / 60);
    }
    Scene& scene() { return driver.engine().scene(); }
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
    quests->bird = true;
    quests->deer = true;
    for (int i = 0; i < 5; ++i) w.driver.Frame(1.0f / 60);
    ASSERT_TRUE(quests->birdReward && quests->birdReward->IsLive());
    w.out.Draw(w.scene());
    w.Keep("quest_scene");
}

}  // namespace
}  // namespace regrow
