/*
 * Pins down the arithmetic and the frame timing of the oxygen model: rate to fill, fill to
 * percentage, rate to a per-second label, and the record it saves. The rig supplies a bar, labels
 * and a rate; the tests step frames and read the results. Many checks rest on the order within a
 * frame: the model reads the bar's current fill first and only then writes the fill that its rate
 * calls for, so the percentage trails the bar by one frame. Expected values assume float
 * arithmetic, in places down to the last bit.
 */
#include "environment/oxygen_affect.h"

#include <gtest/gtest.h>

#include <string>

#include "support/env_test_support.h"
#include "records/keys.h"
#include "tapping/screen_manager.h"

namespace regrow {
namespace {

// The oxygen bar with its fill image, the two labels and the model.
struct OxygenRig {
    test::TestWorld w;
    Image* front = nullptr;
    Text* percent = nullptr;
    Text* rateLabel = nullptr;
    OxygenAffect* oxy = nullptr;

    // authoredFill is what the bar holds until the model writes its own fill, so it chooses the
    // value the first frame reads. The image sits on a child, while the model is handed the parent
    // bar.
    explicit OxygenRig(float rate, float authoredFill = 0, bool withRateLabel = true) {
        Scene& s = w.scene();
        s.BeginBuild();
        SceneObject& bar = s.Create("OxygenBar");
        front = &s.Create("FrontImage", &bar).Add<Image>();
        front->SetFillAmount(authoredFill);
        percent = &s.Create("OxygenLevelText").Add<Text>();
        oxy = &s.Create("Oxygen").Add<OxygenAffect>();
        oxy->oxygenBar = &bar;
        oxy->oxygenLevelText = percent;
        if (withRateLabel) {
            rateLabel = &s.Create("O2Text").Add<Text>();
            rateLabel->text = "authored";
            oxy->o2 = rateLabel;
        }
        oxy->oxygenAffect = rate;
        oxy->oxygenBarValueChanger = 0.5f;  // replaced when the model starts
        s.EndBuild();
    }
};

TEST(OxygenBar, FillIsTheRateTimesTheScaleAndFullFrom13333333) {
    struct Case {
        float rate;
        float fill;         // after the first frame
        const char* label;  // on the second frame
    };
    const Case cases[] = {
        {0, 0, "0%"},
        {1e6f, 0.075f, "7%"},
        {13333332.f, 0.99999994f, "99%"},  // the last rate short of a full bar
        {13333333.f, 1.0f, "100%"},
        {5e7f, 1.0f, "100%"},  // more changes nothing visible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        OxygenRig rig(c.rate);
        rig.w.Frames(1);
        // EXPECT_FLOAT_EQ allows four units in the last place, so it cannot tell 0.99999994 from
        // 1. The labels can: 99% against 100%.
        EXPECT_FLOAT_EQ(rig.front->fillAmount(), c.fill);
        EXPECT_EQ(rig.oxy->oxygenBarValueChanger, 7.5e-8f);
        // The first frame's label still came from the authored fill of 0, so the computed fill
        // needs a second frame to appear. The percentage is truncated: 0.075 gives 7.5 and shows
        // as 7%.
        rig.w.Frames(1);
        EXPECT_EQ(rig.percent->text, c.label);
    }
}

TEST(OxygenBar, PercentLabelIsWorkedOutInSinglePrecision) {
    // The first frame shows the authored fill. In double 0.29 would show 28%.
    const std::pair<float, const char*> cases[] = {
        {0.4567f, "45%"}, {0.29f, "29%"}, {0.01f, "1%"}, {0.0099f, "0%"}, {1.0f, "100%"}, {0.0f, "0%"},
    };
    for (auto [fill, label] : cases) {
        SCOPED_TRACE(fill);
        OxygenRig rig(0, fill);
        rig.w.Frames(1);
        EXPECT_EQ(rig.percent->text, label);
        EXPECT_EQ(rig.front->fillAmount(), 0.0f);  // a rate of 0 empties the bar
    }
}

TEST(OxygenRate, LabelTruncatesTheSinglePrecisionRatePerSecond) {
    struct Case {
        float rate, dt;
        const char* label;
    };
    // The rate is added once per frame, so the label shows rate / dt: 0.5 / 0.02 = 25. Large
    // values switch to exponent form, as 100 / 0.02 = 5000 does.
    const Case cases[] = {
        {0.5f, 1.0f / 60, "29.00"},  // 29.999998 per second
        {0.5f, 0.02f, "25.00"},     {0, 1.0f / 60, "0.00"},
        {100, 0.02f, "5.00e3"},     {1e9f, 0.02f, "2.15e9"},  // beyond 32 bits it stays at the largest value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OxygenRig rig(c.rate);
        rig.w.Frames(1, c.dt);
        EXPECT_EQ(rig.rateLabel->text, c.label);
    }
}

TEST(OxygenRate, LabelRefreshesEveryThreeSecondsOnly) {
    OxygenRig rig(0.5f);
    rig.w.Frames(1, 0.02f);
    ASSERT_EQ(rig.rateLabel->text, "25.00");
    // At this step the new rate amounts to 50 per second, but the old text has to stay until the
    // refresh is due.
    rig.oxy->oxygenAffect = 1.0f;
    rig.w.Frames(140, 0.02f);  // 2.82 s
    EXPECT_EQ(rig.rateLabel->text, "25.00");
    // Brings the run to 161 frames, or 3.22 s.
    rig.w.Frames(20, 0.02f);  // past the 3 s mark
    EXPECT_EQ(rig.rateLabel->text, "50.00");
}

TEST(OxygenRate, FirstFrameWithoutTimeLeavesTheLabelAlone) {
    OxygenRig rig(0.5f);
    // A step of 0 leaves no time to divide the rate by, so the text set by the rig has to survive.
    rig.w.Frames(1, 0);
    EXPECT_EQ(rig.rateLabel->text, "authored");
}

TEST(OxygenRate, MissingLabelIsSkipped) {
    OxygenRig rig(0.5f, 0, /*withRateLabel=*/false);
    rig.w.Frames(200, 0.02f);
    // The total grows by the rate once per frame, not once per second: 200 x 0.5 = 100.
    EXPECT_FLOAT_EQ(rig.oxy->oxygen, 0.5f * 200);
}

TEST(OxygenRecord, StoredRecordTrailsTheModelByOneFrame) {
    OxygenRig rig(2, 0.25f);
    // Each write carries values taken one frame earlier. The first has none to carry, so it holds
    // zeros although the rate is 2 and the fill 0.25.
    rig.w.Frames(1);
    auto first = test::StoredData(rig.w, keys::MyOxygenData);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->oxygen, 0);
    EXPECT_EQ(first->oxygenAffect, 0);
    EXPECT_EQ(first->bar, 0);

