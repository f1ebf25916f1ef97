#include "content/game_scene.h"

namespace regrow::content {

void BuildTapAndEconomy(GameLayout& g) { (void)g; }

void WireTapAndEconomy(GameLayout& g) { (void)g; }

}  // namespace regrow::content
