#pragma once
#include "content/ui_kit.h"

namespace regrow {
class Menu;
class StatsPage;
}  // namespace regrow

namespace regrow::content {

// The SAVE, SETTINGS and STATISTICS pages of the menu, and the three buttons
// that open them along the top of the main panel, where nothing else is.
void BuildMenuPages(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel, Menu& menu);

// The STATISTICS page alone, hidden, on `canvas` (the game scene has one too).
StatsPage& BuildStatsPage(UiKit& kit, SceneObject& canvas, SceneObject* mainPanel);

}  // namespace regrow::content
