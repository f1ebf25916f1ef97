// What the game spawns or schedules for a moment is gone shortly after the
// moment ends: a long session does not pile up objects, calls or routines.
#include <gtest/gtest.h>

#include "content/game_scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "tapping/reward_cash.h"
#include "tapping/tap_events.h"

namespace regrow {
namespace {

struct Count {
    std::size_t objects, components, calls, routines;
    bool operator==(const Count&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Count& c) {
    return o << c.objects << " objects, " << c.components << " components, " << c.calls << " calls, " << c.routines
             << " routines";
}

Count CountOf(test::TestWorld& w) {
    return {w.scene().objectCount(), w.scene().components().size(), w.engine.scheduler().pendingCalls(),
            w.engine.scheduler().pendingRoutines()};
}

// Objects and components of `o` and everything under it.
std::pair<std::size_t, std::size_t> Subtree(const SceneObject& o) {
    std::pair<std::size_t, std::size_t> n{1, o.components().size()};
    for (const SceneObject* c : o.children()) {
        auto [objects, components] = Subtree(*c);
        n.first += objects;
        n.second += components;
    }
    return n;
}

bool Press(test::TestWorld& w, const std::string& path) {
    SceneObject* o = w.scene().FindPath(path);
    return o && o->Get<Button>() && o->Get<Button>()->Press();
}

constexpr int kPerSecond = 60;

TEST(Lifetimes, TapEffectsLabelsAndTimedCallsEndWithinTwoSecondsOfTheirEnd) {
    test::TestWorld w;
    content::RegisterScenes(w.engine);
    w.engine.LoadScene("Game");
    w.Frames(6 * kPerSecond);  // past the one-off calls of the start
    const Count baseline = CountOf(w);

    // Fast tapping, as far as the first coin milestone: every tap spawns an
    // effect and a label for a second and squashes the pile for a tenth.
    Count peak = baseline;
    auto* taps = w.scene().FindSingle<TapEvents>();
    ASSERT_NE(taps, nullptr);
    while (taps->tapCount < 1300) {
        w.Tap(540, 1000);
        const Count now = CountOf(w);
        peak.objects = std::max(peak.objects, now.objects);
        peak.calls = std::max(peak.calls, now.calls);
    }
    EXPECT_GT(peak.objects, baseline.objects + 20) << "the taps spawn what this test looks for";
    EXPECT_GT(peak.calls, baseline.calls);
    w.Frames(3 * kPerSecond);  // a second of lifetime, then two more
    EXPECT_EQ(CountOf(w), baseline);

    // The milestone coin: collecting it removes the coin and shows the prize
    // for five seconds; a plant press without seeds shows a message for three.
    auto* coins = w.scene().FindSingle<RewardCash>();
    ASSERT_NE(coins, nullptr);
    ASSERT_FALSE(coins->rewardCoins.empty());
    SceneObject* coin = coins->rewardCoins[0].get();
    ASSERT_TRUE(coin && coin->IsLive()) << "the coin shows at its milestone";
    Count after = baseline;
    after.objects -= Subtree(*coin).first;
    after.components -= Subtree(*coin).second;
    ASSERT_TRUE(coin->Get<Button>()->Press());
    ASSERT_TRUE(Press(w, "Canvas/TapRightArrow"));
    w.Frames(2);
    ASSERT_TRUE(Press(w, "ProductiveArea/SeedAreas/SeedArea0"));
    w.Frames(1);
    ASSERT_TRUE(Press(w, "Canvas/SeedPalette/Mushro"));
    w.Frames(1);
    EXPECT_GT(CountOf(w).routines, baseline.routines);
    w.Frames(7 * kPerSecond);
    EXPECT_EQ(CountOf(w), after);
}

}  // namespace
}  // namespace regrow
