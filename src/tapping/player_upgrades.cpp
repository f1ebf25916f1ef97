/*
 * Resets the player values at creation and start, replacing any set beforehand, then adds up
 * elapsed time and rewrites the coin label every frame.
 */
#include "tapping/player_upgrades.h"

#include <string>

#include "platform/ui/ui.h"

namespace regrow {

void PlayerUpgrades::OnCreate() { level = 1; }

void PlayerUpgrades::OnStart() {
    coinSum = 0;
    coinPerSecond = 1;
    passedTime = 0;
    woodPerTap = stonePerTap = buildPerTap = 1;
}

void PlayerUpgrades::OnFrame() {
    passedTime += FrameTime();
    if (auto* t = coinText.get()) t->text = std::to_string(coinSum);
}

}  // namespace regrow
