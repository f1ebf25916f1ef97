/*
 * Runs the menu that sells a tree its next level. Opening it remembers the tree that owns the
 * pressed button and shows the item for the level that tree can reach. A press is resolved to a
 * species index, which selects the reference object holding the prices, and ButtonExponent then
 * charges and raises the tree. CanRaise is the one rule for both the purchase and the query about
 * the tree in the menu.
 */
#include "plants/tree_upgrades.h"

#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/species_name.h"

namespace regrow {

namespace {

PlantGrow* TreeOf(const ObjectRef& tree) { return tree ? tree->Get<PlantGrow>() : nullptr; }

void ShowPicture(const ObjectRef& item, const std::vector<const Sprite*>& sprites, std::size_t i) {
    if (!item || i >= sprites.size()) return;
    if (Image* img = item->Get<Image>()) img->sprite = sprites[i];
}

}  // namespace

void TreeUpgrades::OnStart() {
    cash = FindSingle<CashSystem>();
    plantSystem = FindSingle<PlantSystem>();
}

void TreeUpgrades::OpenUpdateMenu(Button& btn) {
    menuActive = true;
    seedWillBeUpgrade = btn.object().parent();
    if (updateMenu) updateMenu->Show();
    if (plantSystem && plantSystem->paletteOpened) plantSystem->CloseChoosePalette();

    PlantGrow* t = TreeOf(seedWillBeUpgrade);
    if (!t) return;
    // Gives the reference below an empty list that outlives this statement when the tree has no
    // species; ShowPicture then finds no entry and leaves the image alone.
    static const std::vector<const Sprite*> none;
    const auto& sprites = t->plant ? t->plant->levelSprites : none;
    // The picture index is the target level minus 2: a level-1 tree shows entry 0, a level-2 tree
    // entry 1. At other levels both items stay as they were.
    if (t->level == 1) {
        if (Level2) Level2->Show();
        if (Level3) Level3->Hide();
        ShowPicture(Level2, sprites, 0);
        if (cash) cash->CashExponent(t->level2p, level2);
    } else if (t->level == 2) {
        if (Level2) Level2->Hide();
        if (Level3) Level3->Show();
        ShowPicture(Level3, sprites, 1);
        if (cash) cash->CashExponent(t->level3p, level3);
    }
}

void TreeUpgrades::UpgradeTree(Button& btn) {
    PlantGrow* t = TreeOf(seedWillBeUpgrade);
    if (!t || !t->plant) return;
    const int i = SpeciesIndex(UpperName(t->plant->plantName));
    if (i < 0) return;
    ButtonExponent(&btn.object(), i);
}

// Levels cannot be skipped: a level-1 tree is refused level 3 however much cash there is, and a
// level-2 tree is refused a second purchase of level 2.
bool TreeUpgrades::CanRaise(const PlantGrow& t, const PlantProperties& p, int toLevel) const {
    if (!cash) return false;
    // Only a level-1 tree to 2: a level-3 tree must never be sold back down.
    if (toLevel == 2) return cash->cash >= p.level2Prize && t.level != 2 && t.level != 3;
    if (toLevel == 3) return cash->cash >= p.level3Prize && t.level == 2;
    return false;
}

// Follows the same path from species to prices as a purchase, but changes nothing, so it can be
// asked at any time.
bool TreeUpgrades::CanRaiseTreeInMenu(int toLevel) const {
    PlantGrow* t = TreeOf(seedWillBeUpgrade);
    if (!t || !t->plant) return false;
    const int i = SpeciesIndex(UpperName(t->plant->plantName));
    if (i < 0 || static_cast<std::size_t>(i) >= referencePlants.size()) return false;
    const ObjectRef& values = referencePlants[static_cast<std::size_t>(i)];
    PlantProperties* p = values ? values->Get<PlantProperties>() : nullptr;
    return p && CanRaise(*t, *p, toLevel);
}

void TreeUpgrades::ButtonExponent(SceneObject* obj, int i) {
    PlantGrow* t = TreeOf(seedWillBeUpgrade);
    if (!obj || !t || !cash || i < 0 || static_cast<std::size_t>(i) >= referencePlants.size()) return;
    PlantProperties* p = referencePlants[static_cast<std::size_t>(i)]
                             ? referencePlants[static_cast<std::size_t>(i)]->Get<PlantProperties>()
                             : nullptr;
    if (!p) return;
    const std::string name = UpperName(obj->name);
    // Any other object name becomes 0, which CanRaise refuses, so the price choice below only has
    // to tell 2 from 3.
    const int newLevel = name == "LEVEL2" ? 2 : name == "LEVEL3" ? 3 : 0;
    if (!CanRaise(*t, *p, newLevel)) return;
    cash->cash -= newLevel == 2 ? p->level2Prize : p->level3Prize;
    t->level = newLevel;
    CloseUpdateMenu();
}

// The remembered tree is not cleared, so CanRaiseTreeInMenu still answers for it after closing.
void TreeUpgrades::CloseUpdateMenu() {
    menuActive = false;
    if (updateMenu) updateMenu->Hide();
}

}  // namespace regrow
