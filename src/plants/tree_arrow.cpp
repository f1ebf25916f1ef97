/*
 * Shared base of the tree arrows: finds the button and the cash system, refreshes the species name
 * and leaves the decision to Check. Subclasses that override OnStart must call this one.
 */
#include "plants/tree_arrow.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"

namespace regrow {

void TreeArrow::OnStart() {
    cash = FindSingle<CashSystem>();
    plant = FindSingle<PlantGrow>();
    upgradeButton = object().FindChild("UpgradeButton");
    tempSeed = object().FindChild("seed3");
}

void TreeArrow::OnFrame() {
    if (!plant || !plant->plant) return;
    // If this tree has no species, seedName keeps its previous value and Check still runs.
    if (PlantGrow* own = OwnTree(); own && own->plant) seedName = own->plant->plantName;
    Check();
}

PlantGrow* TreeArrow::OwnTree() const { return object().Get<PlantGrow>(); }

void TreeArrow::EnableButton() {
    upgradeAvailable = true;
    if (upgradeButton) upgradeButton->Show();
}

void TreeArrow::DisableButton() {
    upgradeAvailable = false;
    if (upgradeButton) upgradeButton->Hide();
}

}  // namespace regrow
