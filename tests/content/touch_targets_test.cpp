// Every control a finger presses, on every screen: its touch area is at
// least 48 CSS px on a 360-wide phone (144 logical px of the 1080-wide
// screen), a tap just inside each edge and corner of that area lands on it,
// and no grown area reaches another control's or the pile's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/game_scene.h"
#include "environment/end_game.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"
#include "platform/input/collider.h"
#include "platform/ui/scene_layout.h"
#include "platform/ui/ui.h"
#include "quests/reward_upgrades.h"
#include "support/shipped_game.h"
#include "tapping/property_menu_hide.h"
#include "tapping/screen_manager.h"

namespace regrow {
namespace {

constexpr float kFingertip = 144;  // 48 CSS px at 360 CSS px across 1080 logical px
using Box = SceneLayout::Box;

struct Target {
    std::string path;
    const Button* button;
    Box drawn, touch;
};

std::vector<Target> Targets(const Scene& scene, const SceneLayout& layout) {
    std::vector<Target> out;
    for (const auto& item : layout.Layout(scene, nullptr)) {
        const Button* b = item.object->Get<Button>();
        if (!b || !b->enabled() || layout.Culled(item)) continue;
        out.push_back({item.object->Path(),
                       b,
                       {item.at.centre, {std::abs(item.size.x), std::abs(item.size.y)}},
                       SceneLayout::TouchArea(item)});
    }
    return out;
}

// Whether something drawn at the point catches a finger there by its
// picture alone (a button, or a screen picture that shields what is below).
bool DrawnCatches(const std::vector<SceneLayout::Item>& items, Vec2 p) {
    for (const auto& item : items) {
        if (!Box{item.at.centre, item.size}.Contains(p)) continue;
        const auto* img = item.object->Get<Image>();
        if (item.object->Get<Button>() ||
            (item.at.screenSpace && img && img->catchesTouch && img->color.a * item.at.alpha > 0))
            return true;
    }
    return false;
}

Box OnScreen(const Box& b) {
    const float l = std::max(0.0f, b.centre.x - b.size.x / 2), r = std::min(1080.0f, b.centre.x + b.size.x / 2);
    const float d = std::max(0.0f, b.centre.y - b.size.y / 2), u = std::min(1920.0f, b.centre.y + b.size.y / 2);
    return {{(l + r) / 2, (d + u) / 2}, {r - l, u - d}};
}

// Checks one screen as it stands; `pile` is the box of the tap screen's
// pile when it is on screen.
void CheckScreen(const Scene& scene, const std::string& screen, const Box* pile = nullptr) {
    SCOPED_TRACE(screen);
    const SceneLayout layout(1080, 1920);
    // Controls a panel covers (the world's under the tree menu, a page's
    // button under its open panel) are no targets until it closes.
    auto targets = Targets(scene, layout);
    std::erase_if(targets, [&](const Target& t) { return layout.ButtonAt(scene, t.drawn.centre) != t.button; });
    ASSERT_FALSE(targets.empty());
    const bool report = std::getenv("REGROW_TARGETS_REPORT") != nullptr;
    for (const Target& t : targets) {
        const Box touch = OnScreen(t.touch);
        if (report)
            std::printf("%-12s %-58s drawn %4.0fx%-4.0f touch %4.0fx%-4.0f at (%4.0f, %4.0f)\n", screen.c_str(),
                        t.path.c_str(), t.drawn.size.x, t.drawn.size.y, touch.size.x, touch.size.y, touch.centre.x,
                        touch.centre.y);
        EXPECT_GE(touch.size.x, kFingertip - 0.5f) << t.path;
        EXPECT_GE(touch.size.y, kFingertip - 0.5f) << t.path;
        // Just inside each edge and each corner: this control's, unless
        // another control is drawn right there (a picture beats a touch box).
        const float l = touch.centre.x - touch.size.x / 2 + 1.5f, r = touch.centre.x + touch.size.x / 2 - 1.5f;
        const float d = touch.centre.y - touch.size.y / 2 + 1.5f, u = touch.centre.y + touch.size.y / 2 - 1.5f;
        const float cx = (l + r) / 2, cy = (d + u) / 2;
        for (Vec2 p :
             {Vec2{l, cy}, Vec2{r, cy}, Vec2{cx, d}, Vec2{cx, u}, Vec2{l, d}, Vec2{r, d}, Vec2{l, u}, Vec2{r, u}}) {
            const Target* drawnThere = nullptr;
            for (const Target& o : targets)
                if (o.button != t.button && o.drawn.Contains(p)) drawnThere = &o;
            EXPECT_EQ(layout.ButtonAt(scene, p), drawnThere ? drawnThere->button : t.button)
                << t.path << " at (" << p.x << ", " << p.y << ")";
        }
        for (const Target& o : targets)
            if (o.button != t.button) {
                EXPECT_FALSE(t.touch.Overlaps(o.touch)) << t.path << " and " << o.path << " reach into each other";
            }
    }
    // Where nothing drawn catches a finger on the pile, the touch is the pile's.
    if (pile) {
        const auto items = layout.Layout(scene, nullptr);
        for (float x = pile->centre.x - pile->size.x / 2; x <= pile->centre.x + pile->size.x / 2; x += 10)
            for (float y = pile->centre.y - pile->size.y / 2; y <= pile->centre.y + pile->size.y / 2; y += 10)
                if (!DrawnCatches(items, {x, y})) {
                    ASSERT_EQ(layout.ButtonAt(scene, {x, y}), nullptr)
                        << "a touch on the pile at (" << x << ", " << y << ") is taken";
                }
    }
}

struct Game : test::ShippedGame {
    Game() : ShippedGame("Game", 10, 1.0f / 60) {}
    void Frames(int n = 3) { w.Frames(n, 1.0f / 60); }
    void Tap() {
        auto* sm = Find<ScreenManager>();
        sm->ChangeToTap();
        Frames();
    }
    Box Pile() {
        SceneObject* pile = At("TapArea/GarbagePile");
        // The tap area lies where the screen does: world and screen agree there.
        return {pile->position().xy(), pile->size};
    }
    void Step(const char* path) {
        ASSERT_TRUE(Press(path)) << path;
        Frames();
    }
};

TEST(TouchTargets, EveryControlOfTheTapScreenByPageAndState) {
    Game g;
    g.cash().cash = 1e6;
    g.Frames(60);
    // Every reward coin at once, as a player who never takes them sees them.
    for (int i = 0; i < 5; ++i) g.At("TapArea/RewardCoin" + std::to_string(i))->Show();
    g.Frames();
    const Box pile = g.Pile();
    CheckScreen(g.w.scene(), "upgrades", &pile);
    g.Step("Canvas/PropertyMenu/TitleShop");
    CheckScreen(g.w.scene(), "shop page", &pile);
    g.Step("Canvas/PropertyMenu/ShopPage/ShopButton");
    CheckScreen(g.w.scene(), "shop open", &pile);
    g.Step("Canvas/PropertyMenu/ShopPage/ShopPanel/Close");
    g.Step("Canvas/PropertyMenu/TitleBag");
    CheckScreen(g.w.scene(), "bag page", &pile);
    g.Step("Canvas/PropertyMenu/BagPage/BagButton");
    CheckScreen(g.w.scene(), "bag open", &pile);
    g.Step("Canvas/PropertyMenu/BagPage/BagPanel/Close");
    g.Step("Canvas/PropertyMenu/HideMenuButton");
    g.Frames(60);
    ASSERT_TRUE(g.Find<PropertyMenuHide>()->hide) << "the menu is down";
    CheckScreen(g.w.scene(), "menu hidden", &pile);
}

TEST(TouchTargets, EveryControlOfTheProductiveAndEnvironmentScreens) {
    Game g;
    g.cash().cash = 1e7;
    g.Frames();
    g.Step("Canvas/PropertyMenu/TitleShop");
    g.Step("Canvas/PropertyMenu/ShopPage/ShopButton");
    for (int i = 0; i < 2; ++i) g.Step("Canvas/ShopCards/SpeciesShop0/Buy");
    g.Step("Canvas/PropertyMenu/ShopPage/ShopButton");
    g.Step("Canvas/TapRightArrow");
    CheckScreen(g.w.scene(), "productive");
    g.Step("ProductiveArea/SeedAreas/SeedArea0");
    CheckScreen(g.w.scene(), "palette");
    g.Step("Canvas/SeedPalette/Mushro");
    g.Step("ProductiveArea/SeedAreas/SeedArea1");
    g.Step("Canvas/SeedPalette/Mushro");
    g.w.Frames(1000, 1.0f);  // grown: the arrows show
    g.cash().cash = 1e7;
    g.Frames();
    CheckScreen(g.w.scene(), "adult trees");
    for (SceneObject* tree : g.Live("ProductiveArea/PlantedSeeds")->children())
        if (SceneObject* arrow = tree->FindChild("UpgradeButton"); arrow && arrow->IsLive()) {
            arrow->Get<Button>()->Press();
            break;
        }
    g.Frames();
    ASSERT_NE(g.Live("Canvas/TreeMenu/LevelMenu"), nullptr);
    CheckScreen(g.w.scene(), "tree menu");

    g.Find<ScreenManager>()->ChangeToEnvironment();
    g.Frames();
    CheckScreen(g.w.scene(), "environment");
    // The wood, stone and cabin are tapped through their colliders (world and screen agree in scale).
    for (BoxCollider2D* c : g.w.scene().FindAll<BoxCollider2D>()) {
        EXPECT_GE(c->size.x, kFingertip) << c->object().Path();
        EXPECT_GE(c->size.y, kFingertip) << c->object().Path();
    }
}

TEST(TouchTargets, EveryControlOfTheEndAndTheMenus) {
    Game g;
    g.Find<OxygenAffect>()->oxygenAffect = 1.0f / 7.5e-8f;
    g.Frames(400);  // the summary shows after five seconds
    ASSERT_TRUE(g.Find<EndGame>()->end);
    ASSERT_NE(g.Live("Canvas/TimerText/HomeButton"), nullptr);
    CheckScreen(g.w.scene(), "end");

    g.w.engine.LoadScene("Menu");
    g.Frames();
    CheckScreen(g.w.scene(), "menu");
    g.Step("Canvas/MainMenu/Credits");
    CheckScreen(g.w.scene(), "credits");
    g.Step("Canvas/CreditsMenu/Back");
    g.Step("Canvas/MainMenu/NewGame");
    ASSERT_NE(g.Live("Canvas/ConfirmNewGame"), nullptr) << "a stored world is asked about";
    CheckScreen(g.w.scene(), "confirm");
}

}  // namespace
}  // namespace regrow
