/*
 * Sets the ring and the seeds' looks afresh on each late frame from the plant system and the bag,
 * keeping no state of its own.
 */
#include "content/planting_marks.h"

#include "economy/inventory.h"
#include "plants/plant_system.h"

namespace regrow::content {

void PlantingMarks::OnLateFrame() {
    const PlantSystem* p = plants.get();
    SceneObject* slot = p && p->paletteOpened ? p->tempBtn.get() : nullptr;
    if (SceneObject* ring = mark.get()) {
        const bool shown = slot && slot->IsLive();
        // Moved before it is shown, so it doesn't appear at the previous slot.
        if (shown) ring->SetPosition(slot->position());
        if (ring->shownSelf() != shown) ring->SetShown(shown);
    }
    const Inventory* held = bag.get();
    for (const Ref<Button>& seed : seeds)
        if (Button* b = seed.get()) {
            // The button object's name is the key into the bag. Without a bag the seeds stay
            // plain.
            const bool none = held && held->CountOf(b->object().name) == 0;
            b->look = none ? ButtonLook::Unaffordable : ButtonLook::Plain;
        }
}

}  // namespace regrow::content
