#include "platform/ui/draw_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/camera.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// A world picture under a camera, and a canvas with a label, a filled bar and
// a button: whatever changes what a frame shows must change its record.
class Redraw : public ::testing::Test {
protected:
    Redraw() {
        SceneObject& cam = w.scene().Create("Camera");
        cam.localPosition = {540, 960, -10};
        cam.Add<Camera>();
        tree = &w.scene().Create("Tree");
        tree->localPosition = {300, 400, 0};
        world = &tree->Add<SpriteRenderer>();
        world->sprite = &Sprite("tree");
        SceneObject& ground = w.scene().Create("Ground");
        ground.localPosition = {300, 380, 0};
        ground.Add<SpriteRenderer>().sprite = &Sprite("ground");
        SceneObject& canvas = w.scene().Create("Canvas");
        canvas.Add<Canvas>();
        SceneObject& cash = w.scene().Create("Cash", &canvas);
        cash.localPosition = {540, 1800, 0};
        label = &cash.Add<Text>();
        label->text = "1.98";
        SceneObject& bar = w.scene().Create("Bar", &canvas);
        bar.localPosition = {540, 1700, 0};
        fill = &bar.Add<Image>();
        fill->filled = true;
        fill->SetFillAmount(0.4f);
        SceneObject& shop = w.scene().Create("Shop", &canvas);
        shop.localPosition = {540, 300, 0};
        shop.Add<Image>().sprite = &Sprite("shop");
        button = &shop.Add<Button>();
        button->pressedSprite = &Sprite("shop_pressed");
        pulse = &shop.Add<Animator>();
        pulse->whileTrue["pulse"] = Motion{1, true, true, {1, 1}, {1.2f, 1.2f}};
        w.Frames(1);
    }
    const regrow::Sprite& Sprite(const std::string& name) { return w.assets.Add<regrow::Sprite>(name); }
    // Records a frame as the window would draw it: whether it changed.
    bool Changed() {
        record.Begin();
        record.AddItems(layout, layout.Layout(w.scene(), held), held, pixelsPerUnit);
        return record.End();
    }

    test::TestWorld w;
    SceneLayout layout{1080, 1920};
    DrawRecord record;
    SceneObject* tree;
    SpriteRenderer* world;
    Text* label;
    Image* fill;
    Button* button;
    Animator* pulse;
    const Button* held = nullptr;
    float pixelsPerUnit = 1;
};

TEST_F(Redraw, EveryVisibleChangeIsANewPictureAndNothingElseIs) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a label's text", [&] { label->text = "2.00"; }},
        {"a label's colour",
         [&] {
             label->color = {0, 1, 0, 1};
         }},
        {"a label's rim", [&] { label->outlineWidth = 3; }},
        {"a fill amount", [&] { fill->SetFillAmount(0.39f); }},
        {"a picture's tint",
         [&] {
             fill->color = {1, 1, 1, 0.5f};
         }},
        {"a world object moved", [&] { tree->localPosition.x += 1; }},
        {"a world object scaled",
         [&] {
             tree->localScale = {-1, 1, 1};
         }},
        {"a picture swapped", [&] { world->sprite = &Sprite("tree_2"); }},
        {"a sorting order (the tree before the ground)", [&] { world->order = 5; }},
        {"an object hidden", [&] { tree->Hide(); }},
        {"and shown again", [&] { tree->Show(); }},
        {"a button held", [&] { held = button; }},
        {"and let go", [&] { held = nullptr; }},
        {"a button disabled", [&] { button->SetEnabled(false); }},
        {"a button dimmed", [&] { button->look = ButtonLook::Unaffordable; }},
        // A frame's growth is a third of a pixel here: a few frames make one.
        {"an animation playing", [&] { pulse->SetBool("pulse", true), w.Frames(5); }},
        {"and a few frames on", [&] { w.Frames(5); }},
        {"and stopped", [&] { pulse->SetBool("pulse", false), w.Frames(1); }},
        {"an object created", [&] { w.scene().Create("Leaf", tree).Add<SpriteRenderer>().sprite = &Sprite("leaf"); }},
    };
    EXPECT_TRUE(Changed()) << "the first frame is always drawn";
    EXPECT_FALSE(Changed()) << "nothing changed";
    w.Frames(3);
    EXPECT_FALSE(Changed()) << "frames went by, nothing changed";
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(Changed()) << c.what;
        EXPECT_FALSE(Changed()) << c.what << ", once drawn";
    }
    record.Invalidate();
    EXPECT_TRUE(Changed()) << "the shown pixels were lost";
}

