// A unit cube in an orthographic view: three linear axes of its own drawn as the cube's edges
// after a rotation about x, y and z, the three back faces with their grid lines, and coloured
// triangles the host supplies, handed to the surface's 3-D fill with one combined matrix. Points
// are not mapped (the path transform is the base's identity).
#pragma once

#include "chart/LinearAxis.h"
#include "graphics/SurfaceTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CCoordinateAffine3d : public CChartCoordinate {
    UI_DECLARE_RUNTIME_CLASS(CCoordinateAffine3d)

public:
    CCoordinateAffine3d();

    // Angles about x, y and z in radians; the axes move at the next paint.
    void SetRotateXYZ(const VecFloat3& angles);
    VecFloat3 GetRotateXYZ() const { return m_rotation; }
    // Each sets the combined matrix to projection x camera x model; the next layout replaces it
    // with the axes' own matrix.
    void SetMatrixModel(const MatFloat4x4& m);
    void SetMatrixCamera(const MatFloat4x4& m);
    void SetMatrixProjection(const MatFloat4x4& m);
    const MatFloat4x4& GetMatrixCombined() const { return m_combined; }
    // Stored only.
    void SetLightPosition(const VecFloat3& position) { m_light = position; }
    VecFloat3 GetLightPosition() const { return m_light; }
    void AppendVSInput(const VSInput& vertex) { m_vertices.push_back(vertex); }
    void ClearVSInput() { m_vertices.clear(); }
    // Three a triangle.
    void AppendISInput(uint32_t index) { m_indices.push_back(index); }
    void ClearISInput() { m_indices.clear(); }
    // (0, 0, 0) past the last vertex.
    VecFloat3 GetVSInputPosition(uint32_t i) const;
    // x, y, z: 0, 1, 2.
    LinearAxis* GetAxis(int which) const { return which >= 0 && which < 3 ? m_axes[which].get() : nullptr; }

    void OnCalcAxisPosition(RECT rc) override;
    // The back faces and their grid lines.
    void OnPaintChartBackground(ISurface* surface, RECT* dirty) override;
    // The axes, then the triangles.
    void OnPaintChart(ISurface* surface, RECT* dirty) override;

private:
    void updateCombined() { m_combined = m_projection * m_camera * m_model; }
    bool hasArea() const { return m_diagram.right - m_diagram.left >= 1 && m_diagram.bottom - m_diagram.top >= 1; }

    std::unique_ptr<LinearAxis> m_axes[3];
    VecFloat3 m_rotation;
    VecFloat3 m_light;
    MatFloat4x4 m_model;
    MatFloat4x4 m_camera;
    MatFloat4x4 m_projection;
    MatFloat4x4 m_combined;
    std::vector<VSInput> m_vertices;
    std::vector<uint32_t> m_indices;
    int m_layoutDirty = 0;
};

}  // namespace TNC
