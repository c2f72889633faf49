/*
 * Small value types for positions, colours, rectangles and transforms, with the arithmetic on
 * them. They hold plain floats, own nothing and are freely copied. Positions in two dimensions
 * widen to three with z = 0, and a matrix then carries them from one space to another. Nothing
 * here checks for NaN, division by zero or out-of-range input; such values flow through as float
 * arithmetic gives them.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Part by part, as for applying a separate scale to each axis; this is not a dot product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance, so results reached by different arithmetic may differ in
    // the last bit and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit on purpose of use: a Vec2 can be passed wherever a Vec3 is taken, landing on
    // the plane z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// A colour with straight (not premultiplied) alpha, each part 0..1.
struct Color {
    // Opaque white, which leaves the other colour unchanged in a product.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB or 0xRRGGBBAA written as "#rrggbb" in the theme.
    static constexpr Color hex(uint32_t rgb, float a = 1) {
        // Takes the low 24 bits as red, green, blue, with alpha from its own argument: 0xFF8000
        // gives 1, 128 / 255 (about 0.5) and 0.
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color a, Color b, float t) {
        // `t` is not clamped: going from 0.2 to 0.6 with t = 1.5 gives 0.8.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

/// An axis-aligned rectangle: x, y is the lower left corner in the engine's y-up space.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border shared by two neighbours is in
    // both.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr bool operator==(const Rect&) const = default;
    // Without a common area the size is clamped to zero on the axis that misses, not on both: (0,
    // 0, 10, 10) with (20, 0, 5, 5) gives (20, 0, 0, 5). Test both `w` and `h` before using the
    // result.
    Rect intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    // Strict, unlike `contains`: rectangles that only touch along an edge do not overlap.
    bool overlaps(const Rect& o) const { return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax(); }
};

/// A column-major 4x4 matrix for the transforms of scene objects.
struct Mat4 {
    // Starts as the identity, which `inverse` relies on for its fallback. Elements 12 to 14 hold
    // the translation.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Vec3 eulerDegrees, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    // Takes the bottom row to be 0, 0, 0, 1, as `trs` makes it; there is no perspective divide.
    Vec3 transformPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // For directions and offsets: the translation is left out, but scale still changes the length.
    Vec3 transformVector(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
                m[2] * p.x + m[6] * p.y + m[10] * p.z};
    }
    Vec3 translation() const { return {m[12], m[13], m[14]}; }
    Mat4 inverse() const;
};

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and comes back as NaN.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
/// To the nearest whole number, a half to the even one (2.5 gives 2, 3.5 gives 4, -2.5 gives -2): the one rounding of
/// counts, which a whole-number slider and the screens that read one share.
template <class F>
F roundHalfEven(F v) {
    // Follows the current floating-point rounding mode, which is half to even unless changed;
    // `std::round` would turn 2.5 into 3.
    return std::nearbyint(v);
}

}  // namespace engine
