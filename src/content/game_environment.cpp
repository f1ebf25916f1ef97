#include "content/game_scene.h"

namespace regrow::content {

void BuildEnvironment(GameLayout& g) { (void)g; }

void WireEnvironment(GameLayout& g) { (void)g; }

}  // namespace regrow::content
