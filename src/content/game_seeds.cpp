#include "content/game_scene.h"

namespace regrow::content {

void BuildSeeds(GameLayout& g) { (void)g; }

void WireSeeds(GameLayout& g) { (void)g; }

}  // namespace regrow::content
