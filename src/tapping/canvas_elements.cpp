/*
 * Copies ScreenManager's tapActive to the viewer's visibility every frame; without either object
 * nothing changes.
 */
#include "tapping/canvas_elements.h"

#include "tapping/screen_manager.h"

namespace regrow {

void CanvasElements::OnStart() { screen = FindSingle<ScreenManager>(); }

void CanvasElements::OnFrame() {
    if (screen && o2Viewer) o2Viewer->SetShown(screen->tapActive);
}

}  // namespace regrow
