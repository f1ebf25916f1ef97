/*
 * Checks how GarbageLayers chooses its pictures: the front layer from the tap count, the two back
 * layers from the environment state. The tests write tapCount and environment straight into
 * components that are switched off, step one frame, and turn the sprite pointers on the renderers
 * back into list indices to compare. The later tests take away renderers or shorten the lists to
 * pin down what happens when art is missing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "environment/environment_changer.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "tapping/garbage_layers.h"
#include "tapping/tap_events.h"

namespace regrow {
namespace {

using Env = EnvironmentChanger::Environment;

// A front layer with its two back layers; the tap count and the state are
// set by hand (their components do not run).
struct GarbageWorld {
    test::TestWorld w;
    TapEvents* tap = nullptr;
    EnvironmentChanger* env = nullptr;
    GarbageLayers* layers = nullptr;
    SpriteRenderer* front = nullptr;
    std::array<SpriteRenderer*, 2> back{};
    std::array<const Sprite*, 6> fronts{};
    std::array<const Sprite*, 6> backs{};

    // Passing false leaves the pile without a SpriteRenderer and front null, so FrontStage() must
    // not be called on such a world.
    explicit GarbageWorld(bool withRenderer = true) {
        Scene& s = w.scene();
        s.BeginBuild();
        tap = &s.Create("Tap").Add<TapEvents>();
        tap->SetEnabled(false);
        env = &s.Create("Environment").Add<EnvironmentChanger>();
        env->SetEnabled(false);
        SceneObject& pile = s.Create("Garbage");
        if (withRenderer) front = &pile.Add<SpriteRenderer>();
        layers = &pile.Add<GarbageLayers>();
        for (std::size_t i = 0; i < 6; ++i) {
            // A separate sprite per index lets a plain pointer comparison tell which stage is
            // shown.
            fronts[i] = &w.assets.Add<Sprite>("front_" + std::to_string(i));
            backs[i] = &w.assets.Add<Sprite>("back_" + std::to_string(i));
            layers->garbageSprites.push_back(fronts[i]);
            layers->backGarbageSprites.push_back(backs[i]);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            back[i] = &s.Create("Back" + std::to_string(i)).Add<SpriteRenderer>();
            layers->spriteRenderers.push_back(back[i]);
        }
        s.EndBuild();
    }
    int FrontStage() const {
        for (int i = 0; i < 6; ++i)
            if (front->sprite == fronts[std::size_t(i)]) return i;
        return -1;
    }
    // An index of -1 means the layer shows none of the six back sprites, as with a renderer that
    // has not been given one.
    std::pair<int, int> BackSprites() const {
        auto index = [&](const Sprite* sp) {
            for (int i = 0; i < 6; ++i)
                if (sp == backs[std::size_t(i)]) return i;
            return -1;
        };
        return {index(back[0]->sprite), index(back[1]->sprite)};
    }
};

TEST(GarbageLayers, FrontLayerFollowsTheTapCount) {
    // Stages begin at 1250, 2500, 4000, 6000 and 10000; each is tried one tap below and exactly on
    // the limit. A negative count falls to stage 0, and 250000 stays on the last stage.
    const std::pair<int, int> cases[] = {{-7, 0},   {0, 0},    {1249, 0}, {1250, 1}, {2499, 1},  {2500, 2},  {3999, 2},
                                         {4000, 3}, {5999, 3}, {6000, 4}, {9999, 4}, {10000, 5}, {250000, 5}};
    GarbageWorld g;
    for (auto [count, stage] : cases) {
        g.tap->tapCount = count;
        g.w.Frames(1);
        EXPECT_EQ(g.FrontStage(), stage) << "tapCount " << count;
    }
}

TEST(GarbageLayers, BackLayersFollowTheStateAndKeepTheirArtInStandart) {
    struct Step {
        Env state;
        std::pair<int, int> sprites;
    };
    // The second back layer uses the sprite three places after the first. Standart is entered once
    // from Balanced and once from Productive, which shows that it keeps the previous pair and has
    // no pair of its own.
    const Step steps[] = {
        {Env::Unproductive, {0, 3}}, {Env::Balanced, {1, 4}}, {Env::Standart, {1, 4}},
        {Env::Productive, {2, 5}},   {Env::Standart, {2, 5}}, {Env::Unproductive, {0, 3}},
    };
    GarbageWorld g;
    for (const Step& s : steps) {
        g.env->environment = s.state;
        g.w.Frames(1);
        EXPECT_EQ(g.BackSprites(), s.sprites) << "state " << int(s.state);
    }
}

// A missing piece stops the whole update, not just its own layer: without front sprites the back
// layers stay untouched, and the other way round.
TEST(GarbageLayers, DoNothingWithoutTheFrontRendererOrEitherSpriteList) {
    {
        GarbageWorld g(false);
        g.w.Frames(2);
        EXPECT_EQ(g.BackSprites(), (std::pair<int, int>{-1, -1}));
    }
    {
        GarbageWorld g;
        g.layers->garbageSprites.clear();
        g.w.Frames(2);
        EXPECT_EQ(g.BackSprites(), (std::pair<int, int>{-1, -1}));
    }
    {
        GarbageWorld g;
        g.layers->backGarbageSprites.clear();
        g.w.Frames(2);
        EXPECT_EQ(g.front->sprite, nullptr);
    }
}

TEST(GarbageLayers, ShortSpriteListsAreNotReadPastTheirEnd) {
    GarbageWorld g;
    g.layers->garbageSprites.resize(2);
    g.layers->backGarbageSprites.resize(4);
    g.layers->spriteRenderers.resize(1);
    g.tap->tapCount = 1300;
    g.env->environment = Env::Balanced;
    g.w.Frames(1);
    EXPECT_EQ(g.FrontStage(), 1);
    // 7000 taps ask for stage 4, past a front list of two. Productive asks for back sprites 2 and
    // 5; the second renderer is no longer in the list, so its sprite stays unset.
    g.tap->tapCount = 7000;
    g.env->environment = Env::Productive;
    g.w.Frames(1);
    EXPECT_EQ(g.FrontStage(), 1);  // keeps the last stage it has art for
    EXPECT_EQ(g.BackSprites(), (std::pair<int, int>{2, -1}));
}

}  // namespace
}  // namespace regrow
