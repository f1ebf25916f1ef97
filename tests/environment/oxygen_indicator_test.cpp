/*
 * Tests the draining indicator level and what hangs on it, then the viewer that grades the tapping
 * pace. The level picks a colour band, an arrow count and a star group, and the star group decides
 * how much of the oxygen rate the total keeps. The model adds its full rate every frame and the
 * indicator takes a share back, so the tests on growth need both components running. Band edges
 * are checked by calling the methods directly, because a frame drains the level before showing it.
 */
#include "environment/oxygen_indicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "environment/oxygen_affect.h"
#include "environment/oxygen_viewer.h"
#include "tapping/tap_events.h"
#include "support/test_world.h"

namespace regrow {
namespace {

using Level = OxygenIndicator::IndicatorLevel;
using Stars = OxygenIndicator::StarLevel;

constexpr Color kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1}, kWhite{1, 1, 1, 1},
    kRed{1, 0, 0, 1};

// The indicator bar, arrow label, three star groups and an oxygen model.
struct IndicatorRig {
    test::TestWorld w;
    Image* bar = nullptr;
    Text* arrows = nullptr;
    SceneObject* stars[3] = {};
    OxygenIndicator* ind = nullptr;
    OxygenAffect* oxy = nullptr;

    // The model gets no bar and no labels here, since these tests use only its rate and its total.
    explicit IndicatorRig(float rate = 0, bool withStars2 = true) {
        Scene& s = w.scene();
        s.BeginBuild();
        oxy = &s.Create("Oxygen").Add<OxygenAffect>();
        oxy->oxygenAffect = rate;
        SceneObject& barObj = s.Create("IndicatorBar");
        bar = &barObj.Add<Image>();
        arrows = &s.Create("IndicatorText").Add<Text>();
        ind = &s.Create("Indicator").Add<OxygenIndicator>();
        ind->oxygenIndicator = &barObj;
        ind->indicatorText = arrows;
        for (int i = 0; i < 3; ++i) {
            // Without the second group the list holds Stars1 and Stars3, and stars[1] stays null,
            // which ShownStars allows for.
            if (i == 1 && !withStars2) continue;
            stars[i] = &s.Create("Stars" + std::to_string(i + 1));
            ind->stars.push_back(stars[i]);
        }
        ind->oxygenIndicatorLevel = 0.9f;  // reset when it starts
        s.EndBuild();
    }
    // Joins the names of all visible groups, so comparing with a single name also proves that the
    // others are hidden.
    std::string ShownStars() const {
        std::string out;
        for (SceneObject* g : stars)
            if (g && g->shownSelf()) out += g->name;
        return out;
    }
};

TEST(OxygenIndicatorBands, TopDownSinglePrecisionBandsArrowsColoursAndStars) {
    struct Case {
        float level;
        Level band;
        Stars stars;
        Color colour;
        const char* arrows;
        const char* shown;
    };
    // A band includes its lower edge: 0.8f is still Fast, and the next float below it is Normal.
    // Within a band the arrows drop from three to one as the level nears that edge, as at 0.7,
    // 0.65 and 0.6.
    const Case cases[] = {
        {1.0f, Level::Fast, Stars::Advanced, kBlue, ">>>", "Stars3"},
        {0.9f, Level::Fast, Stars::Advanced, kBlue, ">>>", "Stars3"},  // 0.9f lies below 0.9
        {0.85f, Level::Fast, Stars::Advanced, kBlue, " >> ", "Stars3"},
        {0.8f, Level::Fast, Stars::Advanced, kBlue, "  >  ", "Stars3"},
        {std::nextafter(0.8f, 0.0f), Level::Normal, Stars::Normal, kGreen, ">>>", "Stars2"},
        {0.7f, Level::Normal, Stars::Normal, kGreen, ">>>", "Stars2"},
        {0.65f, Level::Normal, Stars::Normal, kGreen, " >> ", "Stars2"},
        {0.6f, Level::Normal, Stars::Normal, kGreen, "  >  ", "Stars2"},
        {0.5f, Level::Slow, Stars::Basic, kYellow, ">>>", "Stars1"},
        {0.45f, Level::Slow, Stars::Basic, kYellow, " >> ", "Stars1"},
        {0.4f, Level::Slow, Stars::Basic, kYellow, "  >  ", "Stars1"},
        {0.3f, Level::Base, Stars::None, kWhite, ">>>", ""},
        {0.25f, Level::Base, Stars::None, kWhite, " >> ", ""},
        {0.2f, Level::Base, Stars::None, kWhite, "  >  ", ""},
        {0.1f, Level::Decrease, Stars::None, kRed, ">>>", ""},
        {0.05f, Level::Decrease, Stars::None, kRed, " >> ", ""},
        {0.0f, Level::Decrease, Stars::None, kRed, "  >  ", ""},
    };
    IndicatorRig rig;
    rig.w.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // No frame may run between setting the level and checking it: a 0.02 s frame would turn
        // 0.5 into 0.499 and cost it an arrow.
        rig.ind->oxygenIndicatorLevel = c.level;
        rig.ind->SetOxygenLevel();
        rig.ind->DisplayOff({});
        EXPECT_EQ(rig.ind->indicatorLevel, c.band);
        EXPECT_EQ(rig.ind->starLevel, c.stars);
        EXPECT_EQ(rig.arrows->color, c.colour);
        EXPECT_EQ(rig.arrows->text, c.arrows);
        EXPECT_EQ(rig.ShownStars(), c.shown);
    }
}

