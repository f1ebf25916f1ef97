#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class CashSystem;
class PlantGrow;
class ResowSystem;

// Shows a tree's "UpgradeButton" while a better species is affordable.
class ReplantSystem : public Component {
public:
    ObjectRef upgradeButton;  // child "UpgradeButton"
    ObjectRef tempSeed;       // child "seed3"
    bool upgradeAvailable = false;
    std::string seedName;

    void CheckUpgrade();
    void EnableButton();
    void DisableButton();
    void Replant(Button&) {}

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    CashSystem* cash = nullptr;
    Ref<PlantGrow> plant;  // the scene's first live tree when this started
    ResowSystem* resow = nullptr;
};

}  // namespace regrow