    rig.w.Frames(1);
    auto second = test::StoredData(rig.w, keys::MyOxygenData);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->oxygen, 0);  // as it stood before the first frame's addition
    EXPECT_EQ(second->oxygenAffect, 2);
    EXPECT_EQ(second->bar, 0.25f);  // the fill read on the first frame

    rig.w.Frames(1);
    auto third = test::StoredData(rig.w, keys::MyOxygenData);
    // Taken on the second frame before its own addition, so it holds one step of 2, while the
    // model has made three and stands at 6.
    EXPECT_EQ(third->oxygen, 2);
    EXPECT_EQ(third->bar, 2 * 7.5e-8f);
    EXPECT_EQ(rig.oxy->oxygen, 6);
}

TEST(OxygenRecord, RestartShowsTheStoredFillFirstAndNeverStoresDefaults) {
    // The authored rate and fill differ from the record below, so a default that slipped into the
    // display or the store would fail a check.
    OxygenRig rig(0.1f, 0);
    Data saved;
    saved.oxygen = 5;
    saved.oxygenAffect = 4e6f;
    saved.bar = 0.5f;
    test::StoreData(rig.w, keys::MyOxygenData, saved);

    rig.w.Frames(1);
    EXPECT_EQ(rig.percent->text, "50%");
    EXPECT_FLOAT_EQ(rig.front->fillAmount(), 0.3f);  // recomputed from the stored rate
    auto stored = test::StoredData(rig.w, keys::MyOxygenData);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->oxygen, 5);
    EXPECT_EQ(stored->oxygenAffect, 4e6f);
    EXPECT_EQ(stored->bar, 0.5f);

    rig.w.Frames(1);
    EXPECT_EQ(rig.percent->text, "30%");
    EXPECT_EQ(rig.oxy->oxygen, 5 + 4e6f + 4e6f);
}

TEST(OxygenRecord, UnreadableRecordKeepsTheDefaults) {
    OxygenRig rig(0.25f, 0);
    rig.w.store.SetString(keys::MyOxygenData, "{not a record");
    rig.w.Frames(4);
    EXPECT_EQ(rig.oxy->oxygenAffect, 0.25f);
    // Four frames at the authored 0.25, starting from 0.
    EXPECT_EQ(rig.oxy->oxygen, 1.0f);
}

TEST(OxygenTotal, NegativeTotalIsRaisedToZeroBeforeTheRateIsAdded) {
    OxygenRig rig(3);
    rig.w.Frames(1);
    rig.oxy->oxygen = -10;
    rig.w.Frames(1);
    // Adding first would have left -7, or 0 if the raise came afterwards.
    EXPECT_EQ(rig.oxy->oxygen, 3);
}

TEST(OxygenRatePanel, ShowsOnTheEnvironmentAndProductiveScreensFromTheFrameOfTheSwitch) {
    OxygenRig rig(1);
    rig.w.scene().BeginBuild();
    auto& screens = rig.w.scene().Create("DisplayHolder").Add<ScreenManager>();
    SceneObject& panel = rig.w.scene().Create("O2");
    rig.oxy->O2 = &panel;
    rig.w.scene().EndBuild();

    rig.w.Frames(1, 0.02f);
    EXPECT_FALSE(panel.shownSelf());
    // The tap screen in the middle hides the panel again, so the last row proves that it is shown
    // anew and did not merely stay on.
    const std::pair<void (ScreenManager::*)(), bool> switches[] = {
        {&ScreenManager::ChangeToEnvironment, true},
        {&ScreenManager::ChangeToTap, false},
        {&ScreenManager::ChangeToProductive, true},
    };
    for (auto [change, shown] : switches) {
        (screens.*change)();
        rig.w.Frames(1, 0.02f);  // the screen changes in this frame's fixed step
        EXPECT_EQ(panel.shownSelf(), shown) << static_cast<int>(screens.screenState);
    }
}

}  // namespace
}  // namespace regrow
