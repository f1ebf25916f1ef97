/*
 * On each late frame, the first touch on the environment screen is converted to a world position
 * and tested against the enabled box colliders of tagged objects; a hit calls TapObjects.
 */
#include "content/rewards_resource_taps.h"

#include "platform/input/camera.h"
#include "platform/input/collider.h"
#include "platform/input/input.h"
#include "tapping/screen_manager.h"
#include "tapping/tap_events.h"

namespace regrow::content {

namespace {
bool IsResourceTag(const std::string& tag) { return tag == "Tree" || tag == "Stone" || tag == "Building"; }
}  // namespace

void ResourceTapRelay::OnStart() {
    tap = FindSingle<TapEvents>();
    screen = FindSingle<ScreenManager>();
}

void ResourceTapRelay::OnLateFrame() {
    // A missing TapEvents stops the relay, while a missing ScreenManager merely drops the screen
    // check.
    if (!tap || (screen && screen->screenState != ScreenState::Environment)) return;
    const Input& input = Touches();
    if (input.touchCount() < 1) return;
    Vec2 at = input.GetTouch(0).position;
    if (SceneObject* camObj = FindObject(cameraName))
        if (auto* cam = camObj->Get<Camera>()) at = cam->ScreenToWorld(at).xy();
    for (BoxCollider2D* col : scene().FindAll<BoxCollider2D>())
        if (col->enabled() && IsResourceTag(col->object().tag) && col->Contains(at)) {
            // Returning at the first hit gives one call even where colliders overlap.
            tap->TapObjects();
            return;
        }
}

}  // namespace regrow::content
