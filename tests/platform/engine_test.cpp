#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/collider.h"
#include "platform/loop/engine.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// One spy that writes every hook it sees into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    std::string Joined() const {
        std::string s;
        for (auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

class Spy : public Component {
public:
    Spy(Journal& j, std::string tag) : journal(&j), id(std::move(tag)) {}
    Journal* journal;
    std::string id;
    int fixedSteps = 0;
    void Note(const char* what) { journal->lines.push_back(id + "." + what); }

protected:
    void OnCreate() override { Note("create"); }
    void OnShown() override { Note("shown"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnFixedStep() override {
        ++fixedSteps;
        Note("fixed");
    }
    void OnLateFrame() override { Note("late"); }
    void OnDestroyed() override { Note("destroyed"); }
};

TEST(EngineFrame, PhasesRunInOrderAndLateStepsFollowEveryFrameStep) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::TestWorld w;
    w.scene().BeginBuild();
    w.scene().Create("a").Add<Spy>(j, "a");
    w.scene().Create("b").Add<Spy>(j, "b");
    w.scene().EndBuild();
    EXPECT_EQ(j.Joined(), "a.create a.shown b.create b.shown");
    j.lines.clear();
    w.Frames(1, 0.02f);
    EXPECT_EQ(j.Joined(), "a.start b.start a.fixed b.fixed a.frame b.frame a.late b.late");
}

TEST(EngineFrame, FixedStepsFollowTheAccumulatedTime) {
    struct Case {
        std::vector<float> frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {{0.0f}, 0},  // the first frame of a run has no time
        {{0.01f}, 0},
        {{0.01f, 0.01f}, 1},  // carried over
        {{0.02f}, 1},
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, 2},
        {{0.05f}, 2},
        {{5.0f}, 16},  // a long stall is capped at 0.333 s
        {{0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, 5},
    };
    for (const Case& c : cases) {
        Journal j;
        test::TestWorld w;
        auto& spy = w.scene().Create("o").Add<Spy>(j, "o");
        for (float f : c.frames) w.engine.Step(f);
        EXPECT_EQ(spy.fixedSteps, c.expectedSteps) << "frames: " << c.frames.size() << " first " << c.frames[0];
    }
}

TEST(EngineFrame, HiddenObjectsStartOnlyOnceShown) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::TestWorld w;
    auto& parent = w.scene().Create("parent");
    parent.Hide();
    auto& child = w.scene().Create("child", &parent);
    child.Add<Spy>(j, "c");
    w.Frames(3);
    EXPECT_TRUE(j.lines.empty());
    parent.Show();
    EXPECT_EQ(j.Joined(), "c.create c.shown");
    w.Frames(1, 0.0f);
    EXPECT_EQ(j.Joined(), "c.create c.shown c.start c.frame c.late");
    j.lines.clear();
    parent.Hide();
    w.Frames(1);
    EXPECT_TRUE(j.lines.empty()) << "a hidden parent stops its children's steps";
    parent.Show();
    EXPECT_EQ(j.Joined(), "c.shown");
}

// The frame loop looks for components to start only after something that can
// bring one: each way must still start it, on the frame the loop would.
class ShowsOnStart : public Component {
public:
    explicit ShowsOnStart(SceneObject& t) : target(&t) {}
    SceneObject* target;

protected:
    void OnStart() override { target->Show(); }
};

TEST(EngineFrame, EveryWayOfBecomingRunnableStartsTheComponent) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::TestWorld w;
    auto& early = w.scene().Create("early");
    early.Hide();
    early.Add<Spy>(j, "early");  // before the one that shows it
    w.scene().Create("shower").Add<ShowsOnStart>(early);
    auto& off = w.scene().Create("off").Add<Spy>(j, "off");
    off.SetEnabled(false);
    auto& away = w.scene().Create("away");
    away.Hide();
    auto& moved = w.scene().Create("moved", &away);
    moved.Add<Spy>(j, "moved");
    j.lines.clear();
    w.Frames(1, 0.0f);
    EXPECT_EQ(j.Joined(), "early.create early.shown") << "shown by a later start: it starts next frame";
    j.lines.clear();
    w.Frames(1, 0.0f);
    EXPECT_EQ(j.Joined(), "early.start early.frame early.late");
    j.lines.clear();
    off.SetEnabled(true);
    moved.SetParent(nullptr);
    w.Frames(1, 0.0f);
    EXPECT_EQ(j.Joined(),
              "moved.create moved.shown off.start moved.start early.frame off.frame moved.frame early.late off.late "
              "moved.late");
}

