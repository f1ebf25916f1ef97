/*
 * Plays the shipped game from the menu to its end by raising the oxygen rate and letting the real
 * scene react. The rate fills the bar, the bar decides the environment state, and picture, lore
 * and music follow that state. A full bar ends the game and brings up the summary, whose button
 * leads back to the menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_scene.h"
#include "environment/end_game.h"
#include "environment/environment_changer.h"
#include "environment/lore.h"
#include "environment/oxygen_affect.h"
#include "environment/timer.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

// The game scene as shipped, entered from the menu, with the oxygen rate
// driven by the test (the game itself has no way to set it).
struct GameRun : test::ShippedGame {
    GameRun() : ShippedGame("Menu", 2, 1.0f / 60) {
        w.engine.LoadScene("Game");
        w.Frames(1);
    }
    // Collects the themes in the order they were started, leaving other sounds out. A theme
    // started twice would appear twice, so the comparison below also catches restarts.
    std::vector<std::string> ThemesPlayed() const {
        std::vector<std::string> out;
        for (auto& e : w.audio.events())
            if (e.kind == RecordingAudio::Event::Play)
                for (const char* t : {"Unproductive", "Balanced", "Standart", "Productive"})
                    if (e.clip == t) out.push_back(t);
        return out;
    }
};

TEST(EnvironmentScene, RisingOxygenWalksTheWorldThroughItsStatesToTheSummary) {
    GameRun run;
    auto* oxygen = run.Find<OxygenAffect>();
    auto* env = run.Find<EnvironmentChanger>();
    auto* end = run.Find<EndGame>();
    auto* timer = run.Find<Timer>();
    ASSERT_TRUE(oxygen && env && end && timer);
    ASSERT_TRUE(env->generalView && timer->timerText);
    Image* view = env->generalView->Get<Image>();
    ASSERT_NE(view, nullptr);

    using Env = EnvironmentChanger::Environment;
    const std::pair<float, Env> steps[] = {
        {0.0f, Env::Unproductive}, {4e6f, Env::Balanced}, {7e6f, Env::Standart}, {1.1e7f, Env::Productive}};
    // The rates only have to land inside the band of their state, and 30 frames give the bar and
    // its followers time to settle.
    for (auto [rate, state] : steps) {
        oxygen->oxygenAffect = rate;
        run.w.Frames(30);
        EXPECT_EQ(env->environment, state);
        const int v = static_cast<int>(state);
        EXPECT_EQ(view->sprite->assetName, "general_view_" + std::to_string(v));
        // Lore is checked when the scene has one with a label; its absence does not fail the test.
        if (auto* lore = run.Find<Lore>(); lore && lore->loreText) {
            EXPECT_EQ(lore->loreText->text, lore->lore->lores[static_cast<std::size_t>(v)]);
        }
        EXPECT_FALSE(end->end);
    }
    EXPECT_EQ(run.ThemesPlayed(), (std::vector<std::string>{"Unproductive", "Balanced", "Standart", "Productive"}));
    EXPECT_FALSE(timer->timerText->object().IsLive());

    oxygen->oxygenAffect = 2e7f;  // a full bar
    run.w.Frames(2);
    EXPECT_TRUE(end->end);
    EXPECT_FALSE(timer->timerText->object().IsLive());  // the end test starts 5 s into the scene
    // These frames carry the scene beyond the 5 s, after which the end already reached may show
    // its summary.
    run.w.Frames(200);
    SceneObject& summary = timer->timerText->object();
    ASSERT_TRUE(summary.IsLive());
    // A result of 0 from rfind means that the text begins with this phrase. Seconds and taps
    // depend on the run, so only the words around them are compared.
    EXPECT_EQ(timer->timerText->text.rfind("YOU SAVED THE ENVIRONMENT IN ", 0), 0u);
    EXPECT_NE(timer->timerText->text.find(" SECONDS\n\n YOU CLICKED "), std::string::npos);

    SceneObject* home = summary.FindChild("HomeButton");
    ASSERT_TRUE(home && home->Get<Button>());
    EXPECT_TRUE(home->Get<Button>()->Press());
    // The press asks for the menu; the scene is looked at after one more frame has run.
    run.w.Frames(1);
    EXPECT_EQ(run.w.engine.currentSceneName(), "Menu");
}

}  // namespace
}  // namespace regrow
