#pragma once
// A 4x4 float matrix, column-major as OpenGL takes it: m[column * 4 + row]. Points are columns, so
// a * b applies b first.
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace bg {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4x4 identity;

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Rotate(const Quaternion& q);
    // Translation * rotation * scale.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    // A left-handed view (+z into the screen) to OpenGL clip space; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // Pixels to clip space for screen-space drawing: (0, 0) lower left, (width, height) upper right.
    static Matrix4x4 Ortho(float width, float height);
    // The general inverse; identity for a singular matrix.
    Matrix4x4 inverse() const;

    Vector3 MultiplyPoint(const Vector3& p) const;     // with the perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;  // affine only
    Vector3 MultiplyVector(const Vector3& v) const;    // no translation
    Vector3 GetColumn3(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2]}; }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

inline const Matrix4x4 Matrix4x4::identity{};

}  // namespace bg
