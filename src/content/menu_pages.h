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

// Back (Escape, the back key or gesture) on one of these pages returns to
// what it was opened from; false when none is open.
bool CloseOpenPage(Scene& scene);

// The STATISTICS page alone, hidden, on `canvas` (the game scene has one too).
StatsPage& BuildStatsPage(UiKit& kit, SceneObject& canvas, SceneObject* mainPanel);

}  // namespace regrow::content
