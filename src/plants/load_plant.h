#pragma once
#include "platform/scene/component.h"

namespace regrow {

// The slot number of a seed area, taken from its CheckSeed.
class LoadPlant : public Component {
public:
    int slotIndex = 0;

protected:
    void OnStart() override;
};

}  // namespace regrow
