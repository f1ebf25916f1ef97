// Which buttons are buy buttons, and when each is within reach: the same
// test its own purchase makes, so the look never promises what a press
// refuses. A press of a dimmed button still runs its rule (and its sound).
#include <functional>
#include <string>

#include "content/buy_buttons.h"
#include "content/game_scene.h"
#include "content/trees_panel.h"
#include "economy/shop_events.h"
#include "economy/unlock_seed_area.h"
#include "economy/upgrade_system.h"
#include "plants/plant_properties.h"
#include "plants/resow_system.h"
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

}  // namespace

void WireBuyLooks(GameLayout& g) {
    // Each look asks the rule its button's press follows.
    auto& buttons = g.gameManager->Add<BuyButtons>();
    Ref<UpgradeSystem> up(g.gameManager->Get<UpgradeSystem>());
    SceneObject& page = g.tap.upgradesPage.Get();
    buttons.perTap = page.FindChild("PerTap") ? page.FindChild("PerTap")->FindChild("Buy") : nullptr;
    buttons.perSecond = page.FindChild("PerSecond") ? page.FindChild("PerSecond")->FindChild("Buy") : nullptr;
    Look(buttons.perTap.get(), [up] { return up && up->CanUpgradePerClick(); });
    Look(buttons.perSecond.get(), [up] { return up && up->CanUpgradePerSecond(); });

    // Seeds, one card a species.
    buttons.openShop = g.seeds.shopPage.Get().FindChild("ShopButton");
    Ref<ShopEvents> seedShop(g.gameManager->Get<ShopEvents>());
    for (const Link<SceneObject>& shop : g.seeds.speciesShops) {
        SceneObject& card = shop.Get();
        Ref<PlantProperties> values(card.Get<PlantProperties>());
        Look(card.FindChild("Buy"), [seedShop, values] { return seedShop && seedShop->CanBuy(values.get()); });
    }

    // The next seed area, while there is one.
    Ref<UnlockSeedArea> unlock(g.gameManager->Get<UnlockSeedArea>());
    buttons.unlockSeedArea = g.productiveArea->FindChild("UnlockSeedArea");
    Look(buttons.unlockSeedArea.get(), [unlock] { return unlock && unlock->CanActivate(); });

    // The tree menu's choices, for the tree it is open for.
    Ref<TreeUpgrades> levels(&g.trees.upgrades.Get());
    Look(levels->Level2.get(), [levels] { return levels && levels->CanRaiseTreeInMenu(2); });
    Look(levels->Level3.get(), [levels] { return levels && levels->CanRaiseTreeInMenu(3); });
    Ref<ResowSystem> resow(&g.trees.resow.Get());
    TreeMenu& menu = g.trees.menu.Get();
    Look(menu.sakuraChoice.get(), [resow] { return resow && resow->CanResow(0); });
    Look(menu.wisteriaChoice.get(), [resow] { return resow && resow->CanResow(1); });
    buttons.level2 = levels->Level2;
    buttons.level3 = levels->Level3;
    buttons.resowChoices = {menu.sakuraChoice, menu.wisteriaChoice};

    // Quest offers cost nothing: they are taken once the cash reaches the prize.
    SceneObject* quests = g.scene.FindPathAny("SideQuests");
    if (auto* q = quests ? quests->Get<RewardUpgrades>() : nullptr)
        for (const ObjectRef& offer : q->rewardUpgrades) {
            Ref<Reward> reward(offer.get() ? offer->Get<Reward>() : nullptr);
            Look(offer.get(), [reward] { return reward && reward->Affordable(); });
        }
}

}  // namespace regrow::content
