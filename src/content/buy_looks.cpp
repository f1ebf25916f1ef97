// Which buttons are buy buttons, and when each is within reach: the same
// test its own purchase makes, so the look never promises what a press
// refuses. A press of a dimmed button still runs its rule (and its sound).
#include <functional>
#include <string>

#include "content/game_scene.h"
#include "content/trees_panel.h"
#include "economy/cash_system.h"
#include "economy/unlock_seed_area.h"
#include "economy/upgrade_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/resow_system.h"
#include "plants/species_name.h"
#include "plants/tree_upgrades.h"
#include "quests/reward.h"
#include "quests/reward_upgrades.h"
#include "quests/reward_scriptable.h"

namespace regrow::content {

namespace {

void Look(SceneObject* button, std::function<bool()> affordable) {
    if (!button || !button->Get<Button>()) return;
    button->Add<AffordableLook>().affordable = std::move(affordable);
}

const PlantProperties* Values(const ObjectRef& species) {
    SceneObject* o = species.get();
    return o ? o->Get<PlantProperties>() : nullptr;
}

// The species (upper-cased) and level of the tree a menu is open for.
struct TreeNow {
    std::string species;
    int level = 0;
    bool known = false;
};
TreeNow Tree(SceneObject* tree) {
    TreeNow t;
    auto* grow = tree ? tree->Get<PlantGrow>() : nullptr;
    if (!grow || !grow->plant) return t;
    t.species = UpperName(grow->plant->plantName);
    t.level = grow->level;
    t.known = true;
    return t;
}

}  // namespace

void WireBuyLooks(GameLayout& g) {
    Ref<CashSystem> cash(g.gameManager->Get<CashSystem>());
    auto have = [cash] { return cash ? cash->cash : 0.0; };

    // The two income upgrades: an exact balance suffices.
    Ref<UpgradeSystem> up(g.gameManager->Get<UpgradeSystem>());
    SceneObject& page = g.tap.upgradesPage.Get();
    Look(page.FindChild("PerTap") ? page.FindChild("PerTap")->FindChild("Buy") : nullptr,
         [up, have] { return up && up->clickUpgradeCash <= have(); });
    Look(page.FindChild("PerSecond") ? page.FindChild("PerSecond")->FindChild("Buy") : nullptr,
         [up, have] { return up && up->secondUpgradeCash <= have(); });

    // Seeds: the cash must be above the price.
    for (const Link<SceneObject>& shop : g.seeds.speciesShops) {
        SceneObject& card = shop.Get();
        Ref<PlantProperties> values(card.Get<PlantProperties>());
        Look(card.FindChild("Buy"), [values, have] { return values && have() > values->plantValue; });
    }

    // The next seed area, while there is one.
    Ref<UnlockSeedArea> unlock(g.gameManager->Get<UnlockSeedArea>());
    Look(g.productiveArea->FindChild("UnlockSeedArea"), [unlock, have] {
        return unlock && unlock->nextAreaIndex() < static_cast<int>(unlock->lockedSeedAreas.size()) &&
               unlock->seedUpgradeCash <= have();
    });

    // The tree menu's choices, for the tree it is open for.
    Ref<TreeUpgrades> levels(&g.trees.upgrades.Get());
    auto speciesValues = [levels](const TreeNow& t) -> const PlantProperties* {
        int i = SpeciesIndex(t.species);
        if (!levels || !t.known || i < 0 || i >= static_cast<int>(levels->referencePlants.size())) return nullptr;
        return Values(levels->referencePlants[static_cast<std::size_t>(i)]);
    };
    Look(levels->Level2.get(), [levels, speciesValues, have] {
        TreeNow t = Tree(levels ? levels->treeInMenu() : nullptr);
        const PlantProperties* p = speciesValues(t);
        return p && have() >= p->level2Prize && t.level != 2;
    });
    Look(levels->Level3.get(), [levels, speciesValues, have] {
        TreeNow t = Tree(levels ? levels->treeInMenu() : nullptr);
        const PlantProperties* p = speciesValues(t);
        return p && have() >= p->level3Prize && t.level == 2;
    });
    Ref<ResowSystem> resow(&g.trees.resow.Get());
    TreeMenu& menu = g.trees.menu.Get();
    auto resowLook = [resow, have](std::size_t target) {
        return [resow, have, target] {
            TreeNow t = Tree(resow ? resow->treeInMenu() : nullptr);
            bool allowed = t.species == "MUSHRO" || (t.species == "SAKURA" && target == 1);
            const PlantProperties* p =
                resow && target < resow->referencePlants.size() ? Values(resow->referencePlants[target]) : nullptr;
            return allowed && p && have() >= p->plantValue;
        };
    };
    Look(menu.sakuraChoice.get(), resowLook(0));
    Look(menu.wisteriaChoice.get(), resowLook(1));

    // Quest offers cost nothing: they are taken once the cash reaches the prize.
    SceneObject* quests = g.scene.FindPathAny("SideQuests");
    if (auto* q = quests ? quests->Get<RewardUpgrades>() : nullptr)
        for (const ObjectRef& offer : q->rewardUpgrades) {
            Ref<Reward> reward(offer.get() ? offer->Get<Reward>() : nullptr);
            Look(offer.get(), [reward, have] { return reward && reward->reward && reward->reward->prize <= have(); });
        }
}

}  // namespace regrow::content
