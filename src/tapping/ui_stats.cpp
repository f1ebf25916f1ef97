/*
 * Zeroes both resource counts at the start and writes them into their texts every frame.
 */
#include "tapping/ui_stats.h"

#include <string>

#include "platform/ui/ui.h"

namespace regrow {

void UIStats::OnStart() {
    woodCount = 0;
    stoneCount = 0;
}

void UIStats::OnFrame() {
    if (auto* t = woodText.get()) t->text = std::to_string(woodCount);
    if (auto* t = stoneText.get()) t->text = std::to_string(stoneCount);
}

}  // namespace regrow
