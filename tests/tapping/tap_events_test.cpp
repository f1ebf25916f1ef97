/*
 * Drives the tap screen with simulated touches and checks what each one changes: the tap counter,
 * cash, sounds, effect copies, the stored record, milestone coins and resource objects. Each test
 * builds its own TapScene, sends touches through the test world one frame at a time, and reads the
 * components' public fields afterwards. Most tests go through a frame, while the object and coin
 * tests also call TapEvents methods directly. The stored record has to be written before the scene
 * is built, because the counter takes its starting value from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "environment/end_game.h"
#include "environment/oxygen_indicator.h"
#include "platform/input/camera.h"
#include "platform/input/collider.h"
#include "platform/store/record_json.h"
#include "records/keys.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"
#include "tapping/reward_cash.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"
#include "tapping/ui_stats.h"

namespace regrow {
namespace {

// Serialises a default record that differs only in its tap count, so a scene can start from a
// saved game.
std::string TapRecord(int count) {
    Data d;
    d.tapCount = count;
    std::string json;
    WriteRecord(d, json);
    return json;
}

// The tap screen with everything the touch handling reads. The other
// owners' components are present for their fields only (their steps off).
struct TapScene {
    // Declared first, so it outlives the raw pointers below, which refer to objects created in its
    // scene.
    test::TestWorld w;
    CashSystem* cash = nullptr;
    ScreenManager* screen = nullptr;
    TapEvents* tap = nullptr;
    EndGame* endGame = nullptr;
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;
    OxygenIndicator* indicator = nullptr;
    UIStats* stats = nullptr;
    RewardCash* reward = nullptr;
    SceneObject *holder = nullptr, *effect = nullptr, *pile = nullptr;
    Animator* anim = nullptr;
    Text* perTap = nullptr;
    std::vector<SceneObject*> coins;

    // A negative count means no record is written, so zero can still be tested as a real stored
    // value. The record goes into the store before BeginBuild so that it is there when TapEvents
    // comes up.
    explicit TapScene(int storedTapCount = -1) {
        if (storedTapCount >= 0) w.store.SetString(keys::MyTapData, TapRecord(storedTapCount));
        Scene& s = w.scene();
        s.BeginBuild();
        test::AddSoundTable(w, {"TapSound", "ScreenChangeSound"});

        auto off = [](Component& c) { c.SetEnabled(false); };
        endGame = &s.Create("EndGame").Add<EndGame>();
        bag = &s.Create("Bag").Add<Inventory>();
        shop = &s.Create("Shop").Add<ShopEvents>();
        indicator = &s.Create("Indicator").Add<OxygenIndicator>();
        stats = &s.Create("Stats").Add<UIStats>();
        reward = &s.Create("Rewards").Add<RewardCash>();
        // These six are switched off so that their own updates cannot change the fields the tests
        // compare; TapEvents still reads and writes those fields.
        for (Component* c : std::initializer_list<Component*>{endGame, bag, shop, indicator, stats, reward}) off(*c);
        for (int i = 0; i < 5; ++i) {
            auto& coin = s.Create("Coin" + std::to_string(i));
            // Coins start hidden, so a coin that is shown later can only have been revealed by the
            // code under test. The same pointer goes into both lists, so an index in coins matches
            // the index in rewardCoins.
            coin.Hide();
            coins.push_back(&coin);
            reward->rewardCoins.push_back(&coin);
        }

        // One camera per screen, spaced 1080 apart in x. With the main camera at (540, 960),
        // screen and world coordinates agree there, which lets the tests compare a touch position
        // directly with a world position.
        for (auto [name, x] :
             {std::pair{"Main Camera", 540.f}, {"CameraEnvironment", -540.f}, {"CameraProductive", 1620.f}}) {
            auto& cam = s.Create(name);
            cam.localPosition = {x, 960, -10};
            cam.Add<Camera>();
        }
        cash = &s.Create("GameManager").Add<CashSystem>();
        cash->cashPerSecond = 0;  // only taps move the cash
        screen = &s.Create("DisplayHolder").Add<ScreenManager>();

        SceneObject& canvas = s.Create("Canvas");
        auto& label = s.Create("PerTap", &canvas);
        perTap = &label.Add<Text>();
        effect = &s.Create("TapEffect", &canvas);
        effect->Add<Image>();
        effect->Hide();
        holder = &s.Create("TapEffects", &canvas);
        pile = &s.Create("Garbage");
        anim = &pile->Add<Animator>();

        tap = &s.Create("Touch").Add<TapEvents>();
        tap->tapEffect = effect;
        tap->tapEffectHolder = holder;
        tap->tapCountText = perTap;
        tap->pileOfGarbage = pile;
        s.EndBuild();
        // Runs one frame of zero length, so the components have been through a frame before a test
        // starts but no time has passed.
        w.Frames(1, 0);
    }

    // Sends one frame holding a single lifted finger with id 0, which is the kind of touch that
    // counts as a tap. The frame length can be chosen because some tests measure time.
    void Lift(float x, float y, float dt = 1.0f / 60) { w.FrameWithTouches({Touch{0, {x, y}, TouchPhase::Ended}}, dt); }
    // Reads the count back from the store and not from the component, so a test can tell what was
    // saved from what is in memory. If no record can be read, the default record's count is
    // returned.
    int StoredCount() const {
        return ReadRecord<Data>(w.store.GetString(keys::MyTapData), {}, keys::MyTapData).value_or(Data{}).tapCount;
    }
};

// Runs all cases in one scene and compares differences, so each case is independent of the total
// left by the previous one. The limit is a fifth of 1920, which is 384: a lift at exactly 384
// counts and one at 383.9 does not. Cash rises by the same number as the counter because one tap
// is worth 1 by default.
TEST(TapInput, OnlyAFirstTouchEndingAboveTheBottomFifthIsCounted) {
    const Touch up{0, {540, 1000}, TouchPhase::Ended};
    const struct {
        const char* what;
        std::vector<Touch> touches;
        int counted;
    } cases[] = {
        {"ended at 384 of 1920", {{0, {540, 384}, TouchPhase::Ended}}, 1},
        {"ended at 383.9", {{0, {540, 383.9f}, TouchPhase::Ended}}, 0},
        {"began", {{0, {540, 1000}, TouchPhase::Began}}, 0},
        {"moved", {{0, {540, 1000}, TouchPhase::Moved}}, 0},
        {"stationary", {{0, {540, 1000}, TouchPhase::Stationary}}, 0},
        {"cancelled", {{0, {540, 1000}, TouchPhase::Canceled}}, 0},
        {"second finger lifted", {{0, {540, 1000}, TouchPhase::Stationary}, {1, {300, 1000}, TouchPhase::Ended}}, 0},
        {"both lifted", {up, {1, {300, 1000}, TouchPhase::Ended}}, 1},
        {"none", {}, 0},
    };
    TapScene t;
    for (const auto& c : cases) {
        int before = t.tap->tapCount;
        double cashBefore = t.cash->cash;
        t.w.FrameWithTouches(c.touches);
        EXPECT_EQ(t.tap->tapCount - before, c.counted) << c.what;
        EXPECT_DOUBLE_EQ(t.cash->cash - cashBefore, c.counted) << c.what;
    }

    // A long press counts once, on the frame of the lift.
    int before = t.tap->tapCount;
    t.w.FrameWithTouches({{0, {540, 1000}, TouchPhase::Began}});
    // Thirty frames of 0.1 s hold the finger down for 3 s, so neither the time held nor the number
    // of frames may add taps.
    for (int i = 0; i < 30; ++i) t.w.FrameWithTouches({{0, {540, 1000}, TouchPhase::Stationary}}, 0.1f);
    EXPECT_EQ(t.tap->tapCount, before);
    t.Lift(540, 1000);
    EXPECT_EQ(t.tap->tapCount, before + 1);
}

// Checks every visible result of one tap on the tap screen: the time since the last tap is
// cleared, cash and oxygen rise, the sound plays, the pile's animation flag is set and two objects
// appear under the effect holder.
TEST(TapInput, ATapOnTheTapScreenCreditsCashWithItsEffects) {
    TapScene t;
    t.tap->timeBetweenTaps = 3;
    t.Lift(300, 1200);
    EXPECT_EQ(t.tap->tapCount, 1);
    EXPECT_EQ(t.tap->timeBetweenTaps, 0);
    EXPECT_DOUBLE_EQ(t.cash->cash, 1.0);
    EXPECT_EQ(t.perTap->text, "+1");
    EXPECT_EQ(t.w.audio.PlayCount("TapSound"), 1);
    EXPECT_TRUE(t.w.Logged("1"));
    EXPECT_TRUE(t.w.Logged("2"));
    EXPECT_FLOAT_EQ(t.indicator->oxygenIndicatorLevel, 0.5f + 0.0125f);
    EXPECT_TRUE(t.anim->GetBool("scaleDown"));
    EXPECT_EQ(t.tap->lastPoint(), (Vec2{300, 1200}));

    // The effect and the floating label sit where the finger was lifted.
    ASSERT_EQ(t.holder->children().size(), 2u);
    for (SceneObject* copy : t.holder->children()) {
        EXPECT_TRUE(copy->IsLive());
        EXPECT_EQ(copy->position().xy(), (Vec2{300, 1200}));
    }
    EXPECT_FALSE(t.effect->shownSelf());  // the template stays hidden

    t.w.Frames(6, 1.0f / 60);  // 0.1 s
    // The shrink flag is a short pulse: it is set on the tap and must be clear again after six
    // frames of a sixtieth of a second.
    EXPECT_FALSE(t.anim->GetBool("scaleDown"));

    t.cash->cashPerTap = 2.5;
    // The label follows cashPerTap on the next frame without a new tap. The large value pins the
    // number format, which switches to an exponent.
    t.w.Frames(1);
    EXPECT_EQ(t.perTap->text, "+2.5");
    t.cash->cashPerTap = 1e15;
    t.w.Frames(1);
    EXPECT_EQ(t.perTap->text, "+1E+15");
}

// Ten taps 0.05 s apart leave twenty children, two for each tap. They must disappear in pairs in
// the order of the taps, which shows that each pair has its own timer and a later tap does not
// extend an earlier one.
TEST(TapInput, EveryTapEffectLivesOneSecondOfItsOwn) {
    TapScene t;
    for (int i = 0; i < 10; ++i) t.Lift(540, 1000, 0.05f);
    EXPECT_EQ(t.holder->children().size(), 20u);

    // Frames of 0.05 s: each tap's pair goes 1 s after it, one pair at a time.
    double firstTap = t.w.engine.time().time - 9 * 0.05;
    std::size_t left = 20;
    while (left > 0) {
        t.w.Frames(1, 0.05f);
        std::size_t now = t.holder->children().size();
        if (now == left) continue;
        EXPECT_EQ(now, left - 2);
        // (20 - left) / 2 is the number of pairs already gone. With left at 16, two pairs are gone
        // and the third is due at 1.0 + 2 * 0.05 = 1.1 s after the first tap. The tolerance is
        // just over one frame.
        EXPECT_NEAR(t.w.engine.time().time - firstTap, 1.0 + 0.05 * static_cast<double>((20 - left) / 2), 0.051);
        left = now;
    }
}

TEST(TapInput, ElsewhereOrWithShopOrBagOpenATouchOnlyCounts) {
    TapScene t;
    // Taps once and checks that the counter and the time between taps react while cash, sound,
    // oxygen level and effects stay as they were. It takes its own snapshot, so it can be called
    // repeatedly on one scene.
    auto expectCountedOnly = [&](const char* what) {
        int count = t.tap->tapCount;
        double cash = t.cash->cash;
        int sounds = t.w.audio.PlayCount("TapSound");
        float level = t.indicator->oxygenIndicatorLevel;
        t.tap->timeBetweenTaps = 2;
        t.Lift(540, 1000, 0.02f);
        EXPECT_EQ(t.tap->tapCount, count + 1) << what;
        EXPECT_EQ(t.tap->timeBetweenTaps, 0) << what;
        EXPECT_EQ(t.cash->cash, cash) << what;
        EXPECT_EQ(t.w.audio.PlayCount("TapSound"), sounds) << what;
        EXPECT_EQ(t.indicator->oxygenIndicatorLevel, level) << what;
        EXPECT_TRUE(t.holder->children().empty()) << what;
    };
    t.bag->isOpen = true;
    expectCountedOnly("bag open");
    t.bag->isOpen = false;
    t.shop->isOpen = true;
    expectCountedOnly("shop open");
    t.shop->isOpen = false;

    t.screen->ChangeToEnvironment();
    // The screen change needs a frame before the state can be checked; the assertion stops the
    // test early if the switch did not happen.
    t.w.Frames(1, 0.02f);
    ASSERT_EQ(t.screen->screenState, ScreenState::Environment);
    expectCountedOnly("environment screen");
    EXPECT_EQ(t.tap->lastPoint(), (Vec2{-540, 1000}));  // through the environment camera
}

// Once the end flag is set, a tap no longer counts, but the idle time is still cleared.
TEST(TapInput, AfterTheEndATouchOnlyResetsTheTimeBetweenTaps) {
    TapScene t;
    t.endGame->end = true;
    t.tap->timeBetweenTaps = 4;
    t.Lift(540, 1000);
    EXPECT_EQ(t.tap->tapCount, 0);
    EXPECT_EQ(t.tap->timeBetweenTaps, 0);
    EXPECT_EQ(t.w.audio.PlayCount("TapSound"), 0);
    EXPECT_TRUE(t.holder->children().empty());
}

// The save lags the counter: the frame that handles the tap still leaves 41 in the store, and the
// following frame writes 42.
TEST(TapInput, StoredCountTrailsByOneFrameAndIsRestored) {
    TapScene t(41);
    EXPECT_EQ(t.tap->tapCount, 41);
    EXPECT_EQ(t.StoredCount(), 41);  // the loaded count, not the record default
    t.Lift(540, 1000);
    EXPECT_EQ(t.tap->tapCount, 42);
    EXPECT_EQ(t.StoredCount(), 41);
    t.w.Frames(1);
    EXPECT_EQ(t.StoredCount(), 42);
}

// Starts one below the first milestone, so a single tap reaches 1251 and the next one leaves it.
// The coin is hidden by hand in between to show that it is revealed again on each frame spent on
// the milestone, and not once on arrival.
TEST(TapMilestones, ACoinShowsWhileTheCountSitsOnItsMilestone) {
    TapScene t(1250);
    for (SceneObject* c : t.coins) EXPECT_FALSE(c->shownSelf());
    t.Lift(540, 1000);
    EXPECT_TRUE(t.coins[0]->shownSelf());
    t.coins[0]->Hide();
    t.w.Frames(1);
    EXPECT_TRUE(t.coins[0]->shownSelf());  // re-shown while the count stays at 1251
    t.coins[0]->Hide();
    t.Lift(540, 1000);
    EXPECT_FALSE(t.coins[0]->shownSelf());

    const struct {
        int stored;
        int coin;
    } restored[] = {{2501, 1}, {4001, 2}, {6001, 3}, {10001, 4}, {2502, -1}, {0, -1}};
    // A restored count that already sits on a milestone shows its coin without a tap. The value -1
    // matches no index, so for 2502 and 0 all five coins must stay hidden.
    for (const auto& r : restored) {
        TapScene s(r.stored);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s.coins[i]->shownSelf(), i == r.coin) << r.stored << " coin " << i;
    }
}

// Index 1 names a destroyed coin, 7 and -1 lie outside the list. The final call with 0 proves that
// the method still works after those three.
TEST(TapMilestones, AMissingOrRemovedCoinShowsNothing) {
    TapScene t;
    t.w.scene().Destroy(t.coins[1]);
    t.w.Frames(1);
    t.tap->ActiveCoinReward(1);
    t.tap->ActiveCoinReward(7);
    t.tap->ActiveCoinReward(-1);
    t.tap->ActiveCoinReward(0);
    EXPECT_TRUE(t.coins[0]->shownSelf());
}

TEST(TapObjects, EndedTouchesCountResourcesAndFillBuildings) {
    TapScene t;
    Scene& s = t.w.scene();
    // Places a tagged object with a 200 by 200 collider, so a touch within 100 units of its centre
    // hits it. The objects are spread far enough apart that a touch can hit just one.
    auto place = [&](const char* name, const char* tag, Vec2 at) -> SceneObject& {
        auto& o = s.Create(name);
        o.tag = tag;
        o.localPosition = {at.x, at.y, 0};
        o.Add<BoxCollider2D>().size = {200, 200};
        return o;
    };
    place("Tree", "Tree", {200, 1500});
    place("Stone", "Stone", {800, 1500});
    SceneObject& building = place("Cabin", "Building", {540, 700});
    auto& front = s.Create("Front", &building).Add<Image>();
    front.SetFillAmount(0);

    // Calls TapObjects directly between setting and clearing the touches, without running a frame,
    // so no other component step takes part.
    auto touch = [&](Vec2 at, TouchPhase phase) {
        t.w.input.SetTouches({Touch{0, at, phase}});
        t.tap->TapObjects();
        t.w.input.ClearTouches();
    };
    touch({200, 1500}, TouchPhase::Ended);
    touch({200, 1500}, TouchPhase::Began);
    touch({800, 1500}, TouchPhase::Ended);
    // The tree was touched twice, but the second touch was only beginning, so the wood count stays
    // at one.
    EXPECT_EQ(t.stats->woodCount, 1);
    EXPECT_EQ(t.stats->stoneCount, 1);

    // A moving finger is enough to remember the building, but not to fill it.
    touch({540, 700}, TouchPhase::Moved);
    EXPECT_EQ(t.tap->lastBuilding(), &building);
    EXPECT_EQ(front.fillAmount(), 0);
    // Twenty lifts bring the fill from 0 to 1, which is 0.05 a lift on average. One more must not
    // push it past full.
    for (int i = 0; i < 20; ++i) touch({540, 700}, TouchPhase::Ended);
    EXPECT_NEAR(front.fillAmount(), 1.0f, 1e-5f);
    touch({540, 700}, TouchPhase::Ended);
    EXPECT_LE(front.fillAmount(), 1.0f);

    t.tap->TapObjects();  // no touch: nothing happens
}

}  // namespace
}  // namespace regrow
