// Single-precision vectors and matrices: the 2-D points of the drawing code and the 4x4
// matrices of 3-D views. Vectors are column vectors (M * v), translation sits in the last
// column, angles are radians and turn counter-clockwise.
#pragma once

#include "win32/WinTypes.h"

class VecFloat2 {
public:
    VecFloat2() = default;
    VecFloat2(float vx, float vy) : x(vx), y(vy) {}

    VecFloat2 operator+(const VecFloat2& o) const { return {x + o.x, y + o.y}; }
    VecFloat2 operator-(const VecFloat2& o) const { return {x - o.x, y - o.y}; }
    VecFloat2& operator+=(const VecFloat2& o);
    VecFloat2& operator-=(const VecFloat2& o);
    bool operator==(const VecFloat2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const VecFloat2& o) const { return !(*this == o); }
    // No range check: 0 is x, anything else y.
    float& operator[](int i) { return i == 0 ? x : y; }
    const float& operator[](int i) const { return i == 0 ? x : y; }

    static float MultiDot(const VecFloat2& a, const VecFloat2& b) { return a.x * b.x + a.y * b.y; }
    float Sum() const { return x + y; }
    float Length() const;
    float LengthSquare() const { return x * x + y * y; }
    // A unit copy; the zero vector stays zero.
    VecFloat2 Normalization() const;
    VecFloat2 Scale(float sx, float sy) const { return {x * sx, y * sy}; }
    VecFloat2 ScaleAll(float s) const { return {x * s, y * s}; }
    VecFloat2 VectorNormal() const { return {y, -x}; }
    // Components truncated toward zero, within the coordinate limit (UtilsMath::ClampCoord; NaN
    // gives 0).
    POINT ToPointInt() const;

    // Mirror image of c across the line through a and b (2a - c when a equals b).
    static VecFloat2 AxisymmetricPoint(const VecFloat2& a, const VecFloat2& b, const VecFloat2& c);
    // Even-odd test of (x, y) against the closed polygon; 1 inside.
    static int PtInRegion(double x, double y, const VecFloat2* polygon, int count);

    float x = 0;
    float y = 0;
};

