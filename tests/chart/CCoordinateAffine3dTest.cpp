/*
 * Tests the 3D affine cube coordinate. The tests cover how OnCalcAxisPosition lays out its three
 * axes in a rectangle, and that a rotation set by SetRotateXYZ reaches the axes and the combined
 * matrix only at the next OnPaintChart. They also cover how appended vertices and indices reach
 * the surface as a 3D fill after the axes and back faces, and how the model, camera and projection
 * matrices multiply. Each test paints into a RecordingSurface and checks the recorded calls, not
 * pixels.
 */
#include "chart/CCoordinateAffine3d.h"

#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace TNC;

namespace {

// Paints the background pass and then the chart pass over the full 400 by 300 surface, and returns
// the recording so a test can inspect every call.
RecordingSurface PaintBoth(CCoordinateAffine3d& cube)
{
    RecordingSurface s(400, 300);
    RECT all{0, 0, 400, 300};
    cube.OnPaintChartBackground(&s, &all);
    cube.OnPaintChart(&s, &all);
    return s;
}

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

TEST(CCoordinateAffine3d, AnEmptyRectangleLaysOutAndPaintsNothing)
{
    // The cases are zero width, zero height, and right/bottom lying left of and above left/top;
    // each must leave axis 0 at the origin and make both paints record no call.
    const RECT cases[] = {{10, 10, 10, 200}, {10, 10, 300, 10}, {50, 50, 10, 10}};
    for (const RECT& rc : cases) {
        CCoordinateAffine3d cube;
        cube.OnCalcAxisPosition(rc);
        EXPECT_TRUE(Same(cube.GetAxis(0)->GetAxisStart(), POINT{0, 0}));
        EXPECT_TRUE(Same(cube.GetAxis(0)->GetAxisEnd(), POINT{0, 0}));
        EXPECT_TRUE(PaintBoth(cube).calls.empty());
    }
}

TEST(CCoordinateAffine3d, AtRotationZeroTheZAxisIsOnePixelAndXAndYSpanTheFrontFace)
{
    CCoordinateAffine3d cube;
    cube.OnCalcAxisPosition(RECT{0, 0, 321, 181});
    // The viewport: centre (160, 90), half sizes 160 and 90; the 16:9 box makes a unit 90 pixels
    // both ways.
    const LinearAxis *x = cube.GetAxis(0), *y = cube.GetAxis(1), *z = cube.GetAxis(2);
    // With no rotation the z axis has no screen length, so its start and end coincide; x runs from
    // the centre column along the top row to 160 + 90 = 250, and y climbs from (250, 90) to meet
    // x's end.
    EXPECT_TRUE(Same(z->GetAxisStart(), z->GetAxisEnd()));
    EXPECT_TRUE(Same(x->GetAxisStart(), POINT{160, 0}));
    EXPECT_NEAR(x->GetAxisEnd().x, 250, 1);
    EXPECT_EQ(x->GetAxisEnd().y, 0);
    EXPECT_NEAR(y->GetAxisStart().x, 250, 1);
    EXPECT_EQ(y->GetAxisStart().y, 90);
    EXPECT_TRUE(Same(y->GetAxisEnd(), x->GetAxisEnd()));
    EXPECT_EQ(cube.CoordinateCenterPoint().x, 160);
    EXPECT_EQ(x->CoordinateCenterPoint().y, 90);
    EXPECT_EQ(x->GetAxisColorAt(AxisColorAxis), 0x0000FFu);
    EXPECT_EQ(z->GetAxisColorAt(AxisColorAxis), 0xFF0000u);
}

TEST(CCoordinateAffine3d, TheRotationMovesTheAxesAtTheNextPaint)
{
    CCoordinateAffine3d cube;
    cube.OnCalcAxisPosition(RECT{0, 0, 320, 180});
    const POINT before = cube.GetAxis(2)->GetAxisEnd();
    // The rotation is only stored here: the z axis end must not move, and both the axes and the
    // combined matrix change only once OnPaintChart runs, here with a null rectangle.
    cube.SetRotateXYZ(VecFloat3(0.5f, 0.6f, 0));
    EXPECT_TRUE(Same(cube.GetAxis(2)->GetAxisEnd(), before));
    const MatFloat4x4 saved = cube.GetMatrixCombined();
    RecordingSurface s(320, 180);
    cube.OnPaintChart(&s, nullptr);
    EXPECT_FALSE(Same(cube.GetAxis(2)->GetAxisEnd(), before));
    EXPECT_NE(cube.GetMatrixCombined(), saved);
    // The z axis now has length, so it paints.
    EXPECT_FALSE(s.Of("Line").empty() && s.Of("DrawPath").empty());
}

TEST(CCoordinateAffine3d, PaintHandsTheTrianglesToTheSurfaceAfterTheAxes)
{
    CCoordinateAffine3d cube;
    cube.SetRotateXYZ(VecFloat3(0.4f, -0.5f, 0));
    cube.OnCalcAxisPosition(RECT{0, 0, 400, 300});
    // Three vertices on the z = 1 plane and indices 0, 1, 2 make one triangle; the last recorded
    // call must be its 3D fill, reported as 3/3.
    for (int i = 0; i < 3; ++i)
        cube.AppendVSInput(VSInput{VecFloat3(float(i), 0, 1), VecFloat4(1, 0, 0, 1)});
    for (uint32_t i : {0u, 1u, 2u})
        cube.AppendISInput(i);
    RecordingSurface s = PaintBoth(cube);
    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.calls.back().op, "Fill3D");
    EXPECT_EQ(s.calls.back().text, "3/3");
    // Three back faces, light then two darker ones, clipped to the rectangle.
    const auto faces = s.Of("FillPath");
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(faces[0].colour, 0xF7F7F7u);
    EXPECT_EQ(faces[1].colour, 0xD7D7D7u);
    EXPECT_EQ(faces[2].colour, 0xD7D7D7u);
    EXPECT_EQ(faces[0].clip.right, 400);
    EXPECT_EQ(faces[0].points.size(), 4u);
    // Asking for a vertex past the last one returns a zero position instead of failing, and after
    // both clears the fill is still issued, reporting 0/0.
    EXPECT_EQ(cube.GetVSInputPosition(1).x, 1);
    EXPECT_EQ(cube.GetVSInputPosition(3).z, 0);  // past the last vertex
    cube.ClearVSInput();
    cube.ClearISInput();
    EXPECT_EQ(PaintBoth(cube).calls.back().text, "0/0");
}

TEST(CCoordinateAffine3d, MatrixSettersCombineProjectionCameraAndModel)
{
    CCoordinateAffine3d cube;
    const MatFloat4x4 model = MatFloat4x4::TranslationMatrix(1, 2, 3);
    const MatFloat4x4 camera = MatFloat4x4::RotateZ(0.3f);
    const MatFloat4x4 projection = MatFloat4x4::ScaleMatrix(2, 2, 1);
    // Although they are set in model, camera, projection order, the combined matrix must equal
    // projection * camera * model, so the model matrix applies to a vertex first.
    cube.SetMatrixModel(model);
    cube.SetMatrixCamera(camera);
    cube.SetMatrixProjection(projection);
    EXPECT_EQ(cube.GetMatrixCombined(), projection * camera * model);
    cube.SetLightPosition(VecFloat3(1, 2, 3));
    EXPECT_EQ(cube.GetLightPosition(), VecFloat3(1, 2, 3));
}
