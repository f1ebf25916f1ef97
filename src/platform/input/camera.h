#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace regrow {

// An orthographic camera: one world unit per logical pixel, centred on its
// object. Only the camera of a live object draws.
class Camera final : public Cloneable<Camera> {
public:
    // A screen point (pixels from the bottom-left) as a world point at depth 0.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    Color background{0.1f, 0.1f, 0.12f, 1};
};

}  // namespace regrow
