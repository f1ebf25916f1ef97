/*
 * Keeps the pictures of three screen areas in step with the environment. Each fixed step first
 * translates the environment's state into this class's own three-value state, then uses that as an
 * index into the three sprite lists.
 */
#include "environment/art_work_manager.h"

#include "environment/environment_changer.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
void ShowPicture(const ObjectRef& area, const std::vector<const Sprite*>& sprites, std::size_t index) {
    // An unset area or a list too short for the state leaves the picture as it is.
    if (!area || index >= sprites.size()) return;
    if (Image* img = area->Get<Image>()) img->sprite = sprites[index];
}
}  // namespace

void ArtWorkManager::OnStart() { environment = FindSingle<EnvironmentChanger>(); }

void ArtWorkManager::OnFixedStep() {
    UpdateEnvironmentState();
    UpdateImages();
}

void ArtWorkManager::UpdateEnvironmentState() {
    if (!environment) return;
    using E = EnvironmentChanger::Environment;
    // Mapped case by case because the numbers differ: Productive is 3 in the environment but 2
    // here, where it has to index a three-picture list.
    switch (environment->environment) {
        case E::Unproductive: environmentState = EnvironmentState::Unpdroductive; break;
        case E::Balanced: environmentState = EnvironmentState::Balanced; break;
        case E::Productive: environmentState = EnvironmentState::Productive; break;
        case E::Standart: break;  // the pictures of the state before stay
    }
}

void ArtWorkManager::UpdateImages() {
    const auto index = static_cast<std::size_t>(environmentState);
    ShowPicture(tapArea, tapAreaSprites, index);
    ShowPicture(productiveArea, productiveAreaSprites, index);
    ShowPicture(environmentArea, environmentAreaSprites, index);
}

}  // namespace regrow
