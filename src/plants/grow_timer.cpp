/*
 * Hides the GrowTimeEvent child of the PlantGrow it finds at start; SetTimerGrow then shows it
 * only while the seed's own PlantGrow has growTimerActive set.
 */
#include "plants/grow_timer.h"

#include "plants/plant_grow.h"

namespace regrow {

void GrowTimer::OnStart() {
    grow = FindSingle<PlantGrow>();
    if (PlantGrow* g = grow.get()) eventObj = g->object().FindChild("GrowTimeEvent");
    if (eventObj) eventObj->Hide();
}

void GrowTimer::SetTimerGrow() {
    if (!eventObj) return;
    PlantGrow* g = seed ? seed->Get<PlantGrow>() : nullptr;
    eventObj->SetShown(g && g->growTimerActive);
}

}  // namespace regrow
