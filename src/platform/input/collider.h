#pragma once
#include <optional>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace regrow {

// An axis-aligned box collider in the world plane; its object's tag tells
// what it is.
class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    Vec2 size{100, 100};
    Vec2 offset;
    bool Contains(Vec2 world) const;
};

struct RaycastHit {
    BoxCollider2D* collider = nullptr;
    float distance = 0;
    SceneObject& object() const { return collider->object(); }
};

// Casts a ray from `origin` along `direction` (any length, need not be unit)
// over the live colliders. A collider that contains the origin is hit at
// distance 0; otherwise the nearest entry point wins.
std::optional<RaycastHit> Raycast2D(const Scene& scene, Vec2 origin, Vec2 direction, float maxDistance = 1e30f);

}  // namespace regrow
