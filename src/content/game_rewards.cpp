#include "content/game_scene.h"

namespace regrow::content {

void BuildRewardsAndQuests(GameLayout& g) { (void)g; }

void WireRewardsAndQuests(GameLayout& g) { (void)g; }

}  // namespace regrow::content
