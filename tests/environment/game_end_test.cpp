/*
 * Checks what follows when the oxygen bar fills up: the end itself, the delayed summary, the play
 * clock and the records behind them. Each test builds one rig, may put records in its store, then
 * steps frames of a fixed length and reads the components back. The oxygen rate drives it: the
 * model turns the rate into a fill on the bar's image, and a completely full bar ends the game.
 * Records have to be stored before the first frame, because their values already count in that
 * frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "environment/end_game.h"
#include "support/env_test_support.h"
#include "environment/environment_changer.h"
#include "environment/oxygen_affect.h"
#include "environment/timer.h"
#include "records/keys.h"
#include "tapping/tap_events.h"

namespace regrow {
namespace {

// The bar and its model, the changer that copies the fill, the end, the
// timer with its summary label, a tap counter, and things the end puts away.
struct EndRig {
    test::TestWorld w;
    OxygenAffect* oxy = nullptr;
    EndGame* end = nullptr;
    Timer* timer = nullptr;
    TapEvents* taps = nullptr;
    Text* summary = nullptr;
    SceneObject* pile = nullptr;
    Button* upgrade = nullptr;
    int upgradePresses = 0;

    // The fields are wired between BeginBuild and EndBuild, before any frame runs. The button
    // handler captures this, so a rig must stay where it was constructed and not be copied or
    // moved.
    explicit EndRig(float rate, bool withSummary = true) {
        Scene& s = w.scene();
        s.BeginBuild();
        SceneObject& gm = s.Create("GameManager");
        SceneObject& bar = s.Create("OxygenBar");
        SceneObject& front = s.Create("FrontImage", &bar);
        front.Add<Image>().SetFillAmount(0);
        oxy = &s.Create("Oxygen").Add<OxygenAffect>();
        oxy->oxygenBar = &bar;
        oxy->oxygenAffect = rate;
        auto& env = gm.Add<EnvironmentChanger>();
        // The changer is given the child that carries the image, while the oxygen model above is
        // given the parent bar.
        env.oxygenBar = &front;
        taps = &s.Create("TapHandler").Add<TapEvents>();

        pile = &s.Create("Pile");
        SceneObject& up = s.Create("UpgradeButton");
        upgrade = &up.Add<Button>();
        upgrade->Bind([this](Button&) { ++upgradePresses; });
        end = &gm.Add<EndGame>();
        end->objectsWillBeDestroyed = {pile, nullptr};
        end->buttons = {&up, nullptr, pile};  // a missing entry and one without a button

        timer = &gm.Add<Timer>();
        if (withSummary) {
            SceneObject& label = s.Create("Summary");
            summary = &label.Add<Text>();
            timer->timerText = summary;
        }
        s.EndBuild();
    }
    // Also false for a rig built without a label, because summary is then null.
    bool SummaryShown() const { return summary && summary->object().shownSelf(); }
};

TEST(GameEnd, FullBarEndsAtOnceButTheSummaryWaitsForFiveSeconds) {
    EndRig rig(2e7f);
    rig.w.Frames(3, 0.02f);
    EXPECT_TRUE(rig.end->end);
    EXPECT_FALSE(rig.pile->shownSelf());
    EXPECT_FALSE(rig.upgrade->enabled());
    EXPECT_FALSE(rig.upgrade->Press());
    EXPECT_EQ(rig.upgradePresses, 0);
    EXPECT_FALSE(rig.SummaryShown());

    // Three frames have already run, so this stops just under the wait; the next five frames reach
    // 5.06 s.
    rig.w.Frames(245, 0.02f);  // 4.96 s
    EXPECT_FALSE(rig.SummaryShown());
    rig.w.Frames(5, 0.02f);
    ASSERT_TRUE(rig.SummaryShown());
    EXPECT_EQ(rig.summary->text, "YOU SAVED THE ENVIRONMENT IN 5 SECONDS\n\n YOU CLICKED 0 TIMES!!!");

    const float stopped = rig.timer->timer;
    rig.w.Frames(100, 0.02f);
    EXPECT_EQ(rig.timer->timer, stopped);
    EXPECT_TRUE(rig.end->end);
}

TEST(GameEnd, BarJustShortOfFullDoesNotEnd) {
    EndRig rig(13333332.f);  // fills 0.99999994
    // These 8 s reach well beyond the five-second wait, so an end that came late would show up
    // here too.
    rig.w.Frames(400, 0.02f);
    EXPECT_FALSE(rig.end->end);
    EXPECT_TRUE(rig.pile->shownSelf());
    EXPECT_TRUE(rig.upgrade->enabled());
    EXPECT_FALSE(rig.SummaryShown());
    EXPECT_FALSE(rig.timer->finish);
    EXPECT_NEAR(rig.timer->timer, 8.0f, 1e-3f);
}

TEST(GameEnd, SummaryShowsWholeSecondsAndTheTapCount) {
    EndRig rig(2e7f);
    Data saved;
    // The summary cuts the fraction off: 754.8 reads as 754, where rounding would give 755.
    saved.timer = 749.78f;  // 754.8 at the five-second mark
    test::StoreData(rig.w, keys::MyTimerData, saved);
    rig.w.Frames(1, 0.02f);
    rig.taps->tapCount = 3210;
    rig.w.Frames(251, 0.02f);
    ASSERT_TRUE(rig.SummaryShown());
    EXPECT_EQ(rig.summary->text, "YOU SAVED THE ENVIRONMENT IN 754 SECONDS\n\n YOU CLICKED 3210 TIMES!!!");
}

TEST(GameEnd, ContinuingAnEndedGameEndsItAgainAtOnceAndKeepsItsResult) {
    EndRig rig(0);
    Data oxygen;
    oxygen.oxygenAffect = 2e7f;
    oxygen.bar = 1;
    test::StoreData(rig.w, keys::MyOxygenData, oxygen);
    Data time;
    time.timer = 54.95f;
    test::StoreData(rig.w, keys::MyTimerData, time);
    Data taps;
    taps.tapCount = 77;
    test::StoreData(rig.w, keys::MyTapData, taps);

    // The touch that pressed CONTINUE ends on the first frame of the game.
    rig.w.FrameWithTouches({Touch{0, {540, 1200}, TouchPhase::Ended}}, 0.02f);
    EXPECT_TRUE(rig.end->end);
    EXPECT_FALSE(rig.pile->shownSelf());
    // Still the stored 77, so the touch left over from the menu does not count as a tap.
    EXPECT_EQ(rig.taps->tapCount, 77);
    rig.w.Frames(251, 0.02f);
    ASSERT_TRUE(rig.SummaryShown());
    EXPECT_EQ(rig.summary->text, "YOU SAVED THE ENVIRONMENT IN 54 SECONDS\n\n YOU CLICKED 77 TIMES!!!");
    // The wait for the summary adds nothing to a game that had already ended: 54.95 + 5.04 would
    // have read 59.
    EXPECT_EQ(rig.timer->timer, 54.95f);
}

TEST(GameEnd, PlayTimeAddsUpOverRunsAndIsStoredOneFrameLate) {
    EndRig first(0);
    // Quarter seconds are exact in binary, so the equality checks hold. The record lacks the
    // latest step: 2.0 - 0.25 = 1.75.
    first.w.Frames(8, 0.25f);
    EXPECT_EQ(first.timer->timer, 2.0f);
    auto stored = test::StoredData(first.w, keys::MyTimerData);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->timer, 1.75f);

    EndRig second(0);
    test::StoreData(second.w, keys::MyTimerData, *stored);
    second.w.Frames(1, 0.25f);
    EXPECT_EQ(second.timer->timer, 2.0f);
    EXPECT_EQ(test::StoredData(second.w, keys::MyTimerData)->timer, 1.75f);  // the loaded time, not 0
}

TEST(GameEnd, WithoutSummaryLabelThePlayTimeKeepsGrowing) {
    EndRig rig(2e7f, /*withSummary=*/false);
    // This runs to 6 s, past the five-second mark. With a label the clock would have stopped
    // there; here only finish is set.
    rig.w.Frames(300, 0.02f);
    EXPECT_TRUE(rig.end->end);
    EXPECT_TRUE(rig.timer->finish);
    EXPECT_NEAR(rig.timer->timer, 6.0f, 1e-3f);
}

TEST(GameEnd, ReturnHomeLoadsTheMenuAndEndsTheGameScene) {
    EndRig rig(0);
    bool menuBuilt = false;
    rig.w.engine.AddScene("Menu", [&](Scene&) { menuBuilt = true; });
    rig.w.Frames(1);
    rig.end->ReturnHome();
    rig.w.Frames(1);
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(rig.w.engine.currentSceneName(), "Menu");
    EXPECT_EQ(rig.w.scene().FindSingle<EndGame>(), nullptr);
}

}  // namespace
}  // namespace regrow
