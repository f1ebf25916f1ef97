#include "plants/resow_system.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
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
    if (PlantProperties* s = PropertiesOn(Sakura)) cash->CashExponent(s->plantValue, sakura);
    if (PlantProperties* w = PropertiesOn(Wisteria)) cash->CashExponent(w->plantValue, wisteria);
}

void ResowSystem::OpenUpdateMenu(Button& btn) {
    menuActive = true;
    seedWillBeUpgrade = btn.object().parent();
    if (updateMenu) updateMenu->Show();
    if (plantSystem && plantSystem->paletteOpened) plantSystem->CloseChoosePalette();
}

void ResowSystem::UpgradePlant(Button& btn) {
    PlantGrow* t = seedWillBeUpgrade ? seedWillBeUpgrade->Get<PlantGrow>() : nullptr;
    if (!t || !t->plant) return;
    const std::string s = UpperName(t->plant->plantName);
    const std::string n = UpperName(btn.object().name);
    std::size_t i;
    if (s == "MUSHRO" && n == "SAKURA")
        i = 0;
    else if ((s == "MUSHRO" || s == "SAKURA") && n == "WISTERIA")
        i = 1;
    else
        return;
    if (i >= referencePlants.size() || i >= plants.size() || !plants[i]) return;
    PlantProperties* p = PropertiesOn(referencePlants[i]);
    if (!p || !cash || cash->cash < p->plantValue) return;
    t->plant = plants[i];
    cash->cash -= p->plantValue;
    p->plantValue *= p->prizeMultiplier;
    t->timer = p->growTime;
    if (t->timeViewer)
        if (SceneObject* fg = t->timeViewer->FindChild("ForeGround"))
            if (Image* img = fg->Get<Image>()) img->SetFillAmount(1);
    CloseUpdateMenu();
}

void ResowSystem::CloseUpdateMenu() {
    menuActive = false;
    if (updateMenu) updateMenu->Hide();
}

void ResowSystem::PrizeUpdate() {
    PlantGrow* t = seedWillBeUpgrade ? seedWillBeUpgrade->Get<PlantGrow>() : nullptr;
    if (!t || !t->plant) return;
    // The assets are shared and read-only to the trees; the registry hands out the writable one.
    AssetRegistry* assets = engine().services().assets;
    if (Plant* asset = assets ? assets->Find<Plant>(t->plant->assetName) : nullptr)
        asset->plantPrize *= asset->prizeMultiplier;
}

}  // namespace regrow
