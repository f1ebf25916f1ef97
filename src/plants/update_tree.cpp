/*
 * Decides whether a tree's upgrade button shows, by comparing the cash with the price of its next
 * level. TreeArrow supplies the species name, whose index selects the price object in the level
 * menu's list. A tree that is not grown, or is at level 3, has the button hidden.
 */
#include "plants/update_tree.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/species_name.h"
#include "plants/tree_upgrades.h"

namespace regrow {

void UpdateTree::OnStart() {
    TreeArrow::OnStart();
    upgrades = FindSingle<TreeUpgrades>();
}

void UpdateTree::UpgradeChecker() {
    const int species = ExactSpeciesIndex(seedName);
    if (species < 0) return;
    const auto i = static_cast<std::size_t>(species);
    PlantGrow* own = OwnTree();
    if (!own) return;
    if (!own->plantGrowed) {
        DisableButton();
        return;
    }
    if (own->level == 3) {
        DisableButton();
        return;
    }
    // Any other level leaves the button as it is, so the price choice below deals only with 1 and
    // 2.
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

}  // namespace regrow