TEST(OxygenIndicatorBands, OtherArrowCountsLeaveTheText) {
    IndicatorRig rig;
    rig.w.Frames(1);
    rig.arrows->text = "kept";
    // One to three arrows have a text; 0 and 4 lie just outside that range.
    rig.ind->UpdateText(0);
    rig.ind->UpdateText(4);
    EXPECT_EQ(rig.arrows->text, "kept");
}

TEST(OxygenIndicatorBands, MissingStarGroupShowsNoStarsForItsBand) {
    IndicatorRig rig(0, /*withStars2=*/false);
    rig.w.Frames(1);
    rig.ind->oxygenIndicatorLevel = 0.7f;
    rig.w.Frames(1);
    EXPECT_EQ(rig.ind->starLevel, Stars::Normal);
    // The second entry of the shortened list is Stars3. Picking the group by position would show
    // it here, so an empty result proves that this does not happen.
    EXPECT_EQ(rig.ShownStars(), "");
}

TEST(OxygenIndicatorLevel, StartsAtHalfAndDrainsToEmptyInTenSeconds) {
    IndicatorRig rig(1.0f);
    rig.w.Frames(1, 0.02f);
    // The level drains by 0.05 per second, so this step takes 0.001 from 0.5. The arrows below
    // already reflect the drained level, as 0.5 itself would give three.
    EXPECT_FLOAT_EQ(rig.ind->oxygenIndicatorLevel, 0.499f);
    EXPECT_EQ(rig.ind->increaseSize, 0.0125f);
    EXPECT_EQ(rig.arrows->text, " >> ");
    EXPECT_EQ(rig.arrows->color, kYellow);
    EXPECT_EQ(rig.ShownStars(), "Stars1");

    // 0.5 / 0.05 takes 10 s and this run reaches 10.42 s, so the level must also stop at 0 and not
    // turn negative.
    rig.w.Frames(520, 0.02f);  // past ten seconds
    EXPECT_EQ(rig.ind->oxygenIndicatorLevel, 0.0f);
    EXPECT_EQ(rig.ind->indicatorLevel, Level::Decrease);
    EXPECT_EQ(rig.arrows->text, "  >  ");
    EXPECT_EQ(rig.ShownStars(), "");
    // Without stars the whole rate is taken back: each frame the model adds 1 and the indicator
    // removes 1.
    const float total = rig.oxy->oxygen;
    rig.w.Frames(50, 0.02f);
    EXPECT_FLOAT_EQ(rig.oxy->oxygen, total);  // the total stops growing
}

