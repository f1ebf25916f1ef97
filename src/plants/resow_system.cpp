/*
 * Runs the menu that turns a tree into a better species for cash. Opening it remembers the tree
 * that owns the pressed button, and the later calls act on that remembered tree. A purchase goes
 * through CanResow first, then swaps the species, takes the cash and restarts the growth timer.
 * Meanwhile the fixed step keeps the two price labels current.
 */
#include "plants/resow_system.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/resow_targets.h"
#include "plants/species_name.h"
#include "platform/loop/engine.h"

namespace regrow {

namespace {

PlantProperties* PropertiesOn(const ObjectRef& obj) { return obj ? obj->Get<PlantProperties>() : nullptr; }

}  // namespace

void ResowSystem::OnStart() {
    cash = FindSingle<CashSystem>();
    plantSystem = FindSingle<PlantSystem>();
}

void ResowSystem::OnFixedStep() {
    if (!cash) return;
    auto price = [&](const ObjectRef& species, const Ref<Text>& label, ShownNumber<double>& shown) {
        PlantProperties* p = PropertiesOn(species);
        Text* t = label.get();
        // A label is rewritten only when Holds says it no longer matches the price; Took then
        // records what was written for the next step.
        if (!p || !t || shown.Holds(p->plantValue, t->text)) return;
        cash->CashExponent(p->plantValue, *t);
        shown.Took(p->plantValue, t->text);
    };
    price(Sakura, sakura, sakuraShown_);
    price(Wisteria, wisteria, wisteriaShown_);
}

void ResowSystem::OpenUpdateMenu(Button& btn) {
    menuActive = true;
    seedWillBeUpgrade = btn.object().parent();
    if (updateMenu) updateMenu->Show();
    if (plantSystem && plantSystem->paletteOpened) plantSystem->CloseChoosePalette();
}

// For a Sakura tree (species 1) choice 0 is refused and choice 1 goes on to the price test. Both
// lists are checked for entry i, which lets UpgradePlant index them directly.
bool ResowSystem::CanResow(std::size_t i) const {
    PlantGrow* t = seedWillBeUpgrade ? seedWillBeUpgrade->Get<PlantGrow>() : nullptr;
    if (!t || !t->plant || !MayResow(SpeciesIndex(UpperName(t->plant->plantName)), i)) return false;
    if (i >= referencePlants.size() || i >= plants.size() || !plants[i]) return false;
    PlantProperties* p = PropertiesOn(referencePlants[i]);
    return p && cash && cash->cash >= p->plantValue;
}

void ResowSystem::UpgradePlant(Button& btn) {
    const int choice = ResowChoice(UpperName(btn.object().name));
    if (choice < 0 || !CanResow(static_cast<std::size_t>(choice))) return;
    const auto i = static_cast<std::size_t>(choice);
    // CanResow has already established that the tree, its PlantGrow and the reference properties
    // exist, so none is tested again here.
    PlantGrow* t = seedWillBeUpgrade->Get<PlantGrow>();
    PlantProperties* p = PropertiesOn(referencePlants[i]);
    t->plant = plants[i];
    // The cash is taken before RaisePrice, so the amount paid is the same plantValue that CanResow
    // compared.
    cash->cash -= p->plantValue;
    p->RaisePrice();
    t->timer = p->growTime;
    if (t->timeViewer)
        if (SceneObject* fg = t->timeViewer->FindChild("ForeGround"))
            if (Image* img = fg->Get<Image>()) img->SetFillAmount(1);
    CloseUpdateMenu();
}

// The remembered tree is kept, so CanResow and treeInMenu go on answering for it until another
// menu opening replaces it.
void ResowSystem::CloseUpdateMenu() {
    menuActive = false;
    if (updateMenu) updateMenu->Hide();
}

void ResowSystem::PrizeUpdate() {
    PlantGrow* t = seedWillBeUpgrade ? seedWillBeUpgrade->Get<PlantGrow>() : nullptr;
    if (!t || !t->plant) return;
    // The assets are shared and read-only to the trees; the registry hands out the writable one.
    AssetRegistry* assets = engine().services().assets;
    if (Plant* asset = assets ? assets->Find<Plant>(t->plant->assetName) : nullptr) asset->RaisePrice();
}

}  // namespace regrow
