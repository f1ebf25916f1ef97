/*
 * Converts points between screen and world, and tests points and rays against scaled boxes. The
 * conversions read the camera object's position and the screen size afresh on each call, so
 * neither is cached. The ray test looks for a box around the origin first and otherwise clips the
 * ray against the box's two pairs of sides.
 */
#include <algorithm>
#include <cmath>

#include "platform/input/camera.h"
#include "platform/input/collider.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace regrow {

// With the camera at (0, 0) and a 1080 by 1920 screen, the screen point (540, 960) gives world (0,
// 0).
Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Input& in = engine().input();
    Vec3 c = object().position();
    return {c.x + screen.x - in.screenWidth() * 0.5f, c.y + screen.y - in.screenHeight() * 0.5f, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Input& in = engine().input();
    Vec3 c = object().position();
    return {world.x - c.x + in.screenWidth() * 0.5f, world.y - c.y + in.screenHeight() * 0.5f};
}

// Points on an edge count as inside. A negative scale mirrors the offset, while std::abs keeps the
// half extents positive.
bool BoxCollider2D::Contains(Vec2 p) const {
    Vec3 c = object().position();
    Vec3 s = object().worldScale();
    float hw = std::abs(size.x * s.x) * 0.5f, hh = std::abs(size.y * s.y) * 0.5f;
    float cx = c.x + offset.x * s.x, cy = c.y + offset.y * s.y;
    return p.x >= cx - hw && p.x <= cx + hw && p.y >= cy - hh && p.y <= cy + hh;
}

std::optional<RaycastHit> Raycast2D(const Scene& scene, Vec2 origin, Vec2 direction, float maxDistance) {
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Unit length makes t a world distance: (3, 4) becomes (0.6, 0.8). With a zero direction only
    // a box around the origin can be hit.
    Vec2 d = len > 0 ? Vec2{direction.x / len, direction.y / len} : Vec2{0, 0};
    std::optional<RaycastHit> best;
    for (BoxCollider2D* col : scene.FindAll<BoxCollider2D>()) {
        if (!col->enabled()) continue;
        if (col->Contains(origin)) return RaycastHit{col, 0};
        if (len == 0) continue;
        // Slab test against the box.
        Vec3 c = col->object().position();
        Vec3 s = col->object().worldScale();
        float hw = std::abs(col->size.x * s.x) * 0.5f, hh = std::abs(col->size.y * s.y) * 0.5f;
        float minX = c.x + col->offset.x * s.x - hw, maxX = minX + 2 * hw;
        float minY = c.y + col->offset.y * s.y - hh, maxY = minY + 2 * hh;
        float t0 = 0, t1 = maxDistance;
        auto slab = [&](float o, float dir, float lo, float hi) {
            // A ray parallel to these sides never crosses them, so it passes only if it starts
            // between them; this also avoids dividing by zero.
            if (std::abs(dir) < 1e-12f) return o >= lo && o <= hi;
            float a = (lo - o) / dir, b = (hi - o) / dir;
            if (a > b) std::swap(a, b);
            // t0 to t1 is the part of the ray still inside: from 0 along 1, sides at 50 and 150
            // give 50 to 150.
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            return t0 <= t1;
        };
        if (slab(origin.x, d.x, minX, maxX) && slab(origin.y, d.y, minY, maxY))
            if (!best || t0 < best->distance) best = RaycastHit{col, t0};
    }
    return best;
}

}  // namespace regrow