TEST(OxygenIndicatorLevel, LevelAboveOneIsShownAndKeptAtOne) {
    IndicatorRig rig(2.0f);
    rig.w.Frames(1);
    rig.ind->oxygenIndicatorLevel = 1.3f;
    rig.w.Frames(1);
    EXPECT_EQ(rig.ind->oxygenIndicatorLevel, 1.0f);
    EXPECT_EQ(rig.bar->fillAmount(), 1.0f);
    EXPECT_EQ(rig.arrows->text, ">>>");
    EXPECT_EQ(rig.ShownStars(), "Stars3");
    const float total = rig.oxy->oxygen;
    // Lifted above 1 again so that the frame's drain cannot pull the level below the cap. Advanced
    // stars take nothing back, so the full 2 remains.
    rig.ind->oxygenIndicatorLevel = 1.3f;
    rig.w.Frames(1);
    EXPECT_FLOAT_EQ(rig.oxy->oxygen, total + 2.0f);  // all of the rate reaches the total
}

TEST(OxygenIndicatorLevel, StarBandScalesTheTotalInSinglePrecisionInTheOrderWritten) {
    // r x (-1.5) / 2.5 gives -1.79999995 for r = 3; r x -0.6 would give -1.80000007.
    const std::pair<Stars, float> cases[] = {
        {Stars::None, -3.0f}, {Stars::Basic, -1.79999995f}, {Stars::Normal, -0.6f}, {Stars::Advanced, 0.0f}};
    IndicatorRig rig(3.0f);
    rig.w.Frames(1);
    for (auto [stars, change] : cases) {
        // Starting from 0 leaves the change alone in the total. The model's own addition of 3 is
        // absent here, hence the negative values; in a running game Basic would net 3 - 1.8 = 1.2
        // per frame.
        rig.oxy->oxygen = 0;
        rig.ind->starLevel = stars;
        rig.ind->UpdateOxygenLevel();
        EXPECT_EQ(rig.oxy->oxygen, change) << static_cast<int>(stars);
    }
}

TEST(OxygenViewerSpeed, ClassifiesTheTimeSinceTheLastTapAndKeepsItAtZero) {
    test::TestWorld w;
    w.scene().BeginBuild();
    auto& taps = w.scene().Create("TapHandler").Add<TapEvents>();
    SceneObject& label = w.scene().Create("Viewer");
    auto& text = label.Add<Text>();
    auto& anim = label.Add<Animator>();
    auto& viewer = label.Add<OxygenViewer>();
    viewer.oxygenViewer = &text;
    viewer.anim = &anim;
    w.scene().EndBuild();
    // The test never hands the tap component to the viewer, which has to find it by itself before
    // StateChanger is called.
    w.Frames(1);

    using Speed = OxygenViewer::OxygenSpeed;
    // The order of the rows matters. 0 and -1 keep the previous speed, so they follow a Decrease;
    // a plain check for "at most 1" would call them Fast. The edges 1.0 and 3.0 belong to the
    // faster class.
    const std::pair<float, Speed> cases[] = {
        {0.5f, Speed::Fast},     {1.0f, Speed::Fast},     {1.5f, Speed::Normal},    {3.0f, Speed::Normal},
        {3.5f, Speed::Decrease}, {0.0f, Speed::Decrease}, {-1.0f, Speed::Decrease}, {0.2f, Speed::Fast},
    };
    for (auto [t, speed] : cases) {
        taps.timeBetweenTaps = t;
        viewer.StateChanger();
        EXPECT_EQ(viewer.oxygenSpeed, speed) << t;
    }

    viewer.CheckDanger(true);
    EXPECT_TRUE(anim.GetBool("danger"));
    viewer.CheckDanger(false);
    EXPECT_FALSE(anim.GetBool("danger"));
    viewer.DisplayOxygen("O2 x2");
    EXPECT_EQ(text.text, "O2 x2");
}

}  // namespace
}  // namespace regrow