// Components that leave a step empty are no longer called for it; the rest
// keep their order, also when one is added after the lists were made.
TEST(EngineFrame, StepsLeftEmptyDoNotDisturbTheOthers) {
    struct LateOnly : Component {
        explicit LateOnly(Journal& j) : journal(&j) {}
        Journal* journal;
        void OnLateFrame() override { journal->lines.push_back("l.late"); }
    };
    Journal j;
    test::TestWorld w;
    w.scene().Create("a").Add<Spy>(j, "a");
    w.scene().Create("l").Add<LateOnly>(j);
    w.scene().Create("quiet").Add<Component>();
    w.Frames(2, 0.02f);
    j.lines.clear();
    w.scene().Create("b").Add<Spy>(j, "b");
    j.lines.clear();
    w.Frames(2, 0.02f);
    EXPECT_EQ(j.Joined(),
              "b.start a.fixed b.fixed a.frame b.frame a.late l.late b.late "
              "a.fixed b.fixed a.frame b.frame a.late l.late b.late");
}

TEST(EngineFrame, ReparentingKeepsTheWorldPosition) {
    test::TestWorld w;
    auto& a = w.scene().Create("a");
    a.localPosition = {100, 50, 0};
    auto& b = w.scene().Create("b");
    b.localPosition = {-20, 10, 0};
    b.localScale = {2, 2, 1};
    auto& o = w.scene().Create("o", &a);
    o.localPosition = {5, 5, 0};
    o.SetParent(&b);
    EXPECT_EQ(o.position(), (Vec3{105, 55, 0}));
    EXPECT_EQ(o.parent(), &b);
}

class Caller : public Component {
public:
    std::vector<std::string> seen;
    void Ping() { seen.push_back("ping@" + std::to_string(engine().time().frame)); }
    Routine Waits() {
        seen.push_back("begin");
        co_await WaitSeconds{0.5f};
        seen.push_back("after0.5@" + std::to_string(engine().time().frame));
        co_await NextFrame{};
        seen.push_back("next@" + std::to_string(engine().time().frame));
    }
};

TEST(EngineScheduler, DelayedRepeatingAndRoutinesFireWhenDue) {
    test::TestWorld w;
    auto& c = w.scene().Create("c").Add<Caller>();
    // Frame times of 0.125 s keep the clock exact.
    w.Frames(1, 0.125f);                // time 0.125
    c.CallLater(&Caller::Ping, 0.25f);  // due at 0.375: frame 3
    c.StartRoutine(c.Waits());          // resumes at 0.625 (frame 5), then one frame later
    EXPECT_EQ(c.seen, std::vector<std::string>{"begin"});
    w.Frames(6, 0.125f);
    EXPECT_EQ(c.seen, (std::vector<std::string>{"begin", "ping@3", "after0.5@5", "next@6"}));

    test::TestWorld w2;
    auto& r = w2.scene().Create("r").Add<Caller>();
    r.CallRepeating(&Caller::Ping, 0.25f, 0.5f);
    w2.Frames(10, 0.125f);  // due 0.25, 0.75, 1.25
    EXPECT_EQ(r.seen, (std::vector<std::string>{"ping@2", "ping@6", "ping@10"}));
}

TEST(EngineScheduler, CallsAndRoutinesEndWithTheirComponent) {
    test::TestWorld w;
    auto& obj = w.scene().Create("c");
    auto& c = obj.Add<Caller>();
    int fired = 0;
    c.CallLater([&] { ++fired; }, 0.2f);
    c.CallRepeating([&] { ++fired; }, 0.3f, 0.1f);
    c.StartRoutine(c.Waits());
    w.scene().Destroy(&obj);
    w.Frames(10, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(w.engine.scheduler().pendingCalls(), 0u);
    EXPECT_EQ(w.engine.scheduler().pendingRoutines(), 0u);
}

TEST(EngineObjects, DestructionHappensAtTheEndOfTheFrameOrAfterItsDelay) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::TestWorld w;
    auto& a = w.scene().Create("a");
    a.Add<Spy>(j, "a");
    auto& later = w.scene().Create("later");
    ObjectRef ra(a), rl(later);
    w.Frames(1);
    j.lines.clear();
    w.scene().Destroy(&a);
    w.scene().Destroy(&later, 0.5f);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    w.Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_EQ(j.Joined(), "a.destroyed") << "no further steps once marked";
    EXPECT_TRUE(rl);
    w.Frames(30);
    EXPECT_FALSE(rl);
}

