/*
 * Applies the stored planting record to the scene: for a slot marked open, it shows the tree,
 * moves it under the common holder and hides the seed area. This does nothing until PlantSystem
 * has loaded a record.
 */
#include "plants/restore_plants.h"

#include "plants/plant_grow.h"
#include "plants/plant_system.h"

namespace regrow {

void RestorePlants::OnStart() { system = FindSingle<PlantSystem>(); }

void RestorePlants::OnFrame() {
    if (!system || !system->loadedData) return;
    const List<bool>& open = system->loadedData->openSeeds;
    SceneObject* holder = system->plantedSeedHolder.get();
    // The stored list may be longer or shorter than the scene's slots: only
    // slots the scene has are restored.
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (!open[i]) continue;
        SceneObject* tree = i < system->holders.size() ? system->holders[i].get() : nullptr;
        if (tree) {
            tree->Show();
            // This runs again on later frames, so the parent is compared first and a tree already
            // in place is not moved again.
            if (holder && tree->parent() != holder) tree->SetParent(holder);
        }
        SceneObject* area = i < system->seedAreas.size() ? system->seedAreas[i].get() : nullptr;
        if (area && area->IsLive()) area->Hide();
    }
}

void RestorePlants::Values(SceneObject* obj) {
    PlantGrow* g = obj ? obj->Get<PlantGrow>() : nullptr;
    // A slot outside the stored levels leaves the tree's current level unchanged.
    if (!g || !g->loadedData || !g->loadedData->level.InRange(g->slotIndex)) return;
    g->level = g->loadedData->level[g->slotIndex];
}

}  // namespace regrow
