/*
 * Lays out and paints a rotated unit cube. OnCalcAxisPosition multiplies a fixed look-at view, a
 * 16:9 orthographic projection, the stored rotation and a viewport on the diagram into one matrix,
 * stores it as the combined matrix and places the three owned axes on cube edges from transformed
 * corners. Both paint methods rerun that layout first when a setter has marked it dirty, so new
 * angles or matrices take effect at the next paint. The background fills three faces and their
 * grid lines; OnPaintChart paints the axes, then hands the stored vertices and indices to the
 * surface's 3-D fill.
 */
#include "chart/CCoordinateAffine3d.h"

#include "foundation/UtilsMath.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CCoordinateAffine3d)

namespace {

VecFloat2 Point(POINT p) { return VecFloat2(float(p.x), float(p.y)); }

// Joins the four corners in the order given and closes the path, so corners must go round the
// quad; an order such as 0, 2, 1, 3 would fill a crossed bow-tie instead.
void FillQuad(ISurface* surface, const VecFloat2 (&corners)[4], uint32_t packed)
{
    GPathInlineStorage<8> path;
    path.PathMoveTo(corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i)
        path.PathLineTo(corners[i].x, corners[i].y);
    path.ClosePath();
    PathTransInfo info;
    info.path = &path;
    surface->FillPath(info, GColor(packed), 0);
}

}  // namespace

CCoordinateAffine3d::CCoordinateAffine3d()
{
    // All three axes are created here and owned through unique_ptr, so GetAxis never returns null
    // for 0, 1 or 2.
    for (auto& axis : m_axes)
        axis = std::make_unique<LinearAxis>();
    m_axes[0]->SetTickLabelSpacing(10);
    m_axes[1]->SetTickLabelSpacing(10);
    m_axes[2]->SetTickMarkStyle(TickMark_Major, TickMark_Outside);
    m_axes[2]->SetTickLabelSpacing(20);
}

void CCoordinateAffine3d::SetRotateXYZ(const VecFloat3& angles)
{
    m_rotation = angles;
    m_layoutDirty = 1;
}

void CCoordinateAffine3d::SetMatrixModel(const MatFloat4x4& m)
{
    m_model = m;
    updateCombined();
    m_layoutDirty = 1;
}

void CCoordinateAffine3d::SetMatrixCamera(const MatFloat4x4& m)
{
    m_camera = m;
    updateCombined();
    m_layoutDirty = 1;
}

void CCoordinateAffine3d::SetMatrixProjection(const MatFloat4x4& m)
{
    m_projection = m;
    updateCombined();
    m_layoutDirty = 1;
}

VecFloat3 CCoordinateAffine3d::GetVSInputPosition(uint32_t i) const
{
    return i < m_vertices.size() ? m_vertices[i].position : VecFloat3();
}

