#pragma once
#include "content/ui_kit.h"

namespace regrow {
class Menu;
}

namespace regrow::content {

// The SAVE, SETTINGS and STATISTICS pages of the menu, and the three buttons
// that open them along the top of the main panel, where nothing else is.
void BuildMenuPages(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel, Menu& menu);

}  // namespace regrow::content
