// Gradient brushes: a borrowed colour ramp plus geometry that becomes a gradient transform for
// a rectangle or a coordinate system. The surface fills paths with them.
#pragma once

#include "foundation/TnString.h"
#include "foundation/Transform2d.h"
#include "foundation/VecMatrix.h"
#include "graphics/GPathStorage.h"
#include "graphics/GradientColors.h"
#include "win32/WinTypes.h"

namespace TNC {

enum BrushStyle : int32_t {
    BrushStyleLinear = 1,
    BrushStyleRadial = 2,
    BrushStyleConic = 3,
};

// Maps gradient space (0 to 100 along the gradient) to logical coordinates.
struct TransformGradient {
    Transform2d matrix;
    int32_t kind = BrushStyleLinear;
};

class GBrushGradient {
public:
    virtual ~GBrushGradient() = default;
    virtual BrushStyle GetBrushStyle() = 0;
    virtual void ApplyBrushTransform(PathTransform*) {}
    virtual void ApplyBrushRect(RECT rect) = 0;
    // A resource-file attribute; the base takes none.
    virtual void ShellGradientAttribute(const TnStringA& name, const TnStringA& value);

    // Borrowed; null is ignored.
    void SetGradientColors(GradientColors* colours)
    {
        if (colours)
            ramp = colours;
    }
    GradientColors* GetStatusColors() const { return ramp; }
    // 0 without a ramp.
    int GetColor(double t, GColor& out) const;
    TransformGradient& GradientTransMtx() { return transform; }
    // Parameter 0-5 of the last apply, 0 for any other index.
    double GetParams(unsigned i) const { return i <= 5 ? params[i] : 0.0; }

protected:
    void SetParams(double a, double b, double c, double d, double e, double f);

    GradientColors* ramp = nullptr;
    TransformGradient transform;
    float params[6] = {0, 0, 0, 0, 0, 0};
};

// Points are fractions of the rectangle, or coordinates of the path transform.
class GBrushGradientLinear : public GBrushGradient {
public:
    GBrushGradientLinear() = default;
    GBrushGradientLinear(const VecFloat2& from, const VecFloat2& to) : start(from), end(to) {}
    GBrushGradientLinear(double x1, double y1, double x2, double y2)
        : start(float(x1), float(y1)), end(float(x2), float(y2))
    {
    }
    BrushStyle GetBrushStyle() override { return BrushStyleLinear; }
    void ApplyBrushTransform(PathTransform* t) override;
    void ApplyBrushRect(RECT rect) override;
    // "x1", "y1", "x2", "y2" (a number, or a percentage with "%"), "color" (a registered ramp).
    void ShellGradientAttribute(const TnStringA& name, const TnStringA& value) override;
    void SetPosition(const VecFloat2& s, const VecFloat2& e)
    {
        start = s;
        end = e;
    }

private:
    void Apply(double x1, double y1, double x2, double y2);

    VecFloat2 start{0, 0};
    VecFloat2 end{1, 1};
};

// Angles in radians.
class GBrushGradientRadial : public GBrushGradient {
public:
    GBrushGradientRadial() = default;
    GBrushGradientRadial(double cx, double cy, double radius, double radiusX, double radiusY, double turn)
        : centre(float(cx), float(cy)), r(float(radius)), rx(float(radiusX)), ry(float(radiusY)), angle(float(turn))
    {
    }
    BrushStyle GetBrushStyle() override { return BrushStyleRadial; }
    void ApplyBrushTransform(PathTransform* t) override;
    void ApplyBrushRect(RECT rect) override;
    void SetPosition(const VecFloat2& c, double radius, double radiusX, double radiusY);
    void SetRotateAngle(double a) { angle = float(a); }

private:
    VecFloat2 centre{0, 0};
    float r = 0;
    float rx = 0;
    float ry = 0;
    float angle = 0;
};

class GBrushGradientConic : public GBrushGradient {
public:
    GBrushGradientConic() = default;
    GBrushGradientConic(double cx, double cy, double turn) : centre(float(cx), float(cy)), angle(float(turn)) {}
    BrushStyle GetBrushStyle() override { return BrushStyleConic; }
    void ApplyBrushTransform(PathTransform* t) override;
    void ApplyBrushRect(RECT rect) override;
    void SetPosition(const VecFloat2& c) { centre = c; }
    void SetRotateAngle(double a) { angle = float(a); }

private:
    void Apply(double cx, double cy);

    VecFloat2 centre{0, 0};
    float angle = 0;
};

// A path transform that applies one fixed affine transform.
class PathTransformAffine : public PathTransform {
public:
    PathTransformAffine() = default;
    explicit PathTransformAffine(const Transform2d& t) : transform(t) {}
    void Transform(double* x, double* y) override { transform.transform(x, y); }
    void Transform2x2(double* x, double* y) override { transform.transform_2x2(x, y); }
    Transform2d& GetTransform2d() { return transform; }

private:
    Transform2d transform;
};

// d is the gradient's unit length (100 everywhere in the toolkit); the matrices are not inverted.
void CalcLinearGradientTransform(double x1, double y1, double x2, double y2, TransformGradient& out, double d);
void CalcRadialGradientTransform(double cx, double cy, double rx, double ry, double angle, TransformGradient& out,
                                 double d);
void RotationGradientTransform(Transform2d& matrix, double dx, double dy);

}  // namespace TNC
