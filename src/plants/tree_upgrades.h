#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class CashSystem;
class PlantGrow;
class PlantProperties;
class PlantSystem;

// The level menu: raises an adult tree to level 2 or 3 for cash.
class TreeUpgrades final : public Component {
public:
    ObjectRef updateMenu;
    std::vector<ObjectRef> referencePlants;  // species objects with PlantProperties: Mushro, Sakura, Wisteria
    bool menuActive = false;
    ObjectRef Level2;  // item for a level-1 tree
    ObjectRef Level3;  // item for a level-2 tree
    Ref<Text> level2;  // price labels
    Ref<Text> level3;

    void OpenUpdateMenu(Button& btn);  // btn's parent is the tree object
    void UpgradeTree(Button& btn);     // btn named "Level2" or "Level3"
    void ButtonExponent(SceneObject* obj, int i);
    void CloseUpdateMenu();
    // Whether tree `t`, of species values `p`, may be raised to `toLevel` now.
    bool CanRaise(const PlantGrow& t, const PlantProperties& p, int toLevel) const;
    // The same for the tree the menu is open for (the choices' looks ask it).
    bool CanRaiseTreeInMenu(int toLevel) const;

    SceneObject* treeInMenu() const { return seedWillBeUpgrade.get(); }

protected:
    void OnStart() override;

private:
    CashSystem* cash = nullptr;
    PlantSystem* plantSystem = nullptr;
    ObjectRef seedWillBeUpgrade;
};

}  // namespace regrow
