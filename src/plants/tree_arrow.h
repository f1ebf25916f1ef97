#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class CashSystem;
class PlantGrow;

// The arrow over a tree: its "UpgradeButton", shown while what the arrow
// offers is affordable. The level arrow and the resow arrow say what that is.
class TreeArrow : public Component {
public:
    ObjectRef upgradeButton;  // child "UpgradeButton"
    ObjectRef tempSeed;       // child "seed3"
    bool upgradeAvailable = false;
    std::string seedName;

    void EnableButton();
    void DisableButton();
    void Replant(Button&) {}

protected:
    void OnStart() override;
    // Only while the scene's first tree has a species: takes this tree's
    // species name, then checks.
    void OnFrame() override;
    virtual void Check() = 0;

    // The tree on this object.
    PlantGrow* OwnTree() const;

    CashSystem* cash = nullptr;
    Ref<PlantGrow> plant;  // the scene's first live tree when this started
};

}  // namespace regrow
