#pragma once
#include <vector>

#include "economy/shown_number.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"
#include "plants/plant.h"

namespace regrow {

class CashSystem;
class PlantSystem;

// The resow menu: gives an adult tree a better species for that species' seed price.
class ResowSystem final : public Component {
public:
    ObjectRef updateMenu;
    std::vector<ObjectRef> referencePlants;  // PlantProperties objects: 0 Sakura, 1 Wisteria
    std::vector<const Plant*> plants;        // 0 Sakura, 1 Wisteria
    bool menuActive = false;
    ObjectRef Sakura, Wisteria;  // species objects whose prices show
    Ref<Text> sakura, wisteria;  // price labels

    void OpenUpdateMenu(Button& btn);  // btn's parent is the tree object
    void UpgradePlant(Button& btn);    // btn named "Sakura" or "Wisteria"
    void CloseUpdateMenu();
    // Whether choice `i` (0 Sakura, 1 Wisteria) would resow the tree in the
    // menu; the choice's look asks the same.
    bool CanResow(std::size_t i) const;
    void PrizeUpdate();

    SceneObject* treeInMenu() const { return seedWillBeUpgrade.get(); }

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    CashSystem* cash = nullptr;
    PlantSystem* plantSystem = nullptr;
    ObjectRef seedWillBeUpgrade;
    ShownNumber<double> sakuraShown_, wisteriaShown_;
};

}  // namespace regrow
