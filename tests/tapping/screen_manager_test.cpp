/*
 * Checks how ScreenManager turns its three request flags into a screen state and shows the camera,
 * arrows, menu and lore text that belong to it. The ChangeTo methods leave a request that the next
 * fixed step carries out, so tests follow them with Step(). CanvasElements reacts to the request
 * sooner, and an open resow menu is closed on two of the three screens.
 */
#include <gtest/gtest.h>

#include <string>

#include "plants/resow_system.h"
#include "platform/input/camera.h"
#include "platform/ui/ui.h"
#include "shell/audio_manager.h"
#include "support/test_world.h"
#include "support/game_rigs.h"
#include "tapping/canvas_elements.h"
#include "tapping/screen_manager.h"

namespace regrow {
namespace {

// A scene with just the objects that change with the screen. The resow system is present but
// switched off, so a test has to set its menuActive flag by hand.
struct Screens {
    test::TestWorld w;
    ScreenManager* sm = nullptr;
    ResowSystem* resow = nullptr;
    SceneObject *camTap, *camEnv, *camProd, *menu, *left, *right, *env, *prod, *lore, *o2, *resowMenu;

    Screens() {
        Scene& s = w.scene();
        s.BeginBuild();
        test::AddSoundTable(w, {"ScreenChangeSound"});
        // Unlike the arrows and the menu, the cameras are not assigned to the manager below.
        // Shown() lists them under the names given here.
        auto cam = [&](const char* name) {
            auto& o = s.Create(name);
            o.Add<Camera>();
            return &o;
        };
        camTap = cam("Main Camera");
        camEnv = cam("CameraEnvironment");
        camProd = cam("CameraProductive");
        resowMenu = &s.Create("ResowMenu");
        resow = &s.Create("Resow").Add<ResowSystem>();
        resow->SetEnabled(false);  // only its close operation is used here
        resow->updateMenu = resowMenu;
        auto obj = [&](const char* name) { return &s.Create(name); };
        menu = obj("PropertyMenu");
        left = obj("TapLeft");
        right = obj("TapRight");
        env = obj("EnvArrow");
        prod = obj("ProdArrow");
        lore = obj("Lore");
        auto& loreText = lore->Add<Text>();
        o2 = obj("O2Viewer");
        sm = &s.Create("DisplayHolder").Add<ScreenManager>();
        sm->propertyMenu = menu;
        sm->tapLeftButton = left;
        sm->tapRightButton = right;
        sm->envButton = env;
        sm->prodButton = prod;
        sm->loreText = &loreText;
        s.Create("CanvasElements").Add<CanvasElements>().o2Viewer = o2;
        s.EndBuild();
    }
    // One frame of exactly one fixed step.
    void Step() { w.Frames(1, 0.02f); }
    // Lists the visible objects by name in a fixed order, so one string comparison also catches an
    // object that should be hidden. The viewer and the resow menu are left out and checked on
    // their own.
    std::string Shown() const {
        std::string out;
        for (SceneObject* o : {camTap, camEnv, camProd, menu, left, right, env, prod, lore})
            if (o->shownSelf()) out += (out.empty() ? "" : " ") + o->name;
        return out;
    }
};

TEST(Screens, EachScreenShowsItsCameraArrowsMenuAndLore) {
    Screens s;
    EXPECT_TRUE(s.sm->tapActive);
    s.Step();
    EXPECT_EQ(s.sm->screenState, ScreenState::Tap);
    EXPECT_EQ(s.Shown(), "Main Camera PropertyMenu TapLeft TapRight");

    s.sm->ChangeToProductive();
    s.Step();
    EXPECT_EQ(s.sm->screenState, ScreenState::Productive);
    EXPECT_EQ(s.Shown(), "CameraProductive ProdArrow");

    s.sm->ChangeToEnvironment();
    s.Step();
    EXPECT_EQ(s.sm->screenState, ScreenState::Environment);
    EXPECT_EQ(s.Shown(), "CameraEnvironment EnvArrow Lore");

    s.sm->ChangeToTap();
    s.Step();
    EXPECT_EQ(s.Shown(), "Main Camera PropertyMenu TapLeft TapRight");
    // One sound for each of the three changes; the opening screen adds none.
    EXPECT_EQ(s.w.audio.PlayCount("ScreenChangeSound"), 3);
}

TEST(Screens, ChangesWaitForTheNextFixedStepButTheViewerFollowsAtOnce) {
    Screens s;
    s.Step();
    s.sm->ChangeToProductive();
    // Half of a 0.02 s fixed step, so it takes the second such frame to complete one and switch
    // the screen.
    s.w.Frames(1, 0.01f);  // no fixed step in this frame
    EXPECT_EQ(s.sm->screenState, ScreenState::Tap);
    EXPECT_TRUE(s.camTap->shownSelf());
    EXPECT_FALSE(s.o2->shownSelf());
    s.w.Frames(1, 0.01f);
    EXPECT_EQ(s.sm->screenState, ScreenState::Productive);

    s.sm->ChangeToTap();
    // A frame of zero length cannot bring a fixed step, so the viewer must be following the
    // request and not the screen state.
    s.w.Frames(1, 0.0f);
    EXPECT_TRUE(s.o2->shownSelf());
}

TEST(Screens, TapWinsOverTheOthersAndProductiveOverEnvironment) {
    Screens s;
    s.sm->tapActive = s.sm->envActive = s.sm->proActive = true;
    s.Step();
    EXPECT_EQ(s.sm->screenState, ScreenState::Tap);
    // The winner clears the other requests, so they do not take effect on a later step.
    EXPECT_FALSE(s.sm->envActive || s.sm->proActive);

    s.sm->tapActive = false;
    s.sm->envActive = s.sm->proActive = true;
    s.Step();
    EXPECT_EQ(s.sm->screenState, ScreenState::Productive);
    // The lore step ran before the productive screen cleared the request.
    EXPECT_TRUE(s.lore->shownSelf());
    // The environment request is gone by now, so a second step hides the lore text that the first
    // one left visible.
    s.Step();
    EXPECT_EQ(s.Shown(), "CameraProductive ProdArrow");
}

TEST(Screens, ResowMenuClosesOnTapAndEnvironmentButNotOnProductive) {
    Screens s;
    s.sm->ChangeToProductive();
    s.Step();
    s.resow->menuActive = true;
    s.resowMenu->Show();
    s.Step();
    // The step reapplied the productive screen with the menu open and left it alone.
    EXPECT_TRUE(s.resowMenu->shownSelf());

    // The menu is reopened before each change, so each of the two screens has to close it by
    // itself.
    for (auto change : {&ScreenManager::ChangeToEnvironment, &ScreenManager::ChangeToTap}) {
        s.resow->menuActive = true;
        s.resowMenu->Show();
        (s.sm->*change)();
        s.Step();
        EXPECT_FALSE(s.resowMenu->shownSelf());
        EXPECT_FALSE(s.resow->menuActive);
    }

    // Without its menu object the close step does nothing.
    s.w.scene().Destroy(s.resowMenu);
    // Two steps, because a destroyed object may still be around during the first; the second runs
    // without it.
    s.Step();
    s.Step();
}

TEST(Screens, ScreensReapplyEveryFixedStep) {
    Screens s;
    s.Step();
    // One thing wrongly hidden and two wrongly shown, with no screen change requested: the next
    // step has to put all three right.
    s.left->Hide();
    s.lore->Show();
    s.camEnv->Show();
    s.Step();
    EXPECT_EQ(s.Shown(), "Main Camera PropertyMenu TapLeft TapRight");
}

TEST(Screens, DisplayMovesTheHolderToAnArea) {
    Screens s;
    auto& envArea = s.w.scene().Create("EnvironmentArea");
    envArea.localPosition = {-540, 960, 0};
    auto& prodArea = s.w.scene().Create("ProductiveArea");
    prodArea.localPosition = {1620, 960, 0};
    s.sm->environmentArea = &envArea;
    s.sm->productiveArea = &prodArea;
    // DisplayRight() goes to the environment area and DisplayLeft() to the productive one. No
    // frame runs in between, so the move happens within the call.
    s.sm->DisplayRight();
    EXPECT_EQ(s.sm->object().position(), (Vec3{-540, 960, 0}));
    s.sm->DisplayLeft();
    EXPECT_EQ(s.sm->object().position(), (Vec3{1620, 960, 0}));
}

}  // namespace
}  // namespace regrow
