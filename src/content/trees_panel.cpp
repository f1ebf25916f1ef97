/*
 * Feeds the tree button and the tree menu from the state of one tree. Opening the menu takes the
 * tree from the pressed button's parent, notes its level and species, and writes the texts and
 * choices once. The late step then keeps both halves closing together and compares the tree with
 * those notes to decide on the smoke.
 */
#include "content/trees_panel.h"

#include "economy/number_format.h"
#include "plants/plant.h"
#include "plants/plant_grow.h"
#include "plants/replant_system.h"
#include "plants/resow_system.h"
#include "plants/resow_targets.h"
#include "plants/species_name.h"
#include "plants/tree_upgrades.h"
#include "plants/update_tree.h"

namespace regrow::content {

namespace {
void SetShown(const ObjectRef& o, bool shown) {
    if (o) o->SetShown(shown);
}

// How fast a tree raises the oxygen rate, by species and level, per second
// at 60 frames a second: the species' power each frame, a third more at
// level 2, half as much again at level 3.
double OxygenPerSecond(const Plant* p, int level) {
    if (!p) return 0;
    // With a plantPower of 3, level 1 gives 180 each second, level 2 gives (3 + 1) * 60 = 240 and
    // level 3 gives (3 + 1.5) * 60 = 270.
    double perFrame = p->plantPower;
    if (level == 2) perFrame += p->plantPower / 3.0f;
    if (level == 3) perFrame += p->plantPower * 0.5f;
    return perFrame * 60;
}

void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}
std::string After(const Plant* p, int level) { return "O2 +" + ShortNumber(OxygenPerSecond(p, level)) + " each sec"; }
}  // namespace

void TreeButton::OnLateFrame() {
    SceneObject* shown = button.get();
    if (!shown) return;
    const UpdateTree* level = levels.get();
    const ReplantSystem* species = resow.get();
    shown->SetShown((level && level->upgradeAvailable) || (species && species->upgradeAvailable));
}

void TreeMenu::Open(Button& btn) {
    SceneObject* treeObj = btn.object().parent();
    PlantGrow* tree = treeObj ? treeObj->Get<PlantGrow>() : nullptr;
    // Set before the null check, so a press that finds no tree also drops the tree of an earlier
    // opening.
    openedFor = tree;
    if (!tree) return;
    levelAtOpen = tree->level;
    speciesAtOpen = tree->plant;

    // Any level but 1 and 2 counts as maxed, not just 3.
    const bool maxed = tree->level != 1 && tree->level != 2;
    SetShown(maxLevelNote, maxed);
    if (maxed && levels) {
        SetShown(levels->Level2, false);
        SetShown(levels->Level3, false);
    }

    const std::string name = tree->plant ? UpperName(tree->plant->plantName) : std::string();
    Write(about, name + "   LEVEL " + std::to_string(tree->level) + "\nnow " + After(tree->plant, tree->level) +
                     (tree->plantGrowed ? "" : " once grown"));
    Write(level2After, "then " + After(tree->plant, 2));
    Write(level3After, "then " + After(tree->plant, 3));
    // A resow is forecast at the tree's present level, with only the species' power exchanged.
    Write(sakuraAfter, "then " + After(sakura, tree->level));
    Write(wisteriaAfter, "then " + After(wisteria, tree->level));
    const int species = SpeciesIndex(name);
    SetShown(sakuraChoice, MayResow(species, 0));
    SetShown(wisteriaChoice, MayResow(species, 1));
    SetShown(finalSpeciesNote, FirstResowChoice(species) < 0);
}

void TreeMenu::OnLateFrame() {
    if (!levels || !resow) return;
    // The halves open in one press; one open without the other was just closed.
    if (levels->menuActive && !resow->menuActive) levels->CloseUpdateMenu();
    if (resow->menuActive && !levels->menuActive) resow->CloseUpdateMenu();
    if (levels->menuActive) return;
    if (PlantGrow* tree = openedFor.get()) {
        // A tree opened at level 1 and closed at level 2 puffs; one closed unchanged does not.
        // Forgetting the tree afterwards limits this to one puff per opening.
        if (tree->level != levelAtOpen || tree->plant != speciesAtOpen) tree->ActivateEffect();
        openedFor = nullptr;
    }
}

}  // namespace regrow::content
