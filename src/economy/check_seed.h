#pragma once
#include "platform/scene/component.h"

namespace regrow {

// The slot number of a seed area (0..14). The areas are the economy's to
// sell (unlock_seed_area.h switches this off on a sold one); planting and the
// restoring of trees read the number.
class CheckSeed : public Component {
public:
    int slotIndex = 0;
};

}  // namespace regrow
