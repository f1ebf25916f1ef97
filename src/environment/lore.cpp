/*
 * Writes the lore line for the environment's current state into a label every frame, using the
 * state's number as the index; a state beyond the list leaves the text unchanged.
 */
#include "environment/lore.h"

#include "environment/environment_changer.h"

namespace regrow {

void Lore::OnStart() {
    if (SceneObject* gm = FindObject("GameManager")) environment = gm->Get<EnvironmentChanger>();
}

void Lore::OnFrame() { CheckEnvironmentState(); }

void Lore::CheckEnvironmentState() {
    if (!environment || !lore || !loreText) return;
    const auto index = static_cast<std::size_t>(environment->environment);
    if (index < lore->lores.size()) loreText->text = lore->lores[index];
}

}  // namespace regrow