class VecFloat3 {
public:
    VecFloat3() = default;
    VecFloat3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    VecFloat3 operator+(const VecFloat3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    VecFloat3 operator-(const VecFloat3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    VecFloat3& operator+=(const VecFloat3& o);
    VecFloat3& operator-=(const VecFloat3& o);
    bool operator==(const VecFloat3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const VecFloat3& o) const { return !(*this == o); }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    const float& operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    static float MultiDot(const VecFloat3& a, const VecFloat3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static VecFloat3 MultiCross(const VecFloat3& a, const VecFloat3& b);
    float Sum() const { return x + y + z; }
    float Length() const;
    float LengthSquare() const { return x * x + y * y + z * z; }
    VecFloat3 Normalization() const;
    VecFloat3 Scale(float sx, float sy, float sz) const { return {x * sx, y * sy, z * sz}; }
    VecFloat3 ScaleAll(float s) const { return {x * s, y * s, z * s}; }

    // The plane A*x + B*y + C*z + D = 0 through a, b and c.
    static void SurfacePlaneEquation(const VecFloat3& a, const VecFloat3& b, const VecFloat3& c,
                                     double& A, double& B, double& C, double& D);

    float x = 0;
    float y = 0;
    float z = 0;
};

class VecFloat4 {
public:
    VecFloat4() = default;
    VecFloat4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}

    VecFloat4 operator+(const VecFloat4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    VecFloat4 operator-(const VecFloat4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    VecFloat4& operator+=(const VecFloat4& o);
    VecFloat4& operator-=(const VecFloat4& o);
    bool operator==(const VecFloat4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const VecFloat4& o) const { return !(*this == o); }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    const float& operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

    static float MultiDot(const VecFloat4& a, const VecFloat4& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    float Sum() const { return x + y + z + w; }

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

// m[i] is row i. All zero by default.
class MatFloat2x2 {
public:
    MatFloat2x2() = default;
    MatFloat2x2(const VecFloat2& r0, const VecFloat2& r1) : m{r0, r1} {}
    MatFloat2x2(float a, float b, float c, float d) : m{{a, b}, {c, d}} {}

    MatFloat2x2 operator+(const MatFloat2x2& o) const;
    MatFloat2x2 operator-(const MatFloat2x2& o) const;
    MatFloat2x2 operator*(const MatFloat2x2& o) const;
    MatFloat2x2& operator+=(const MatFloat2x2& o) { return *this = *this + o; }
    MatFloat2x2& operator-=(const MatFloat2x2& o) { return *this = *this - o; }
    MatFloat2x2& operator*=(const MatFloat2x2& o) { return *this = *this * o; }
    bool operator==(const MatFloat2x2& o) const { return m[0] == o.m[0] && m[1] == o.m[1]; }
    bool operator!=(const MatFloat2x2& o) const { return !(*this == o); }
    VecFloat2& operator[](int i) { return m[i]; }
    const VecFloat2& operator[](int i) const { return m[i]; }

    double Determinant() const;
    // The zero matrix when singular.
    MatFloat2x2 Inverse() const;
    MatFloat2x2 Transpose() const;

    VecFloat2 m[2];
};

// m[i] is row i. All zero by default.
class MatFloat3x3 {
public:
    MatFloat3x3() = default;
    MatFloat3x3(const VecFloat3& r0, const VecFloat3& r1, const VecFloat3& r2) : m{r0, r1, r2} {}

    MatFloat3x3 operator+(const MatFloat3x3& o) const;
    MatFloat3x3 operator-(const MatFloat3x3& o) const;
    MatFloat3x3 operator*(const MatFloat3x3& o) const;
    MatFloat3x3& operator+=(const MatFloat3x3& o) { return *this = *this + o; }
    MatFloat3x3& operator-=(const MatFloat3x3& o) { return *this = *this - o; }
    MatFloat3x3& operator*=(const MatFloat3x3& o) { return *this = *this * o; }
    bool operator==(const MatFloat3x3& o) const { return m[0] == o.m[0] && m[1] == o.m[1] && m[2] == o.m[2]; }
    bool operator!=(const MatFloat3x3& o) const { return !(*this == o); }
    VecFloat3& operator[](int i) { return m[i]; }
    const VecFloat3& operator[](int i) const { return m[i]; }

    double Determinant() const;
    // The zero matrix when singular.
    MatFloat3x3 Inverse() const;
    MatFloat3x3 Transpose() const;
    // v becomes M * v.
    void Transform(VecFloat3& v) const;

    static MatFloat3x3 Rotate(float a);
    static MatFloat3x3 ScaleMatrix(float sx, float sy);
    static MatFloat3x3 ShearXMatrix(float k);
    static MatFloat3x3 ShearYMatrix(float k);
    static MatFloat3x3 TranslationMatrix(float tx, float ty);
    // Rotation by a about (cx, cy).
    static MatFloat3x3 RotateOnPosition(float a, float cx, float cy);

    VecFloat3 m[3];
};

// m[i] is row i. The identity by default.
class MatFloat4x4 {
public:
    MatFloat4x4() : m{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
    MatFloat4x4(const VecFloat4& r0, const VecFloat4& r1, const VecFloat4& r2, const VecFloat4& r3)
        : m{r0, r1, r2, r3}
    {
    }

    MatFloat4x4 operator+(const MatFloat4x4& o) const;
    MatFloat4x4 operator-(const MatFloat4x4& o) const;
    MatFloat4x4 operator*(const MatFloat4x4& o) const;
    MatFloat4x4& operator+=(const MatFloat4x4& o) { return *this = *this + o; }
    MatFloat4x4& operator-=(const MatFloat4x4& o) { return *this = *this - o; }
    MatFloat4x4& operator*=(const MatFloat4x4& o) { return *this = *this * o; }
    bool operator==(const MatFloat4x4& o) const
    {
        return m[0] == o.m[0] && m[1] == o.m[1] && m[2] == o.m[2] && m[3] == o.m[3];
    }
    bool operator!=(const MatFloat4x4& o) const { return !(*this == o); }
    VecFloat4& operator[](int i) { return m[i]; }
    const VecFloat4& operator[](int i) const { return m[i]; }

    double Determinant() const;
    // Determinant of the 3x3 minor without that row and column, unsigned.
    double DeterminantSub(int row, int column) const;
    // An unchanged copy when singular.
    MatFloat4x4 Inverse() const;
    MatFloat4x4 Transpose() const;
    void Transform(VecFloat4& v) const;

    static MatFloat4x4 RotateX(float a);
    static MatFloat4x4 RotateY(float a);
    static MatFloat4x4 RotateZ(float a);
    // Rotation by a about the axis (x, y, z), which need not be a unit vector.
    static MatFloat4x4 RotateAxis(float a, float x, float y, float z);
    static MatFloat4x4 ScaleMatrix(float sx, float sy, float sz);
    static MatFloat4x4 TranslationMatrix(float tx, float ty, float tz);
    // Columns u, v, w (axes) and p (origin).
    static MatFloat4x4 BaseSpace(const VecFloat4& p, const VecFloat4& u, const VecFloat4& v, const VecFloat4& w);
    // Left-handed view and projections with depth mapped to [0, 1].
    static MatFloat4x4 Lookat(const VecFloat3& eye, const VecFloat3& target, const VecFloat3& up);
    static MatFloat4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static MatFloat4x4 PerspectiveFov(float fovY, float aspect, float nearZ, float farZ);

    VecFloat4 m[4];
};
