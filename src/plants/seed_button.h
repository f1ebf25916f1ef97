#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

// On a seed-area button: finds and hides the slot's tree object ("PlantedSeed").
class SeedButton : public Component {
public:
    ObjectRef holder;

protected:
    void OnStart() override;
};

}  // namespace regrow
