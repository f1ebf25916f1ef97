#include "content/game_scene.h"

namespace regrow::content {

void BuildTrees(GameLayout& g) { (void)g; }

void WireTrees(GameLayout& g) { (void)g; }

}  // namespace regrow::content
