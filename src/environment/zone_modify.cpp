/*
 * Keeps the pictures of three panels in step with the environment state. Each late frame turns the
 * state into one picture index, and the same index is used in all three sprite lists, so the lists
 * must share one order.
 */
#include "environment/zone_modify.h"

#include "environment/environment_changer.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
void ShowPicture(const std::vector<ObjectRef>& panels, std::size_t panel, const std::vector<const Sprite*>& sprites,
                 int index) {
    // A missing panel, or an index its list doesn't reach, keeps the picture already shown: a list
    // of three ignores index 3.
    if (panel >= panels.size() || !panels[panel]) return;
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return;
    if (Image* img = panels[panel]->Get<Image>()) img->sprite = sprites[static_cast<std::size_t>(index)];
}
}  // namespace

void ZoneModify::OnStart() { environment = FindSingle<EnvironmentChanger>(); }

void ZoneModify::OnLateFrame() { UpdateEnvironmentConcurrently(); }

void ZoneModify::UpdateEnvironmentConcurrently() {
    if (!environment) return;
    using E = EnvironmentChanger::Environment;
    // The panel art is drawn in this order: Standart's pictures come last.
    switch (environment->environment) {
        case E::Unproductive: AssingSprite(0); break;
        case E::Balanced: AssingSprite(1); break;
        case E::Standart: AssingSprite(3); break;
        case E::Productive: AssingSprite(2); break;
    }
}

void ZoneModify::AssingSprite(int index) {
    ShowPicture(panels, 0, TapSprites, index);
    ShowPicture(panels, 1, ProSprites, index);
    ShowPicture(panels, 2, EnvSprites, index);
}

}  // namespace regrow
