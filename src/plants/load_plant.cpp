/*
 * Copies the slot number from a CheckSeed on the same object.
 */
#include "plants/load_plant.h"

#include "economy/check_seed.h"

namespace regrow {

void LoadPlant::OnStart() {
    if (CheckSeed* c = object().Get<CheckSeed>()) slotIndex = c->slotIndex;
}

}  // namespace regrow
