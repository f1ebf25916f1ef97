#include "shell/guide_progress.h"

#include <algorithm>

#include "platform/services/player_settings.h"

namespace regrow {

bool GuideProgress::on() const { return settings_.GetBool(kOn, true); }

void GuideProgress::SetOn(bool on) { settings_.SetBool(kOn, on); }

int GuideProgress::stepsDone() const {
    // A hand-edited file may hold anything: keep to a count that fits.
    return static_cast<int>(std::clamp(settings_.GetNumber(kDone, 0), 0.0, 1000.0));
}

void GuideProgress::SetStepsDone(int steps) {
    if (steps != stepsDone()) settings_.SetNumber(kDone, steps);
}

void GuideProgress::Restart() { settings_.Erase(kDone); }

}  // namespace regrow
