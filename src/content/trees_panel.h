#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class UpdateTree;
class ReplantSystem;
class TreeUpgrades;
class ResowSystem;
class PlantGrow;
class Plant;
}  // namespace regrow

namespace regrow::content {

// A tree's one "UpgradeButton" serves both the level rule and the resow
// rule. Each rule decides what it wants in its own per-frame step; this late
// step then shows the button while either wants it, so neither overrides the
// other whatever order they ran in.
class TreeButton : public Component {
public:
    Ref<UpdateTree> levels;
    Ref<ReplantSystem> resow;
    ObjectRef button;

protected:
    void OnLateFrame() override;
};

// The tree menu: the level half (TreeUpgrades) and the resow half
// (ResowSystem) open together from a tree's button and close together,
// whichever of them is closed and by whom. It also hides the choices the
// tree cannot take, and puffs smoke over a tree that was raised or resown.
class TreeMenu : public Component {
public:
    TreeUpgrades* levels = nullptr;
    ResowSystem* resow = nullptr;
    ObjectRef maxLevelNote;  // instead of the level items, for a level-3 tree
    ObjectRef sakuraChoice;  // the resow buttons
    ObjectRef wisteriaChoice;
    ObjectRef finalSpeciesNote;  // instead of the resow buttons, for a Wisteria tree
    // What the menu explains, written when it opens: the tree, and the
    // oxygen it makes now and after each choice.
    Ref<Text> about;                     // species, level, oxygen now
    Ref<Text> level2After, level3After;  // over the level items
    Ref<Text> sakuraAfter, wisteriaAfter;
    const Plant* sakura = nullptr;  // the resow targets' species
    const Plant* wisteria = nullptr;

    // Bound to the tree's button after both menus' openers.
    void Open(Button& btn);

protected:
    void OnLateFrame() override;

private:
    Ref<PlantGrow> openedFor;
    int levelAtOpen = 0;
    const Plant* speciesAtOpen = nullptr;
};

}  // namespace regrow::content
