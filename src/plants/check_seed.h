#pragma once
#include "platform/scene/component.h"

namespace regrow {

// The slot number of a seed area (0..14).
class CheckSeed : public Component {
public:
    int slotIndex = 0;
};

}  // namespace regrow
