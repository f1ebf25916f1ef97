/*
 * Looks up the button's tree child at start and hides it if found.
 */
#include "plants/seed_button.h"

namespace regrow {

void SeedButton::OnStart() {
    holder = object().FindChild("PlantedSeed");
    if (SceneObject* h = holder.get()) h->Hide();
}

}  // namespace regrow
