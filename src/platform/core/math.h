/*
 * Small float value types, passed by value, with component-wise arithmetic and exact comparison.
 * Vec2 scales by one number, Vec3 by another Vec3. Nothing checks a divisor: a zero component
 * gives infinity or NaN in that component.
 */
#pragma once
#include <cmath>

namespace regrow {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, Vec3 s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }
    friend Vec3 operator/(Vec3 a, Vec3 s) { return {a.x / s.x, a.y / s.y, a.z / s.z}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
};

// Colour components in 0..1, as the rules give them.
struct Color {
    // A default Color is opaque white. Values outside 0..1 are kept, not clamped.
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace regrow
