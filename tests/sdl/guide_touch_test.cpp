// The guide and the words for a refusal must never take a touch from a
// control: in the window a finger lands on the topmost thing drawn, so
// whatever the guide draws may lie only where no button is.
#include <cmath>
#include <string>
#include <vector>

#include "economy/cash_system.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/ui/ui.h"
#include "support/drawn_game.h"
#include "support/sdl_test_support.h"

namespace regrow {
namespace {

struct World : test::DrawnGame {
    // Every point of the object's drawn rectangle where a button would have
    // had the finger without it, but does not with it.
    std::vector<Vec2> TakenTouches(const std::string& path) {
        SceneObject* o = scene().FindPath(path);
        EXPECT_NE(o, nullptr) << path << " is not shown";
        std::vector<Vec2> taken;
        if (!o) return taken;
        const sdl::SceneRenderer& r = out.sceneRenderer();
        for (const auto& item : r.Layout(scene(), nullptr)) {
            if (item.object != o) continue;
            const Vec2 c = item.at.centre;
            const Vec2 h{std::abs(item.size.x) / 2, std::abs(item.size.y) / 2};
            for (float fx = -0.9f; fx <= 0.91f; fx += 0.15f)
                for (float fy = -0.9f; fy <= 0.91f; fy += 0.15f) {
                    const Vec2 p{c.x + fx * h.x, c.y + fy * h.y};
                    Button* with = r.ButtonAt(scene(), p);
                    o->Hide();
                    Button* without = r.ButtonAt(scene(), p);
                    o->Show();
                    if (without && with != without) taken.push_back(p);
                }
        }
        return taken;
    }
};

TEST(GuideTouches, NeitherTheGuideNorARefusalCoversAControl) {
    World w;
    ASSERT_TRUE(w.out.ok());
    // Over a whole bob of the pointers.
    auto check = [&](const char* when, const char* path) {
        for (int i = 0; i < 8; ++i) {
            w.Frames(8);
            w.out.Draw(w.scene());
            EXPECT_TRUE(w.TakenTouches(path).empty()) << when << ": " << path << " covers a button";
        }
    };
    check("a new game", "Canvas/GuidePointer");
    check("a new game", "Canvas/GuideText");
    check("every screen", "Canvas/HelpButton/Text");

    w.Press("Canvas/PropertyMenu/TitleBag");
    w.Press("Canvas/PropertyMenu/BagPage/BagButton");
    w.Press("Canvas/PropertyMenu/TitleShop");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");
    check("the shop refused", "Canvas/PropertyMenu/StuckPointer");
    check("the shop refused", "Canvas/StuckHint");
    w.Press("Canvas/PropertyMenu/TitleBag");
    w.Press("Canvas/PropertyMenu/BagPage/BagButton");
    w.Frames(300);

    w.driver.QueueTouch({540, 1000});
    w.Frames(3);
    w.scene().FindSingle<CashSystem>()->cash = 1e4;
    w.Press("Canvas/PropertyMenu/TitleUpgrades");
    w.Press("Canvas/PropertyMenu/Upgrades/PerTap/Buy");
    w.Press("Canvas/PropertyMenu/TitleShop");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");
    w.Press("Canvas/ShopCards/SpeciesShop0/Buy");
    w.Press("Canvas/PropertyMenu/ShopPage/ShopButton");
    check("a seed to plant", "Canvas/GuidePointer");
    w.Press("Canvas/TapRightArrow");
    check("in the garden", "Canvas/GuidePointer");
    check("in the garden", "Canvas/GuideText");
}

}  // namespace
}  // namespace regrow