TEST(EngineObjects, KeptObjectsSurviveASceneLoadAndTheRestEnds) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::TestWorld w;
    int builds = 0;
    w.engine.AddScene("Menu", [&](Scene& s) {
        ++builds;
        s.Create("menuThing").Add<Spy>(j, "m");
    });
    w.engine.AddScene("Game", [&](Scene& s) { s.Create("gameThing"); });
    w.engine.LoadScene("Menu");
    auto& keeper = w.scene().Create("keeper");
    keeper.Add<Spy>(j, "k");
    w.scene().KeepAcrossLoads(keeper);
    w.Frames(1);
    w.engine.LoadScene(1);
    EXPECT_NE(w.scene().FindObject("menuThing"), nullptr) << "the load waits for the end of the frame";
    w.Frames(1);
    EXPECT_EQ(w.scene().FindObject("menuThing"), nullptr);
    EXPECT_NE(w.scene().FindObject("gameThing"), nullptr);
    EXPECT_NE(w.scene().FindObject("keeper"), nullptr);
    EXPECT_EQ(w.engine.currentSceneName(), "Game");
    EXPECT_EQ(builds, 1);
}

// Writes into a journal a moment after it is told to wait.
class Waiter : public Component {
public:
    explicit Waiter(Journal& j) : journal(&j) {}
    Journal* journal;
    Routine Later() {
        co_await WaitSeconds{0.05f};
        journal->lines.push_back("later");
    }
};

// A gate holds a scene change while it says "not yet": the scene shown runs
// on, but what it started to do later does not (unheld, it would have ended
// with the scene at the end of the frame that asked); the change comes at the
// end of the first frame after the gate opens, in the order of steps an
// ungated change has.
TEST(EngineObjects, AGateHoldsASceneChangeUntilItOpens) {
    struct Run {
        std::string beforeChange;  // the frames while the change waits
        std::string afterChange;   // the frame that switches and the next
        std::vector<int> asked;    // the scenes the gate was asked about
    };
    auto run = [](bool gated, int heldFrames) {
        Journal j;
        Run r;
        {
            test::TestWorld w;
            Waiter* waiter = nullptr;
            w.engine.AddScene("Menu", [&](Scene& s) {
                s.Create("menuThing").Add<Spy>(j, "m");
                waiter = &s.Create("waiter").Add<Waiter>(j);
            });
            w.engine.AddScene("Game", [&](Scene& s) { s.Create("gameThing").Add<Spy>(j, "g"); });
            bool open = false;
            if (gated)
                w.engine.SetSceneGate([&](int index) {
                    r.asked.push_back(index);
                    return open;
                });
            w.engine.LoadScene("Menu");  // the first scene is never held
            EXPECT_EQ(w.engine.currentSceneName(), "Menu");
            w.Frames(1);
            w.engine.LoadScene(1);
            waiter->StartRoutine(waiter->Later());  // due in the third held frame
            j.lines.clear();
            w.Frames(heldFrames, 0.02f);
            EXPECT_EQ(w.engine.currentSceneName(), "Menu");
            EXPECT_EQ(w.engine.pendingScene(), 1);
            r.beforeChange = j.Joined();
            j.lines.clear();
            open = true;
            w.Frames(2, 0.02f);
            EXPECT_EQ(w.engine.currentSceneName(), "Game");
            EXPECT_EQ(w.engine.pendingScene(), -1);
            r.afterChange = j.Joined();
        }
        return r;
    };
    const Run ungated = run(false, 0);
    EXPECT_TRUE(ungated.asked.empty());
    const Run held = run(true, 3);
    EXPECT_EQ(held.beforeChange, "m.fixed m.frame m.late m.fixed m.frame m.late m.fixed m.frame m.late");
    EXPECT_EQ(held.asked, (std::vector<int>{1, 1, 1, 1})) << "asked at the end of each frame until it opens";
    // The frame that switches runs the menu's steps, then unloads it and
    // builds the game, whose components start in the next frame.
    EXPECT_EQ(held.afterChange, "m.fixed m.frame m.late m.destroyed g.create g.shown g.start g.fixed g.frame g.late");
    EXPECT_EQ(ungated.afterChange, held.afterChange);
}

