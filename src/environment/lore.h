#pragma once
#include "environment/lore_behaviour.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

class EnvironmentChanger;

// Shows the lore line of the current environment state.
class Lore : public Component {
public:
    EnvironmentChanger* environment = nullptr;  // the one on "GameManager"
    const LoreBehaviour* lore = nullptr;
    Ref<Text> loreText;

    void CheckEnvironmentState();

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
