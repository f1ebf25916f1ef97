#include "content/game_scene.h"
#include "platform/loop/engine.h"

namespace regrow::content {

void BuildMenuScene(Scene& scene) { (void)scene; }

}  // namespace regrow::content
