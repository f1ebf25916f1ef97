#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class Inventory;
class PlantSystem;
}  // namespace regrow

namespace regrow::content {

// Presentation only: while the seed palette is open, the slot it plants is
// ringed, and the palette's seeds the bag holds none of are dimmed (pressed,
// they still just say so).
class PlantingMarks : public Component {
public:
    Ref<PlantSystem> plants;
    Ref<Inventory> bag;
    ObjectRef mark;  // the ring, hidden while no slot is being planted
    std::vector<Ref<Button>> seeds;

protected:
    void OnLateFrame() override;
};

}  // namespace regrow::content
