/*
 * Sorts the gap between taps into one of three oxygen speeds every frame, and does nothing while
 * no TapTally has been found.
 */
#include "environment/oxygen_viewer.h"

#include "services/tap_tally.h"

namespace regrow {

void OxygenViewer::OnStart() { tap = FindSingle<TapTally>(); }

void OxygenViewer::OnFrame() { StateChanger(); }

void OxygenViewer::StateChanger() {
    if (!tap) return;
    const float t = tap->timeBetweenTaps;
    // A gap of 0 or less matches no branch, so the last speed stays; 0.4 gives Fast.
    if (t > 0 && t <= 1)
        oxygenSpeed = OxygenSpeed::Fast;
    else if (t > 1 && t <= 3)
        oxygenSpeed = OxygenSpeed::Normal;
    else if (t > 3)
        oxygenSpeed = OxygenSpeed::Decrease;
}

void OxygenViewer::CheckDanger(bool state) {
    if (Animator* a = anim.get()) a->SetBool("danger", state);
}

void OxygenViewer::DisplayOxygen(const std::string& charName) {
    if (Text* label = oxygenViewer.get()) label->text = charName;
}

}  // namespace regrow