// An unloaded scene ends at once but its memory goes over the next frames,
// all of it, not in the frame that builds the next scene.
// Three stages, a spied object each; the third's creation looks back at the first.
class ThreeStages : public SceneStages {
public:
    ThreeStages(Scene& s, Journal& j) : scene_(s), journal_(j) {}
    bool Next() override {
        const std::string tag = "s" + std::to_string(next_);
        scene_.Create(tag).Add<Spy>(journal_, tag);
        if (next_ == 2) journal_.lines.push_back(scene_.FindObject("s0") ? "found" : "lost");
        return ++next_ < 3;
    }

private:
    Scene& scene_;
    Journal& journal_;
    int next_ = 0;
};

TEST(EngineObjects, AFirstSceneBuiltInStagesIsTheSceneBuiltAtOnce) {
    auto run = [](bool inStages, int* calls) {
        Journal j;
        {
            test::TestWorld w;
            w.engine.AddScene("Menu", [&](Scene& s) { s.Create("m").Add<Spy>(j, "m"); });
            w.engine.AddStagedScene("Game", [&](Scene& s) { return std::make_unique<ThreeStages>(s, j); });
            if (inStages) {
                // The creation hooks wait for the last stage, as in one build.
                for (*calls = 1; w.engine.LoadFirstSceneInStages(1); ++*calls)
                    EXPECT_EQ(j.Joined().find("create"), std::string::npos);
            } else {
                w.engine.LoadScene(1);
            }
            EXPECT_EQ(w.engine.currentSceneName(), "Game");
            w.Frames(1, 0.02f);
            w.engine.LoadScene(0);  // a staged scene left as any other
            w.Frames(1, 0.02f);
            EXPECT_EQ(w.engine.currentSceneName(), "Menu");
        }
        return j.Joined();
    };
    int calls = 0;
    const std::string atOnce = run(false, nullptr);
    EXPECT_EQ(run(true, &calls), atOnce);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(atOnce.find("found s0.create s0.shown s1.create s1.shown s2.create"), 0u);

    // Abandoned half-built (a driver building aside that stops): no leak, no hook.
    Journal j;
    {
        test::TestWorld w;
        w.engine.AddStagedScene("Game", [&](Scene& s) { return std::make_unique<ThreeStages>(s, j); });
        EXPECT_TRUE(w.engine.LoadFirstSceneInStages(0));
    }
    EXPECT_EQ(j.Joined().find("create"), std::string::npos);
}

TEST(EngineObjects, AnUnloadedScenesObjectsEndAtOnceAndAreFreedOverTheFramesAfterTheNewOnesStart) {
    struct Counted : Component {
        Counted(int& ended, int& freed) : ended(&ended), freed(&freed) {}
        ~Counted() override { ++*freed; }
        void OnDestroyed() override { ++*ended; }
        int* ended;
        int* freed;
    };
    constexpr int kObjects = 100;
    int ended = 0, freed = 0;
    test::TestWorld w;
    w.engine.AddScene("Menu", [&](Scene& s) {
        for (int i = 0; i < kObjects; ++i) s.Create("thing").Add<Counted>(ended, freed);
    });
    w.engine.AddScene("Game", [](Scene& s) { s.Create("gameThing"); });
    w.engine.LoadScene("Menu");
    w.Frames(1);
    w.engine.LoadScene(1);
    w.Frames(1);  // builds the game
    EXPECT_EQ(ended, kObjects);
    w.Frames(2);  // starts it, draws it first
    EXPECT_EQ(freed, 0) << "nothing freed in the new scene's first steps";
    w.Frames(1);
    EXPECT_GT(freed, 0);
    EXPECT_LT(freed, kObjects);
    w.Frames(10);
    EXPECT_EQ(freed, kObjects);
}

TEST(EngineObjects, LookupsFindLiveThingsAndChildrenAlsoWhenHidden) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::TestWorld w;
    auto& root = w.scene().Create("root");
    auto& hidden = w.scene().Create("hidden", &root);
    hidden.Hide();
    auto& first = w.scene().Create("first");
    first.Add<Spy>(j, "1");
    w.scene().Create("second").Add<Spy>(j, "2");
    hidden.Add<Spy>(j, "h");
    EXPECT_EQ(w.scene().FindSingle<Spy>()->id, "1");
    EXPECT_EQ(w.scene().FindObject("hidden"), nullptr);
    EXPECT_EQ(root.FindChild("hidden"), &hidden);
    EXPECT_EQ(w.scene().FindPath("root/hidden"), nullptr);
    EXPECT_EQ(w.scene().FindPathAny("root/hidden"), &hidden);
    first.Hide();
    EXPECT_EQ(w.scene().FindSingle<Spy>()->id, "2");
}

