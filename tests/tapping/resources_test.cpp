/*
 * Checks tappable scenery from setup to counting. ObjectPreferences dresses an object according to
 * its ObjectStats kind; touches then reach TapEvents through a relay, and end up as building fill
 * or as the wood and stone counts in UIStats. EnvironmentTaps holds that whole chain with the
 * screen state set by hand. The last test stands apart and covers the coin label and the object
 * copying of TestButton.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/rewards_resource_taps.h"
#include "platform/input/camera.h"
#include "platform/input/collider.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "tapping/object_preferences.h"
#include "tapping/object_stats.h"
#include "tapping/player_upgrades.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"
#include "tapping/test_button.h"
#include "tapping/ui_stats.h"

namespace regrow {
namespace {

// A resource or building object as the scene builds it.
SceneObject& MakeTappable(Scene& s, const ObjectStats& kind, Vec2 at) {
    SceneObject& o = s.Create(kind.name);
    o.localPosition = {at.x, at.y, 0};
    // Part() and Bar() look the children up by these names and do not check for null, so a renamed
    // child breaks the helpers. ObjectPreferences gets nothing but its kind here and has to find
    // Front and BackGround itself.
    s.Create("BackGround", &o).Add<Image>();
    s.Create("Front", &o).Add<Image>();
    SceneObject& barBack = s.Create("BuildingFillBarBackGround", &o);
    barBack.Add<Image>();
    // The bar hangs below its background, which gives the setup a single object to show for
    // buildings and hide for resources.
    s.Create("BuildingFillBar", &barBack).Add<Image>();
    o.Add<BoxCollider2D>().size = {200, 200};
    o.Add<ObjectPreferences>().obj = &kind;
    return o;
}

Image& Part(SceneObject& o, const char* name) { return *o.FindChild(name)->Get<Image>(); }
Image& Bar(SceneObject& o) {
    return *o.FindChild("BuildingFillBarBackGround")->FindChild("BuildingFillBar")->Get<Image>();
}

ObjectStats& Kind(AssetRegistry& assets, const char* name, Property p, ResourceType t) {
    auto& k = assets.Add<ObjectStats>(name);
    k.name = name;
    k.property = p;
    k.resurceType = t;
    k.artwork = &assets.Add<Sprite>(std::string(name) + "_art");
    // Two different amounts, so that mixing them up during the copy into ObjectPreferences would
    // show.
    k.fillAmount = 3;
    k.maxAmount = 9;
    return k;
}

TEST(TappableResources, SetThemselvesUpFromTheirKind) {
    struct Case {
        Property property;
        ResourceType type;
        const char* tag;
        float front;
        bool bar;
    };
    // A resource starts full with its bar hidden, a building starts empty with its bar shown. The
    // bar's own fill matches the front picture in both cases, even while hidden.
    const Case cases[] = {
        {Property::Resource, ResourceType::Tree, "Tree", 1, false},
        {Property::Resource, ResourceType::Stone, "Stone", 1, false},
        {Property::Building, ResourceType::Stone, "Building", 0, true},  // a building ignores its type
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        ObjectStats& kind = Kind(w.assets, "kind", c.property, c.type);
        SceneObject& o = MakeTappable(w.scene(), kind, {0, 0});
        w.Frames(1);
        auto& prefs = *o.Get<ObjectPreferences>();
        EXPECT_EQ(o.tag, c.tag);
        EXPECT_EQ(Part(o, "Front").fillAmount(), c.front);
        EXPECT_EQ(Bar(o).fillAmount(), c.front);
        EXPECT_EQ(o.FindChild("BuildingFillBarBackGround")->shownSelf(), c.bar);
        EXPECT_EQ(Part(o, "Front").sprite, kind.artwork);
        EXPECT_EQ(Part(o, "BackGround").sprite, kind.artwork);
        EXPECT_EQ(prefs.actualObject, o.FindChild("Front"));
        EXPECT_EQ(prefs.backObject, o.FindChild("BackGround"));
        EXPECT_EQ(prefs.objectName, "kind");
        EXPECT_EQ(prefs.fillAmount, 3);
        EXPECT_EQ(prefs.maxAmount, 9);
    }
}

// The environment screen with a building, a tree and a stone, the tap
// handler and the relay that hands it the taps.
struct EnvironmentTaps {
    test::TestWorld w;
    TapEvents* tap = nullptr;
    ScreenManager* screen = nullptr;
    UIStats* stats = nullptr;
    SceneObject *building = nullptr, *tree = nullptr, *stone = nullptr;

    EnvironmentTaps() {
        Scene& s = w.scene();
        s.BeginBuild();
        SceneObject& cam = s.Create("CameraEnvironment");
        cam.localPosition = {-540, 960, -10};
        cam.Add<Camera>();
        screen = &s.Create("DisplayHolder").Add<ScreenManager>();
        // Switched off so that it does not replace the state set on the next line; the tests
        // change that state themselves.
        screen->SetEnabled(false);
        screen->screenState = ScreenState::Environment;
        tap = &s.Create("GameManager").Add<TapEvents>();
        SceneObject& labels = s.Create("Stats");
        stats = &labels.Add<UIStats>();
        stats->woodText = &s.Create("Wood", &labels).Add<Text>();
        stats->stoneText = &s.Create("Stone", &labels).Add<Text>();
        s.Create("Relay").Add<content::ResourceTapRelay>();
        // The building carries the type Tree on purpose: tapping it must still add no wood.
        building = &MakeTappable(s, Kind(w.assets, "cabin", Property::Building, ResourceType::Tree), {-540, 1200});
        tree = &MakeTappable(s, Kind(w.assets, "tree", Property::Resource, ResourceType::Tree), {-850, 700});
        stone = &MakeTappable(s, Kind(w.assets, "rocks", Property::Resource, ResourceType::Stone), {-250, 700});
        s.EndBuild();
        // One frame lets the objects set themselves up, tags and fill included, before the first
        // touch arrives.
        w.Frames(1);
    }
    // A tap at a world point of the environment area.
    void TapWorld(float x, float y) { w.Tap(x + 1080, y); }
};

TEST(TappableResources, TwentyTapsFillABuildingAndNoMore) {
    EnvironmentTaps e;
    for (int i = 0; i < 19; ++i) e.TapWorld(-540, 1200);
    // Each tap adds a twentieth, so 19 taps give 0.95. The comparison allows a small error because
    // the fill is built up in float steps.
    EXPECT_NEAR(Part(*e.building, "Front").fillAmount(), 0.95f, 1e-5f);
    e.TapWorld(-540, 1200);
    e.w.Frames(1);
    EXPECT_EQ(Part(*e.building, "Front").fillAmount(), 1.0f);
    EXPECT_EQ(Bar(*e.building).fillAmount(), 1.0f);
    // Further taps on a full building must leave the fill at exactly 1, not push it past the end.
    for (int i = 0; i < 3; ++i) e.TapWorld(-540, 1200);
    e.w.Frames(1);
    EXPECT_EQ(Part(*e.building, "Front").fillAmount(), 1.0f);
    EXPECT_EQ(e.tap->lastBuilding(), e.building);
    EXPECT_EQ(e.stats->woodCount + e.stats->stoneCount, 0);
}

TEST(TappableResources, TreesAndStonesCountOnEndedTouchesOnly) {
    EnvironmentTaps e;
    e.TapWorld(-850, 700);
    e.TapWorld(-850, 700);
    e.TapWorld(-250, 700);
    // A finger held on a tree counts nothing until it is lifted.
    e.w.FrameWithTouches({Touch{0, {-850 + 1080, 700}, TouchPhase::Began}});
    // This third touch on the tree began and is held but has not ended, so the wood count stays at
    // the two finished taps.
    e.w.FrameWithTouches({Touch{0, {-850 + 1080, 700}, TouchPhase::Stationary}});
    EXPECT_EQ(e.stats->woodCount, 2);
    EXPECT_EQ(e.stats->stoneCount, 1);
    // The labels get one more frame, so that UIStats has had an update with the final counts
    // before its texts are read.
    e.w.Frames(1);
    EXPECT_EQ(e.stats->woodText->text, "2");
    EXPECT_EQ(e.stats->stoneText->text, "1");
}

TEST(TappableResources, OnlyTouchesOnAResourceOnTheEnvironmentScreenCount) {
    EnvironmentTaps e;
    // The point lies 150 to the left of the tree's position and 300 below it, outside its 200 by
    // 200 box.
    e.TapWorld(-1000, 400);  // empty ground below and left of the tree
    EXPECT_EQ(e.stats->woodCount, 0);
    e.screen->screenState = ScreenState::Tap;
    // The same point counts as wood in the test above; here the screen state alone makes the
    // difference.
    e.TapWorld(-850, 700);
    EXPECT_EQ(e.stats->woodCount, 0);
}

TEST(TappableResources, CountsStartAtZeroOnEveryLoad) {
    test::TestWorld w;
    auto& stats = w.scene().Create("Stats").Add<UIStats>();
    // Values set before the first frame stand in for leftovers, which the start of the component
    // has to overwrite.
    stats.woodCount = 5;
    stats.stoneCount = 7;
    w.Frames(1);
    EXPECT_EQ(stats.woodCount, 0);
    EXPECT_EQ(stats.stoneCount, 0);
}

TEST(PlayerExtras, CoinLabelAndTestCopies) {
    test::TestWorld w;
    Scene& s = w.scene();
    s.BeginBuild();
    SceneObject& coins = s.Create("Coins");
    auto& label = coins.Add<Text>();
    auto& player = coins.Add<PlayerUpgrades>();
    player.coinText = &label;
    SceneObject& parent = s.Create("Parent");
    parent.localPosition = {500, 500, 0};
    SceneObject& original = s.Create("Thing", &parent);
    original.localScale = {2, 0.5f, 1};
    auto& button = s.Create("TestButton").Add<TestButton>();
    button.testObj = &original;
    s.EndBuild();
    EXPECT_EQ(player.level, 1);
    w.Frames(3, 0.25f);
    EXPECT_EQ(player.coinPerSecond, 1);
    EXPECT_EQ(player.woodPerTap + player.stonePerTap + player.buildPerTap, 3);
    // Three frames of 0.25 s add up to 0.75.
    EXPECT_FLOAT_EQ(player.passedTime, 0.75f);
    player.coinSum = 42;
    w.Frames(1);
    EXPECT_EQ(label.text, "42");

    button.CreateAnObject();
    SceneObject* copy = nullptr;
    // The original sits under Parent and is not a root, so a root named "Thing" can only be the
    // copy.
    for (SceneObject* r : s.roots())
        if (r->name == "Thing") copy = r;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    // The x and y are three times the original's scale, 2 * 3 and 0.5 * 3; the parent's offset of
    // 500 does not enter.
    EXPECT_EQ(copy->position(), (Vec3{6, 1.5f, 0}));
}

}  // namespace
}  // namespace regrow
