/*
 * Drives the side quests in a small hand-built scene, where the tests set the environment state
 * and the cash directly, step frames, press offers and read what is shown. An environment state or
 * a finished countdown shows an offer, a press with enough cash sets that quest's flag, and the
 * next frame shows its scene. The record in the store carries flags and countdowns into a second
 * world that stands for the next run. One index means the same quest in each array, and the order
 * of steps matters because a press goes by the cash seen at the last fixed step.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "economy/cash_system.h"
#include "environment/environment_changer.h"
#include "quests/reward.h"
#include "quests/reward_scriptable.h"
#include "quests/reward_upgrades.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "support/test_world.h"

namespace regrow {
namespace {

using Env = EnvironmentChanger::Environment;

// This order gives the digits of ShownOffers their meaning: "10000" is the bird alone, "00010" the
// flower alone.
constexpr std::array<const char*, 5> kTags = {"RewardBird", "RewardDeer", "RewardGrass", "RewardFlower",
                                              "RewardAnimal"};
// Indexed like kTags. The prizes are whole numbers that a double holds exactly, so tests can set
// cash to just the prize and compare for equality.
constexpr std::array<double, 5> kPrizes = {5000, 50000, 500000, 2e6, 1e7};

// The quest set-up of the game scene, in miniature: a ledger and an
// environment that do not run (the tests set their values), the quest
// component, five offers and five quest scenes.
struct QuestWorld {
    // The pointers below lead into this world's scene and assets and are of no use once it is
    // gone.
    test::TestWorld w;
    CashSystem* cash = nullptr;
    EnvironmentChanger* env = nullptr;
    RewardUpgrades* quests = nullptr;
    std::array<SceneObject*, 5> offers{};
    std::array<Text*, 5> labels{};
    std::array<SceneObject*, 5> scenes{};
    std::array<RewardScriptable*, 5> assets{};

    // The seed is set before any component exists, so the timers drawn later depend on it.
    explicit QuestWorld(std::uint64_t seed = 1) {
        w.random.Seed(seed);
        Scene& s = w.scene();
        s.BeginBuild();
        cash = &s.Create("GameManager").Add<CashSystem>();
        cash->SetEnabled(false);
        env = &s.Create("Environment").Add<EnvironmentChanger>();
        env->SetEnabled(false);
        quests = &s.Create("Quests").Add<RewardUpgrades>();
        std::vector<RewardScriptable*> all;
        // Two loops are needed because each Reward is given the full list of five assets, which
        // must be complete before the first offer is built.
        for (std::size_t i = 0; i < 5; ++i) {
            assets[i] = &w.assets.Add<RewardScriptable>(std::string("quest_") + kTags[i]);
            assets[i]->tag = kTags[i];
            assets[i]->prize = kPrizes[i];
            all.push_back(assets[i]);
        }
        for (std::size_t i = 0; i < 5; ++i) {
            SceneObject& offer = s.Create(std::string("Offer") + kTags[i]);
            s.Create("RewardState", &offer).tag = kTags[i];
            labels[i] = &s.Create("Prize", &offer).Add<Text>();
            auto& reward = offer.Add<Reward>();
            reward.SetRewards(all);
            reward.reward = assets[i];
            reward.rewardPrizeText = labels[i];
            // A press thus goes to the quest component, which finds the quest from the offer's
            // RewardState tag.
            offer.Add<Button>().Bind(quests, &RewardUpgrades::DefineUpgradeType);
            offers[i] = &offer;
            quests->rewardUpgrades.push_back(&offer);
            scenes[i] = &s.Create(std::string("Scene") + kTags[i]);
        }
        quests->birdReward = scenes[0];
        quests->deerReward = scenes[1];
        quests->grassReward = scenes[2];
        quests->flowerReward = scenes[3];
        quests->animalReward = scenes[4];
        s.EndBuild();
    }

    // At the default length a frame brings a fixed step, which Take relies on; a shorter frame may
    // bring none.
    void Frames(int n, float dt = 0.02f) { w.Frames(n, dt); }
    bool Shown(std::size_t i) const { return offers[i]->shownSelf(); }
    std::string ShownOffers() const {
        std::string out;
        for (std::size_t i = 0; i < 5; ++i) out += Shown(i) ? '1' : '0';
        return out;
    }
    // Presses an offer with enough cash on hand, past one fixed step.
    void Take(std::size_t i) {
        // A failed ASSERT leaves only this helper, before the press; the calling test goes on.
        cash->cash = kPrizes[i];
        Frames(1);
        ASSERT_TRUE(Shown(i));
        offers[i]->Get<Button>()->Press();
    }
    // Reads the stored text anew on each call, so it shows what a next run would load and not the
    // live component. The result is empty when the text is empty or damaged.
    std::optional<Data> Stored() const {
        return ReadRecord<Data>(w.store.GetString(keys::MyRewardData), RecordContext{}, keys::MyRewardData);
    }
};

// The quest record of an earlier run, copied into a new world.
void CarryStore(const QuestWorld& from, QuestWorld& to) {
    // Only the record text moves, not objects or random state. The tests call this before the new
    // world's first frame, by whose end the saved game has been taken up.
    to.w.store.SetString(keys::MyRewardData, from.w.store.GetString(keys::MyRewardData));
}

TEST(SideQuestOffers, EachStateOffersItsQuest) {
    struct Case {
        Env state;
        const char* shown;
    };
    const Case cases[] = {
        {Env::Unproductive, "00000"},
        {Env::Balanced, "10000"},
        {Env::Standart, "01000"},  // a fresh start past Balanced never offers the bird
        {Env::Productive, "00100"},
    };
    for (const Case& c : cases) {
        QuestWorld q;
        // Set before the first frame, so the world never passes through an earlier state.
        q.env->environment = c.state;
        q.Frames(3);
        EXPECT_EQ(q.ShownOffers(), c.shown) << "state " << int(c.state);
    }
}

TEST(SideQuestOffers, AnOfferStaysUntilTakenAfterTheStateMovesOn) {
    QuestWorld q;
    q.env->environment = Env::Balanced;
    q.Frames(1);
    q.env->environment = Env::Standart;
    q.Frames(1);
    q.env->environment = Env::Productive;
    q.Frames(1);
    // Each state has added its own offer and removed none: bird, then deer, then grass.
    EXPECT_EQ(q.ShownOffers(), "11100");
    q.env->environment = Env::Unproductive;
    q.Frames(1);
    EXPECT_EQ(q.ShownOffers(), "11100");
}

TEST(SideQuestOffers, UntakenOffersAreHiddenAgainOnRestart) {
    QuestWorld first;
    first.env->environment = Env::Standart;
    first.Frames(1);
    // Going back from Standart still offers the bird: a state offers its quest whenever it is
    // reached, not only on the way up.
    first.env->environment = Env::Balanced;
    first.Frames(1);
    ASSERT_EQ(first.ShownOffers(), "11000");

    QuestWorld second;
    CarryStore(first, second);
    // A third state tells the runs apart: if the old offers came back, the result would be
    // "11100".
    second.env->environment = Env::Productive;
    second.Frames(2);
    EXPECT_EQ(second.ShownOffers(), "00100");
}

TEST(SideQuestTimers, AreWholeSecondsInTheirRanges) {
    // Index 0 notes that the lowest value was drawn and index 1 the highest. With 10 possible
    // animal values and 20 flower values, 200 seeds give each end ample chance to turn up, and
    // fixed seeds repeat the same draws in each run.
    bool animalEnds[2] = {false, false}, flowerEnds[2] = {false, false};
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        QuestWorld q(seed);
        q.Frames(1);
        float a = q.quests->timerAnimal, f = q.quests->timerFlower;
        // The cast drops any fraction, so 15.5 would come back as 15 and fail.
        ASSERT_EQ(a, float(int(a)));
        ASSERT_EQ(f, float(int(f)));
        ASSERT_GE(a, 15);
        ASSERT_LE(a, 24);
        ASSERT_GE(f, 15);
        ASSERT_LE(f, 34);
        animalEnds[0] |= a == 15;
        animalEnds[1] |= a == 24;
        flowerEnds[0] |= f == 15;
        flowerEnds[1] |= f == 34;
    }
    EXPECT_TRUE(animalEnds[0] && animalEnds[1]);
    EXPECT_TRUE(flowerEnds[0] && flowerEnds[1]);
}

TEST(SideQuestTimers, FlowerFollowsGrassAndAnimalFollowsFlower) {
    QuestWorld q;
    q.env->environment = Env::Productive;
    q.Frames(1);
    // Both draws are kept now, because the fields themselves count down later.
    const float flowerWait = q.quests->timerFlower;
    const float animalWait = q.quests->timerAnimal;
    // Without the grass quest the flower timer never runs, whatever the state.
    q.Frames(2000);
    // The 2000 frames make 40 s, longer than the longest flower wait of 34 s, so a running timer
    // would have ended.
    EXPECT_EQ(q.quests->timerFlower, flowerWait);
    EXPECT_FALSE(q.Shown(3));

    q.Take(2);
    ASSERT_TRUE(q.quests->grass);
    // 0.02 s frames: the countdown ends after flowerWait / 0.02 frames.
    int frames = int(flowerWait / 0.02f + 0.5f);
    // A wait of 15 s gives 750 frames. After 748 the offer must still be hidden, and after three
    // more, 751, it must show; the margin absorbs the rounding of many 0.02 steps.
    q.Frames(frames - 2);
    EXPECT_FALSE(q.Shown(3));
    EXPECT_GT(q.quests->timerFlower, 0);
    q.Frames(3);
    EXPECT_TRUE(q.Shown(3));
    // The countdown stops at exactly 0 and does not run below it.
    EXPECT_EQ(q.quests->timerFlower, 0);
    // The animal waits for the flower quest to be taken, not merely offered.
    EXPECT_FALSE(q.Shown(4));

    q.Take(3);
    ASSERT_TRUE(q.quests->flower);
    EXPECT_FALSE(q.Shown(3));
    // The animal wait drawn in the first frame still holds in full, since that timer has stood
    // still until now.
    frames = int(animalWait / 0.02f + 0.5f);
    q.Frames(frames - 2);
    EXPECT_FALSE(q.Shown(4));
    q.Frames(3);
    EXPECT_TRUE(q.Shown(4));
    EXPECT_EQ(q.quests->timerAnimal, 0);
}

TEST(SideQuestTaking, NeedsTheCashAsOfTheLastFixedStepAndTakesNone) {
    QuestWorld q;
    q.env->environment = Env::Balanced;
    q.cash->cash = kPrizes[0] - 0.01;
    q.Frames(2);
    Button* button = q.offers[0]->Get<Button>();
    button->Press();
    EXPECT_FALSE(q.quests->bird);
    EXPECT_TRUE(q.Shown(0));

    // Equal cash suffices, but only once a fixed step has seen it.
    q.cash->cash = kPrizes[0];
    button->Press();
    EXPECT_FALSE(q.quests->bird);
    q.w.Frames(1, 0.005f);  // a frame too short for a fixed step
    button->Press();
    EXPECT_FALSE(q.quests->bird);
    q.Frames(1);
    button->Press();
    EXPECT_TRUE(q.quests->bird);
    EXPECT_FALSE(q.Shown(0));
    EXPECT_EQ(q.cash->cash, kPrizes[0]);
    EXPECT_FALSE(q.scenes[0]->shownSelf());

    // The press only sets the flag; the quest's scene appears with the next frame.
    q.Frames(1);
    EXPECT_TRUE(q.scenes[0]->shownSelf());
    q.Frames(10);
    EXPECT_FALSE(q.Shown(0));  // still Balanced, never offered again
}

TEST(SideQuestTaking, AnOfferWithAnUnknownTagDoesNothing) {
    QuestWorld q;
    q.env->environment = Env::Balanced;
    q.offers[0]->FindChild("RewardState")->tag = "Untagged";
    // Far above the highest prize of 1e7, so lack of cash cannot be why nothing happens.
    q.cash->cash = 1e12;
    q.Frames(2);
    q.offers[0]->Get<Button>()->Press();
    EXPECT_FALSE(q.quests->bird || q.quests->deer || q.quests->grass || q.quests->flower || q.quests->animal);
    EXPECT_TRUE(q.Shown(0));
    // The pressed offer is remembered even though its tag matches no quest.
    EXPECT_EQ(q.quests->reward, q.offers[0]);
}

TEST(SideQuestTaking, EachOfferTakesItsOwnQuestByTag) {
    QuestWorld q;
    q.cash->cash = 1e12;
    q.Frames(1);  // every offer hidden at start
    // Showing the offers by hand spares the test the states and countdowns that would lead to
    // them.
    for (std::size_t i = 0; i < 5; ++i) q.offers[i]->Show();
    q.Frames(1);
    // The offers' own RewardActive is the alternative binding.
    q.offers[1]->Get<Reward>()->RewardActive();
    // Two offers are taken, one through each binding; the other three flags must stay false, so a
    // mix-up of tags would show.
    q.offers[4]->Get<Button>()->Press();
    EXPECT_FALSE(q.quests->bird);
    EXPECT_TRUE(q.quests->deer);
    EXPECT_FALSE(q.quests->grass);
    EXPECT_FALSE(q.quests->flower);
    EXPECT_TRUE(q.quests->animal);
    EXPECT_EQ(q.offers[4]->Get<Reward>()->reward, q.assets[4]);
}

TEST(SideQuestSaving, TakenQuestsAndCountdownsSurviveARestart) {
    QuestWorld first;
    first.env->environment = Env::Productive;
    first.Frames(1);
    const float drawn = first.quests->timerFlower;
    first.Take(2);
    first.Frames(1);
    // The stored record trails by one frame.
    ASSERT_TRUE(first.Stored());
    EXPECT_FALSE(first.Stored()->grass);
    first.Frames(100);
    ASSERT_TRUE(first.Stored()->grass);
    const float storedFlower = first.Stored()->timerFlower;
    // The 101 frames since the press, less the one the record trails by, are 2 s of countdown;
    // asking for 1.5 s leaves room for rounding. The shortest draw is 15 s, so the timer cannot
    // have ended.
    EXPECT_LT(storedFlower, drawn - 1.5f);  // a running countdown was stored
    EXPECT_GT(storedFlower, 0);

    QuestWorld second(99);  // other draws: the stored timers must win
    CarryStore(first, second);
    second.env->environment = Env::Productive;
    // A frame of zero length loads the game without running the countdown, which allows the exact
    // comparison below.
    second.w.Frames(1, 0.0f);
    EXPECT_TRUE(second.quests->grass);
    EXPECT_EQ(second.quests->timerFlower, storedFlower);
    EXPECT_TRUE(second.scenes[2]->shownSelf());  // on the very first frame
    EXPECT_FALSE(second.Shown(2));
    // The first store after loading keeps the loaded game.
    ASSERT_TRUE(second.Stored());
    EXPECT_TRUE(second.Stored()->grass);
    EXPECT_EQ(second.Stored()->timerFlower, storedFlower);
}

TEST(SideQuestSaving, AnExpiredCountdownOffersAgainOnTheFirstFrame) {
    QuestWorld first;
    first.env->environment = Env::Productive;
    first.Frames(1);
    first.Take(2);
    // The ten extra frames cover the truncation of the division and the one frame by which the
    // record trails.
    first.Frames(int(first.quests->timerFlower / 0.02f) + 10);
    ASSERT_EQ(first.Stored()->timerFlower, 0);

    QuestWorld second;
    CarryStore(first, second);
    second.Frames(1);
    // Grass is already taken and stays hidden; the flower shows because its stored countdown is 0.
    EXPECT_EQ(second.ShownOffers(), "00010");
}

TEST(SideQuestPrize, ShowsThePlainFormWhenShownThenTheShortForm) {
    QuestWorld q;
    q.env->environment = Env::Balanced;
    q.Frames(1);
    ASSERT_TRUE(q.Shown(0));
    EXPECT_EQ(q.labels[0]->text, "5000");
    q.Frames(1);
    EXPECT_EQ(q.labels[0]->text, "5.00e3");
    // No frame passes between hiding and reading, so the plain form must come from the showing
    // itself.
    q.offers[0]->Hide();
    q.offers[0]->Show();
    EXPECT_EQ(q.labels[0]->text, "5000");
}

TEST(SideQuestPrize, AMissingLabelStillDecidesCanBuy) {
    QuestWorld q;
    Reward* reward = q.offers[0]->Get<Reward>();
    reward->rewardPrizeText = nullptr;
    q.env->environment = Env::Balanced;
    q.cash->cash = kPrizes[0];
    q.Frames(2);
    EXPECT_TRUE(reward->CanBuy());
    // The decision is made anew at each fixed step: once the cash falls short, an earlier yes does
    // not last.
    q.cash->cash = kPrizes[0] - 1;
    q.Frames(1);
    EXPECT_FALSE(reward->CanBuy());
}

}  // namespace
}  // namespace regrow
