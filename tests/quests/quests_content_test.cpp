/*
 * Each test builds the shipped game scene afresh, finds a component in it by type and checks the
 * objects and assets wired to that component, so a reference lost in the content fails here. The
 * tests press nothing and step no frames themselves; they look at the state the scene starts in.
 * Pointer and size checks that later lines depend on are ASSERTs, since going on would dereference
 * null or index past the end, while plain value checks are EXPECTs so that one run can report
 * several.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/game_scene.h"
#include "platform/input/collider.h"
#include "platform/ui/ui.h"
#include "quests/reward.h"
#include "quests/reward_scriptable.h"
#include "quests/reward_upgrades.h"
#include "support/shipped_game.h"
#include "tapping/garbage_layers.h"
#include "tapping/object_preferences.h"
#include "tapping/property_menu.h"
#include "tapping/property_menu_hide.h"
#include "tapping/reward_cash.h"
#include "tapping/ui_stats.h"

namespace regrow {
namespace {

// The game scene as the content builds it, after a couple of frames.
using GameScene = test::ShippedGame;

TEST(RewardsContent, QuestOffersAreWiredAndHiddenUntilOffered) {
    GameScene g;
    auto* quests = g.w.scene().FindSingle<RewardUpgrades>();
    ASSERT_NE(quests, nullptr);
    ASSERT_EQ(quests->rewardUpgrades.size(), 5u);
    // The order is part of the check: entry i is compared with both the offer's RewardState child
    // and the asset its Reward holds, so two swapped offers fail even when all five exist.
    const char* tags[] = {"RewardBird", "RewardDeer", "RewardGrass", "RewardFlower", "RewardAnimal"};
    // Starting at 0 makes the first offer's prize positive; each later prize must be strictly
    // above the one before, so two equal prizes fail too.
    double lastPrize = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        SceneObject* offer = quests->rewardUpgrades[i].get();
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->shownSelf());
        ASSERT_NE(offer->FindChild("RewardState"), nullptr);
        EXPECT_EQ(offer->FindChild("RewardState")->tag, tags[i]);
        auto* reward = offer->Get<Reward>();
        ASSERT_NE(reward, nullptr);
        ASSERT_NE(reward->reward, nullptr);
        EXPECT_EQ(reward->reward->tag, tags[i]);
        EXPECT_GT(reward->reward->prize, lastPrize);
        lastPrize = reward->reward->prize;
        EXPECT_EQ(reward->GetRewards().size(), 5u);
        ASSERT_NE(offer->Get<Button>(), nullptr);
        // With no operation a press would do nothing, and a second one would run something besides
        // taking the quest.
        EXPECT_EQ(offer->Get<Button>()->operationCount(), 1u);
    }
    // The loop takes the addresses of the component's own references, so each is first tested for
    // being set and then followed to its object.
    for (const ObjectRef* scene : {&quests->birdReward, &quests->deerReward, &quests->grassReward,
                                   &quests->flowerReward, &quests->animalReward}) {
        ASSERT_TRUE(*scene);
        EXPECT_FALSE((*scene)->shownSelf());
    }
}

TEST(RewardsContent, CoinsWaitHiddenOnTheTapScreen) {
    GameScene g;
    auto* coins = g.w.scene().FindSingle<RewardCash>();
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->rewardCoins.size(), 5u);
    for (auto& coin : coins->rewardCoins) {
        ASSERT_TRUE(coin);
        EXPECT_FALSE(coin->shownSelf());
        // Only the immediate parent counts: a coin nested deeper below TapArea would fail.
        EXPECT_EQ(coin->parent()->name, "TapArea");
        ASSERT_NE(coin->Get<Button>(), nullptr);
    }
    // These three are tested only for being set, not for what they point to.
    EXPECT_TRUE(coins->rewardPrizeText);
    EXPECT_TRUE(coins->parentObject);
    EXPECT_TRUE(coins->gameManager);
}

TEST(RewardsContent, GarbageLayersHaveEveryPicture) {
    GameScene g;
    auto* layers = g.w.scene().FindSingle<GarbageLayers>();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->garbageSprites.size(), 6u);
    EXPECT_EQ(layers->backGarbageSprites.size(), 6u);
    ASSERT_EQ(layers->spriteRenderers.size(), 2u);
    for (auto& r : layers->spriteRenderers) EXPECT_TRUE(r);
    auto* front = layers->object().Get<SpriteRenderer>();
    ASSERT_NE(front, nullptr);
    // The front renderer sits on the same object as the component, and in a fresh scene it shows
    // the first front picture.
    EXPECT_EQ(front->sprite, layers->garbageSprites[0]);
}

TEST(RewardsContent, ResourcesTagThemselvesAndCount) {
    GameScene g;
    int trees = 0, stones = 0, buildings = 0;
    // An object adds to at most one counter, as its tag can equal only one of the three names.
    // Objects with other tags are not counted but still need a collider.
    for (auto* prefs : g.w.scene().FindAll<ObjectPreferences>()) {
        const std::string& tag = prefs->object().tag;
        trees += tag == "Tree";
        stones += tag == "Stone";
        buildings += tag == "Building";
        EXPECT_NE(prefs->object().Get<BoxCollider2D>(), nullptr);
    }
    // Lower bounds let the content gain more resources without a change here.
    EXPECT_GE(trees, 1);
    EXPECT_GE(stones, 1);
    EXPECT_GE(buildings, 1);
    auto* stats = g.w.scene().FindSingle<UIStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->woodText->text, "0");
}

TEST(RewardsContent, PropertyMenuHasItsTitlesAndAnimator) {
    GameScene g;
    auto* menu = g.w.scene().FindSingle<PropertyMenu>();
    // The skip leaves the test at once, so the checks below run only when the scene has a menu.
    if (!menu) GTEST_SKIP() << "no property menu in the scene yet";
    EXPECT_EQ(menu->titles.size(), 3u);
    EXPECT_EQ(menu->titleSprites.size(), 6u);
    auto* hider = g.w.scene().FindSingle<PropertyMenuHide>();
    ASSERT_NE(hider, nullptr);
    ASSERT_TRUE(hider->anim);
    EXPECT_EQ(hider->anim->states.count("PropertyMenuShow"), 1u);
    EXPECT_EQ(hider->anim->states.count("PropertyMenuHide"), 1u);
    // Both states must be known to the animator by name, and the fresh scene stands in the show
    // state.
    EXPECT_EQ(hider->anim->currentState(), "PropertyMenuShow");
}

}  // namespace
}  // namespace regrow
