/*
 * Builds, multiplies and inverts the 4x4 matrices that place scene objects. All three work on
 * sixteen floats stored column by column, so the element at row r, column c is `m[c * 4 + r]`.
 * Each returns a new matrix and leaves its inputs alone; nothing is shared between calls. The
 * product and the inverse take any 4x4 matrix, not just one built from translation, rotation and
 * scale.
 */
#include "engine/core/Math.h"

namespace engine {

// The result is translation * rotation * scale, so a point is scaled first, turned next and moved
// last. With t = (5, 0, 0), e = (0, 0, 90) and s = (2, 1, 1), the point (1, 0, 0) becomes (2, 0,
// 0), then about (0, 2, 0), then (5, 2, 0).
Mat4 Mat4::trs(Vec3 t, Vec3 e, Vec3 s) {
    constexpr float rad = 3.14159265358979f / 180.f;
    // Rotation order z, then x, then y (applied to the point), as scene editors usually do.
    // Most objects are not turned at all: an angle of zero needs no library call, and gives the very values the
    // calls would (the sine keeps the zero's sign).
    auto turn = [](float angle, float& cosine, float& sine) {
        if (angle == 0) {
            cosine = 1, sine = angle;
        } else {
            cosine = std::cos(angle), sine = std::sin(angle);
        }
    };
    float cx, sx, cy, sy, cz, sz;
    turn(e.x * rad, cx, sx);
    turn(e.y * rad, cy, sy);
    turn(e.z * rad, cz, sz);
    // `rXY` is row X, column Y of the rotation alone, still without scale.
    float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 out;
    // Each scale factor multiplies a whole column, which is what applies it before the rotation;
    // multiplying rows instead would stretch along the parent's axes.
    out.m[0] = r00 * s.x;
    out.m[1] = r10 * s.x;
    out.m[2] = r20 * s.x;
    out.m[3] = 0;
    out.m[4] = r01 * s.y;
    out.m[5] = r11 * s.y;
    out.m[6] = r21 * s.y;
    out.m[7] = 0;
    out.m[8] = r02 * s.z;
    out.m[9] = r12 * s.z;
    out.m[10] = r22 * s.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

// The right operand acts on a point first: a move by 5 times a scale by 2 takes x = 1 to 7, the
// other order takes it to 12.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Mat4 Mat4::inverse() const {
    // General 4x4 inverse by cofactors; scene transforms are small and this runs rarely (reparenting, probes).
    const float* a = m;
    // Filled with the cofactors already transposed, so only the division by the determinant
    // remains.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Expands along the first column of `a`, reusing four cofactors, so they must still be
    // undivided here.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that flattens space, such as one with a zero scale, has no inverse and yields the
    // identity. Only an exact zero counts: a scale of 0.01 on each axis gives about 0.000001 and
    // is still inverted.
    if (det == 0) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