void CCoordinateAffine3d::OnCalcAxisPosition(RECT rc)
{
    CChartCoordinate::OnCalcAxisPosition(rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // An empty diagram keeps the previous matrix and axis positions after the base call.
    if (w <= 0 || h <= 0)
        return;
    // Pass 1: one matrix from the cube to pixels, in a 16:9 orthographic box.
    const MatFloat4x4 view = MatFloat4x4::Lookat(VecFloat3(0, 0, 1), VecFloat3(0, 0, -1), VecFloat3(0, -1, 0));
    const MatFloat4x4 projection = MatFloat4x4::Ortho(-1.7777778f, 1.7777778f, -1, 1, 0.1f, 100);
    const MatFloat4x4 rotation = MatFloat4x4() * MatFloat4x4::RotateX(m_rotation.x) *
                                 MatFloat4x4::RotateY(m_rotation.y) * MatFloat4x4::RotateZ(m_rotation.z);
    MatFloat4x4 viewport;
    // Integer halves: a 400 by 300 diagram at (0, 0) gets scales 200 and 150 and centre (199,
    // 149); at 401 wide the scale is 200 and centre x is 200.
    viewport[0][0] = float(w / 2);
    viewport[1][1] = float(h / 2);
    viewport[0][3] = float(rc.left + (w - 1) / 2);
    viewport[1][3] = float(rc.top + (h - 1) / 2);
    // The viewport's translation sits in column 3, the column-vector layout, so the rightmost
    // factor, the rotation, acts first and the viewport last; the three rotation factors do not
    // commute, so their order fixes how the angles combine.
    const MatFloat4x4 m = viewport * projection * view * rotation;
    m_combined = m;
    // Pass 2: the axes along three edges of the cube, from the transformed corners.
    auto at = [&m](float x, float y, float z) {
        VecFloat4 v(x, y, z, 1);
        m.Transform(v);
        // The homogeneous w is not divided out; each pixel coordinate goes through
        // UtilsMath::ClampCoord into the POINT.
        return POINT{UtilsMath::ClampCoord(double(v.x)), UtilsMath::ClampCoord(double(v.y))};
    };
    const POINT origin = at(0, 0, 0);
    // The x and z axes both start at corner (0, 1, 0) and the x and y axes both end at (1, 1, 0),
    // so the three edges meet in pairs.
    m_axes[0]->SetAxisPosition(at(0, 1, 0), at(1, 1, 0));
    m_axes[1]->SetAxisPosition(at(1, 0, 0), at(1, 1, 0));
    m_axes[2]->SetAxisPosition(at(0, 1, 0), at(0, 1, 1));
    const uint32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue
    for (int i = 0; i < 3; ++i) {
        m_axes[i]->EnableZoomd(0);
        m_axes[i]->SetCoordinateCenterPoint(origin.x, origin.y);
        m_axes[i]->SetAxisColorAt(AxisColorAxis, colours[i]);
    }
    m_axes[0]->SetLabelVector(m_axes[1]->DirectionVector(1, 0));
    m_axes[1]->SetLabelVector(m_axes[0]->DirectionVector(1, 0));
    m_axes[2]->SetLabelVector(m_axes[0]->DirectionVector(1, 0));
}

void CCoordinateAffine3d::OnPaintChartBackground(ISurface* surface, RECT* dirty)
{
    if (!surface || !hasArea())
        return;
    // The faces must match the axes painted after the series.
    if (m_layoutDirty) {
        OnCalcAxisPosition(m_diagram);
        m_layoutDirty = 0;
    }
    ClipBoxSurface clip(surface, &m_diagram, 1);
    LinearAxis &x = *m_axes[0], &y = *m_axes[1], &z = *m_axes[2];
    const VecFloat2 sx = Point(x.GetAxisStart()), ex = Point(x.GetAxisEnd());
    const VecFloat2 sz = Point(z.GetAxisStart()), ez = Point(z.GetAxisEnd());
    const VecFloat2 dX = x.DirectionVector(0, 0), dY = y.DirectionVector(0, 0), dZ = z.DirectionVector(0, 0);
    // Pass 1: the back face behind x and y, the side face behind y and z, the floor under x and z.
    FillQuad(surface, {sx, ex, ex - dY, sx - dY}, 0xF7F7F7);
    FillQuad(surface, {sz, ez, ez - dY, sz - dY}, 0xD7D7D7);
    FillQuad(surface, {sz - dY, ez - dY, ez - dY + dX, sz - dY + dX}, 0xD7D7D7);
    // Pass 2: the grid lines of each face.
    x.OnPaintAxisGridLine(surface, dirty, &y, VecFloat2());
    y.OnPaintAxisGridLine(surface, dirty, &x, VecFloat2());
    x.OnPaintAxisGridLine(surface, dirty, &z, VecFloat2() - dY);
    z.OnPaintAxisGridLine(surface, dirty, &x, VecFloat2() - dY);
    x.DrawPaintGridLineByVector(surface, dirty, VecFloat2() - dY, dZ - dY);
    y.DrawPaintGridLineByVector(surface, dirty, VecFloat2() - dX, dZ - dX);
    z.DrawPaintGridLineByVector(surface, dirty, VecFloat2(), VecFloat2() - dY);
    z.DrawPaintGridLineByVector(surface, dirty, VecFloat2() - dY, dX - dY);
}

void CCoordinateAffine3d::OnPaintChart(ISurface* surface, RECT* dirty)
{
    if (!surface || !hasArea())
        return;
    if (m_layoutDirty) {
        OnCalcAxisPosition(m_diagram);
        m_layoutDirty = 0;
    }
    for (auto& axis : m_axes)
        axis->OnPaintChart(surface, dirty);
    // Drawn after the axes, so the triangles cover them where they overlap; empty vectors pass a
    // count of 0.
    surface->Fill3D(m_vertices.data(), unsigned(m_vertices.size()), m_indices.data(), unsigned(m_indices.size()),
                    m_combined, 0, 1);
}

}  // namespace TNC