TEST_F(Redraw, ChangesThatShowNothingAreNoNewPicture) {
    label->text = "1.98";       // the same text set again
    fill->SetFillAmount(1.5f);  // kept within 0..1
    EXPECT_TRUE(Changed());
    fill->SetFillAmount(2.0f);
    tree->name = "Renamed";
    tree->tag = "Tagged";
    EXPECT_FALSE(Changed());
}

// The record is taken at the output's pixels: a change that moves no pixel
// (a fill draining by a fraction of one, a drift of a fifth) skips the frame,
// one that crosses a pixel draws it, at whatever scale the output has.
TEST_F(Redraw, AChangeDrawsOnlyWhenItMovesAnOutputPixel) {
    struct Case {
        const char* what;
        float pixelsPerUnit;
        std::function<void()> from, to;
        bool drawn;
    };
    auto fillAt = [&](float f) { return [this, f] { fill->SetFillAmount(f); }; };
    auto treeAt = [&](float x) { return [this, x] { tree->localPosition.x = x; }; };
    auto alpha = [&](float a) { return [this, a] { fill->color.a = a; }; };
    auto text = [&](const char* t) { return [this, t] { label->text = t; }; };
    // The bar is 100 logical pixels wide, the tree's edges at 250 and 350.
    const Case cases[] = {
        {"a fill draining a third of a pixel", 1, fillAt(0.5f), fillAt(0.497f), false},
        {"a fill whose edge crosses a pixel", 1, fillAt(0.5f), fillAt(0.494f), true},
        {"the same third on a phone's three pixels to one", 3, fillAt(0.5f), fillAt(0.497f), true},
        {"0.6 logical pixels on a half-size window", 0.5f, fillAt(0.5f), fillAt(0.494f), false},
        {"an empty fill draining on", 1, fillAt(0.001f), fillAt(0), false},
        {"a picture drifting a fifth of a pixel", 1, treeAt(300), treeAt(300.2f), false},
        {"a picture moved past a pixel's middle", 1, treeAt(300), treeAt(300.6f), true},
        {"a picture off the screen moving", 1, treeAt(-1000), treeAt(-900), false},
        {"a colour change under one byte", 1, alpha(1), alpha(0.999f), false},
        {"a colour change of a byte", 1, alpha(1), alpha(0.99f), true},
        {"the cash label's text", 0.5f, text("1.98"), text("1.99"), true},
    };
    for (const Case& c : cases) {
        pixelsPerUnit = c.pixelsPerUnit;
        c.from();
        Changed();
        c.to();
        EXPECT_EQ(Changed(), c.drawn) << c.what;
    }
}

// Only the items themselves tell a drawer what to draw again: a change in
// one flags it alone, while items added, removed or reordered leave nothing
// to compare with.
TEST_F(Redraw, AChangedItemIsFlaggedAloneWhileTheItemsStayTheSame) {
    auto flagged = [&] {
        std::vector<std::string> out;
        const auto now = layout.Layout(w.scene(), held);
        for (std::size_t i = 0; i < now.size(); ++i)
            if (record.itemChanged(i)) out.push_back(now[i].object->name);
        return out;
    };
    Changed();
    label->text = "2.00";
    ASSERT_TRUE(Changed());
    ASSERT_TRUE(record.sameItems());
    EXPECT_EQ(flagged(), std::vector<std::string>{"Cash"});
    tree->localPosition.x += 5;
    fill->SetFillAmount(0.2f);
    ASSERT_TRUE(Changed());
    ASSERT_TRUE(record.sameItems());
    EXPECT_EQ(flagged(), (std::vector<std::string>{"Tree", "Bar"}));

    const struct {
        const char* what;
        std::function<void()> change;
    } restructured[] = {
        {"an item added", [&] { w.scene().Create("Leaf", tree).Add<SpriteRenderer>().sprite = &Sprite("leaf"); }},
        {"an item removed", [&] { tree->Hide(); }},
        {"and back", [&] { tree->Show(); }},
        {"two reordered", [&] { world->order = 5; }},
    };
    for (const auto& c : restructured) {
        c.change();
        EXPECT_TRUE(Changed()) << c.what;
        EXPECT_FALSE(record.sameItems()) << c.what;
    }
    record.Invalidate();
    EXPECT_TRUE(Changed());
    EXPECT_FALSE(record.sameItems()) << "the pixels on show were lost";
}

}  // namespace
}  // namespace regrow
