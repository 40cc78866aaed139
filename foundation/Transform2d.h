// The 2-D affine transform of the drawing stack: x' = sx*x + shx*y + tx, y' = shy*x + sy*y + ty.
#pragma once

namespace TNC {

class Transform2d {
public:
    static constexpr double kEpsilon = 1e-14;

    Transform2d() = default;
    Transform2d(double scaleX, double shearY, double shearX, double scaleY, double moveX, double moveY)
        : sx(scaleX), shy(shearY), shx(shearX), sy(scaleY), tx(moveX), ty(moveY)
    {
    }
    // Six values in the stored order.
    explicit Transform2d(const double* m) : Transform2d(m[0], m[1], m[2], m[3], m[4], m[5]) {}
    // A parallelogram is three corners: x1, y1, x2, y2, x3, y3.
    Transform2d(double x1, double y1, double x2, double y2, const double* parl) { rect_to_parl(x1, y1, x2, y2, parl); }
    Transform2d(const double* parl, double x1, double y1, double x2, double y2) { parl_to_rect(parl, x1, y1, x2, y2); }
    Transform2d(const double* src, const double* dst) { parl_to_parl(src, dst); }

    Transform2d& parl_to_parl(const double* src, const double* dst);
    Transform2d& rect_to_parl(double x1, double y1, double x2, double y2, const double* parl);
    Transform2d& parl_to_rect(const double* parl, double x1, double y1, double x2, double y2);

    Transform2d& reset() { return *this = Transform2d(); }
    // This followed by m.
    Transform2d& multiply(const Transform2d& m);
    // m followed by this.
    Transform2d& premultiply(const Transform2d& m);
    Transform2d& multiply_inv(const Transform2d& m) { return multiply(~m); }
    Transform2d& premultiply_inv(const Transform2d& m) { return premultiply(~m); }
    // A singular transform becomes non-finite: check is_valid or determinant first.
    Transform2d& invert();
    Transform2d& flip_x();
    Transform2d& flip_y();
    // Radians, counter-clockwise.
    Transform2d& rotate(double a);
    Transform2d& scale(double s) { return scale(s, s); }
    Transform2d& scale(double x, double y);
    Transform2d& translate(double dx, double dy);

    Transform2d operator*(const Transform2d& m) const { return Transform2d(*this).multiply(m); }
    Transform2d& operator*=(const Transform2d& m) { return multiply(m); }
    Transform2d operator/(const Transform2d& m) const { return Transform2d(*this).multiply_inv(m); }
    Transform2d& operator/=(const Transform2d& m) { return multiply_inv(m); }
    Transform2d operator~() const { return Transform2d(*this).invert(); }
    bool operator==(const Transform2d& m) const { return is_equal(m, kEpsilon); }
    bool operator!=(const Transform2d& m) const { return !is_equal(m, kEpsilon); }

    void transform(double* x, double* y) const;
    // Maps a vector: no translation.
    void transform_2x2(double* x, double* y) const;
    void inverse_transform(double* x, double* y) const;

    double determinant() const { return sx * sy - shy * shx; }
    double determinant_reciprocal() const { return 1.0 / determinant(); }
    bool is_valid(double eps = kEpsilon) const;
    bool is_identity(double eps = kEpsilon) const;
    bool is_equal(const Transform2d& m, double eps = kEpsilon) const;

    // Angle of the mapped unit x vector, radians.
    double rotation() const;
    void translation(double* x, double* y) const;
    // Scale factors once the rotation is taken out.
    void scaling(double* x, double* y) const;
    void scaling_abs(double* x, double* y) const;
    // Average scale factor.
    double scale() const;

    double sx = 1;
    double shy = 0;
    double shx = 0;
    double sy = 1;
    double tx = 0;
    double ty = 0;
};

class Transform2dRotation : public Transform2d {
public:
    explicit Transform2dRotation(double a);
};

class Transform2dScaling : public Transform2d {
public:
    explicit Transform2dScaling(double s) : Transform2d(s, 0, 0, s, 0, 0) {}
    Transform2dScaling(double x, double y) : Transform2d(x, 0, 0, y, 0, 0) {}
};

class Transform2dTranslation : public Transform2d {
public:
    Transform2dTranslation(double x, double y) : Transform2d(1, 0, 0, 1, x, y) {}
};

// Angles in radians.
class Transform2dSkewing : public Transform2d {
public:
    Transform2dSkewing(double ax, double ay);
};

// Swaps x and y.
class Transform2dTransposer : public Transform2d {
public:
    Transform2dTransposer() : Transform2d(0, 1, 1, 0, 0, 0) {}
};

// Reflection across the line through the origin along the unit vector (ux, uy).
class Transform2dReflectionUnit : public Transform2d {
public:
    Transform2dReflectionUnit(double ux, double uy)
        : Transform2d(2 * ux * ux - 1, 2 * ux * uy, 2 * ux * uy, 2 * uy * uy - 1, 0, 0)
    {
    }
};

// Reflection across the line through the origin at angle a, or along the vector (x, y).
class Transform2dReflection : public Transform2dReflectionUnit {
public:
    explicit Transform2dReflection(double a);
    Transform2dReflection(double x, double y);
};

// Maps the segment (0, 0)-(dist, 0) onto (x1, y1)-(x2, y2); without a positive dist the length is kept.
class Transform2dLineSegment : public Transform2d {
public:
    Transform2dLineSegment(double x1, double y1, double x2, double y2, double dist);
};

}  // namespace TNC