TEST(EngineObjects, SpawnCopiesAnObjectAndItsChildrenAtAPosition) {
    test::TestWorld w;
    auto& holder = w.scene().Create("holder");
    holder.localPosition = {10, 10, 0};
    auto& label = w.scene().Create("label");
    label.Add<Text>().text = "+1";
    w.scene().Create("glow", &label).Add<Image>().SetFillAmount(0.5f);
    SceneObject* copy = w.scene().Spawn(label, {300, 400, 0}, &holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), (Vec3{300, 400, 0}));
    EXPECT_EQ(copy->parent(), &holder);
    EXPECT_EQ(copy->Get<Text>()->text, "+1");
    ASSERT_NE(copy->FindChild("glow"), nullptr);
    EXPECT_FLOAT_EQ(copy->FindChild("glow")->Get<Image>()->fillAmount(), 0.5f);
}

TEST(EngineUi, ImageFillIsKeptWithinZeroAndOne) {
    test::TestWorld w;
    auto& img = w.scene().Create("i").Add<Image>();
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        img.SetFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount(), out);
    }
}

TEST(EngineUi, ButtonsReactOnlyWhileEnabledAndLive) {
    test::TestWorld w;
    auto& obj = w.scene().Create("b");
    auto& b = obj.Add<Button>();
    int presses = 0;
    b.Bind([&](Button&) { ++presses; });
    EXPECT_TRUE(b.Press());
    b.SetEnabled(false);
    EXPECT_FALSE(b.Press());
    b.SetEnabled(true);
    obj.Hide();
    EXPECT_FALSE(b.Press());
    EXPECT_EQ(presses, 1);
}

TEST(EngineUi, AnimatorPlayContinuesAStateAlreadyPlaying) {
    test::TestWorld w;
    auto& a = w.scene().Create("a").Add<Animator>();
    a.Play("Show");
    w.Frames(3, 0.1f);
    a.Play("Show");
    EXPECT_NEAR(a.stateTime(), 0.3f, 1e-5);
    a.Play("Hide");
    EXPECT_EQ(a.stateTime(), 0.0f);
}

TEST(EngineInput, RaycastHitsAColliderThatContainsTheOriginAtDistanceZero) {
    test::TestWorld w;
    auto& stone = w.scene().Create("stone");
    stone.tag = "Stone";
    stone.localPosition = {100, 100, 0};
    stone.Add<BoxCollider2D>().size = {50, 50};
    auto& far = w.scene().Create("far");
    far.localPosition = {400, 100, 0};
    far.Add<BoxCollider2D>().size = {50, 50};
    auto hit = Raycast2D(w.scene(), {110, 90}, {110, 90});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().tag, "Stone");
    EXPECT_EQ(hit->distance, 0.0f);
    auto along = Raycast2D(w.scene(), {300, 100}, {1, 0});
    ASSERT_TRUE(along);
    EXPECT_EQ(&along->object(), &far);
    EXPECT_NEAR(along->distance, 75.0f, 1e-3);
    EXPECT_FALSE(Raycast2D(w.scene(), {300, 500}, {0, 1}));
}

// A scene's building finds its pictures by a view of a name it made: found by
// kind, the view's own characters only, never a near name.
TEST(EngineAssets, FoundByKindAndByTheViewOfAName) {
    struct Clip : Asset {};
    AssetRegistry assets;
    Sprite& tree = assets.Add<Sprite>("tree");
    Clip& treeSound = assets.Add<Clip>("tree");
    assets.Add<Sprite>("tree_big");
    const std::string path = "tree_bigger";
    EXPECT_EQ(assets.Find<Sprite>(std::string_view(path).substr(0, 4)), &tree);
    EXPECT_EQ(assets.Find<Clip>("tree"), &treeSound);
    EXPECT_EQ(assets.Find<Sprite>(std::string_view(path).substr(0, 8))->assetName, "tree_big");
    EXPECT_EQ(assets.Find<Sprite>(path), nullptr);
    EXPECT_EQ(assets.Find<Clip>("tree_big"), nullptr);
    EXPECT_EQ(assets.All<Sprite>().size(), 2u);
}

}  // namespace
}  // namespace regrow
