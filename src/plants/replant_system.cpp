#include "plants/replant_system.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/resow_system.h"
#include "plants/species_name.h"

namespace regrow {

void ReplantSystem::OnStart() {
    cash = FindSingle<CashSystem>();
    plant = FindSingle<PlantGrow>();
    resow = FindSingle<ResowSystem>();
    upgradeButton = object().FindChild("UpgradeButton");
    tempSeed = object().FindChild("seed3");
    upgradeAvailable = false;
    if (upgradeButton) upgradeButton->Hide();
}

void ReplantSystem::OnFrame() {
    if (!plant || !plant->plant) return;
    if (PlantGrow* own = object().Get<PlantGrow>(); own && own->plant) seedName = own->plant->plantName;
    CheckUpgrade();
}

void ReplantSystem::CheckUpgrade() {
    if (UpperName(seedName) == "WISTERIA") {
        DisableButton();
        return;
    }
    std::size_t i;
    if (seedName == "Mushro")
        i = 0;
    else if (seedName == "Sakura")
        i = 1;
    else
        return;
    PlantGrow* own = object().Get<PlantGrow>();
    if (!own || !own->plantGrowed) return;
    PlantProperties* p = nullptr;
    if (resow && i < resow->referencePlants.size() && resow->referencePlants[i])
        p = resow->referencePlants[i]->Get<PlantProperties>();
    if (!p || !cash) return;
    if (cash->cash >= p->plantValue)
        EnableButton();
    else
        DisableButton();
}

void ReplantSystem::EnableButton() {
    upgradeAvailable = true;
    if (upgradeButton) upgradeButton->Show();
}

void ReplantSystem::DisableButton() {
    upgradeAvailable = false;
    if (upgradeButton) upgradeButton->Hide();
}

}  // namespace regrow
