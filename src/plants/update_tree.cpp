#include "plants/update_tree.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/tree_upgrades.h"

namespace regrow {

void UpdateTree::OnStart() {
    cash = FindSingle<CashSystem>();
    plant = FindSingle<PlantGrow>();
    upgrades = FindSingle<TreeUpgrades>();
    upgradeButton = object().FindChild("UpgradeButton");
    tempSeed = object().FindChild("seed3");
}

void UpdateTree::OnFrame() {
    if (!plant || !plant->plant) return;
    if (PlantGrow* own = object().Get<PlantGrow>(); own && own->plant) seedName = own->plant->plantName;
    UpgradeChecker();
}

void UpdateTree::UpgradeChecker() {
    std::size_t i;
    if (seedName == "Mushro")
        i = 0;
    else if (seedName == "Sakura")
        i = 1;
    else if (seedName == "W\u0131ster\u0131a")
        i = 2;
    else
        return;
    PlantGrow* own = object().Get<PlantGrow>();
    if (!own) return;
    if (!own->plantGrowed) {
        DisableButton();
        return;
    }
    if (own->level == 3) {
        DisableButton();
        return;
    }
    if (own->level != 1 && own->level != 2) return;
    PlantProperties* p = nullptr;
    if (upgrades && i < upgrades->referencePlants.size() && upgrades->referencePlants[i])
        p = upgrades->referencePlants[i]->Get<PlantProperties>();
    if (!p || !cash) return;
    const double price = own->level == 2 ? p->level3Prize : p->level2Prize;
    if (cash->cash >= price)
        EnableButton();
    else
        DisableButton();
}

void UpdateTree::EnableButton() {
    upgradeAvailable = true;
    if (upgradeButton) upgradeButton->Show();
}

void UpdateTree::DisableButton() {
    upgradeAvailable = false;
    if (upgradeButton) upgradeButton->Hide();
}

}  // namespace regrow
