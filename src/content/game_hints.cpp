// Where to go next and what just happened: the pointer at the shop's tab
// and the "+O2" over a tree that has grown up.
#include "content/game_scene.h"
#include "content/progress_hints.h"
#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "tapping/property_menu.h"
#include "tapping/screen_manager.h"

namespace regrow::content {

namespace {
constexpr Vec2 kPopPos{0, 170};
constexpr float kPointerAbove = 125;
}  // namespace

void WireHints(GameLayout& g) {
    SceneObject& menu = g.tap.propertyMenu.Get();
    if (SceneObject* shopTab = menu.FindChild("TitleShop")) {
        Image& pointer = g.kit.Picture(&menu, "ShopHint", "hint_pointer",
                                       {shopTab->localPosition.x, shopTab->localPosition.y + kPointerAbove});
        pointer.catchesTouch = false;  // it points at the tab and never stands in its way
        auto& bob = pointer.object().Add<Animator>();
        bob.states["Bob"] = Motion{0.9f, true, true, {1, 1}, {1, 1}, {0, 0}, {0, -22}};
        bob.Play("Bob");
        pointer.object().Hide();
        auto& hint = menu.Add<ShopHint>();
        hint.cash = g.gameManager->Get<CashSystem>();
        hint.bag = g.gameManager->Get<Inventory>();
        hint.firstSeed = g.seeds.speciesShops[0].Get().Get<PlantProperties>();
        hint.menu = menu.Get<PropertyMenu>();
        hint.screen = g.displayHolder->Get<ScreenManager>();
        hint.pointer = &pointer.object();
    }

    auto& pops = g.productiveArea->Add<OxygenPops>();
    for (const Link<Image>& tree : g.seeds.trees) {
        SceneObject& t = tree.Get().object();
        Text& label = Rimmed(g.kit.Label(&t, "PlusO2", kPopPos, {200, 60}, "+O2", 46, palette::kBright));
        label.bold = true;
        label.object().Hide();
        pops.trees.push_back({t.Get<PlantGrow>(), &label.object()});
    }
}

}  // namespace regrow::content
