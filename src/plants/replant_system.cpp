/*
 * Decides whether a tree's upgrade button shows, by comparing the cash with the seed price of the
 * first species the tree may be resown as. TreeArrow refreshes seedName and then runs the check,
 * which takes the price from the resow menu's reference objects.
 */
#include "plants/replant_system.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/resow_system.h"
#include "plants/resow_targets.h"
#include "plants/species_name.h"

namespace regrow {

void ReplantSystem::OnStart() {
    // The base must run first: it finds the upgradeButton hidden below, and the cash system.
    TreeArrow::OnStart();
    resow = FindSingle<ResowSystem>();
    upgradeAvailable = false;
    if (upgradeButton) upgradeButton->Hide();
}

void ReplantSystem::CheckUpgrade() {
    if (UpperName(seedName) == "WISTERIA") {
        DisableButton();
        return;
    }
    // The arrow offers the cheapest better species.
    const int choice = FirstResowChoice(ExactSpeciesIndex(seedName));
    // An unrecognised name gives species -1 and so no choice; the button keeps its last state.
    if (choice < 0) return;
    const auto i = static_cast<std::size_t>(choice);
    PlantGrow* own = OwnTree();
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

}  // namespace regrow
