/*
 * Tests a matrix control that holds a row count, a column count and a flat vector of values stored
 * row by row. Shapes come from a text attribute, from code, or as the result of a product or sum.
 * Shapes from text, code and products are checked against a cap of 10^7 elements, and a refused or
 * mismatched operation leaves the matrix as it was. The values are also printed as hex integers,
 * painted as a shadowed panel, and read from layout files.
 */
#include "uicontrol/CMatrixUI.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/ThemeColor.h"
#include "support/DebugOutputCapture.h"
#include "support/FakePlatformAdapter.h"
#include "support/FileText.h"
#include "support/RecordingSurface.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

std::vector<double> ValuesOf(const CMatrixUI& m) { return m.GetValues(); }

void Fill(CMatrixUI& m, int rows, int columns, std::vector<double> values)
{
    m.SetMtrixDatas(values, rows, columns, 0);
}

}  // namespace

TEST(CMatrixUI, TextGivesTheShapeAndTheElementsRowByRow)
{
    struct Case {
        const char* text;
        int rows, columns;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"2 x 3: 1, 2, 3, 4, 5, 6", 2, 3, {1, 2, 3, 4, 5, 6}},
        {"2 x 3: 1", 2, 3, {1, 0, 0, 0, 0, 0}},
        // A header ends at a line break too; numbers may be written any way the parser reads.
        {"2x2\n1.5 -2\n1e2 0x10", 2, 2, {1.5, -2, 100, 16}},
        // Extra values are kept; what is not a number between them is skipped.
        {"1 by 2: 7; 8; 9", 1, 2, {7, 8, 9}},
        // Nothing: empty, no header, one count (0 columns), 0 rows, fractional or negative counts.
        {"", 0, 0, {}},
        {"2 3 4 5", 0, 0, {}},
        {"3: 1 2 3", 0, 0, {}},
        {"0 x 3: 1", 0, 0, {}},
        {"2.5 x 3: 1", 0, 0, {}},
        {"-2 x 3: 1", 0, 0, {}},
        {"x:", 0, 0, {}},
    };
    RegistryScope registry;
    // Each case parses into a new matrix. A short list is padded with zeros to rows times columns,
    // so 2 x 3: 1 gives one 1 and five zeros. A long list is kept whole, so 1 by 2 holds three
    // values. Any failed header leaves 0 rows, 0 columns and no values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMatrixUI matrix;
        matrix.ShellAttribute("TEXT", c.text);
        EXPECT_EQ(matrix.GetRows(), c.rows);
        EXPECT_EQ(matrix.GetColumns(), c.columns);
        EXPECT_EQ(ValuesOf(matrix), c.values);
    }
}

// Counts are checked before they are multiplied: a shape beyond 10^7 elements is refused with a
// log line and the matrix stays as it was, from text, from code and as a product.
TEST(CMatrixUI, ShapesBeyondTheCapAreRefused)
{
    RegistryScope registry;
    CMatrixUI matrix;
    matrix.ShellAttribute("text", "1 x 2: 5 6");
    // Each text overflows differently. 100000 x 100000 is 10^10, and 4294967296 does not fit in 32
    // bits. 65536 x 65536 is 2^32, which wraps to 0 in 32-bit arithmetic. 1e300 squared overflows
    // a double.
    const char* const refused[] = {"100000 x 100000: 1", "10000001 x 1: 1", "1 x 4294967296: 1",
                                   "65536 x 65536: 1", "1e300 x 1e300: 1"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        DebugOutputCapture log;
        matrix.ShellAttribute("text", text);
        EXPECT_NE(log.Text().find("refused"), std::string::npos);
        EXPECT_EQ(matrix.GetRows(), 1);
        EXPECT_EQ(matrix.GetColumns(), 2);
        EXPECT_EQ(ValuesOf(matrix), (std::vector<double>{5, 6}));
    }
    std::vector<double> none;
    // Code is held to the same cap: an empty vector with a 10^10 shape still leaves one row.
    matrix.SetMtrixDatas(none, 100000, 100000, 0);
    EXPECT_EQ(matrix.GetRows(), 1);
    // 10000 * 1000 is exactly 10^7 and fits, one more row is over, and a zero count does not fit.
    EXPECT_TRUE(CMatrixUI::ShapeFits(10000, 1000));
    EXPECT_FALSE(CMatrixUI::ShapeFits(10001, 1000));
    EXPECT_FALSE(CMatrixUI::ShapeFits(0, 5));

    // A tall column times a long row would be 10^12 elements.
    CMatrixUI column, row;
    Fill(column, 1000000, 1, {});
    Fill(row, 1, 1000000, {});
    DebugOutputCapture log;
    // Each operand holds 10^6 elements, within the cap, but their product would be 10^6 by 10^6.
    // It is refused and the 1 x 2 matrix stays.
    matrix.Multiply(&column, &row);
    EXPECT_NE(log.Text().find("refused"), std::string::npos);
    EXPECT_EQ(matrix.GetRows(), 1);
}

TEST(CMatrixUI, PrintToFileWritesTheHeaderAndEachRow)
{
    RegistryScope registry;
    CMatrixUI matrix;
    matrix.ShellAttribute("text", "2 x 3: 1, 2, 3, 4, 5, 6");
    // Each element is written as its int value in hex followed by a comma and blank, one line per
    // row after the rows x columns header.
    EXPECT_EQ(CaptureFileText([&](FILE* f) { matrix.PrintToFile(f); }),
              "2 x 3\n0x01, 0x02, 0x03, \n0x04, 0x05, 0x06, \n");
    // NaN gives 0, values beyond int saturate, the rest are truncated.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Fill(matrix, 1, 5, {nan, 1e20, -1e20, 255.9, -1});
    EXPECT_EQ(CaptureFileText([&](FILE* f) { matrix.PrintToFile(f); }),
              "1 x 5\n0x00, 0x7fffffff, 0x80000000, 0xff, 0xffffffff, \n");
    // A null file is passed; only that the call returns is checked.
    matrix.PrintToFile(nullptr);
    CMatrixUI empty;
    // A matrix with no shape prints nothing, not even a header.
    EXPECT_EQ(CaptureFileText([&](FILE* f) { empty.PrintToFile(f); }), "");
}

TEST(CMatrixUI, MultiplyAndAdditionFollowTheShapes)
{
    RegistryScope registry;
    CMatrixUI a, b, result;
    Fill(a, 2, 3, {1, 2, 3, 4, 5, 6});
    Fill(b, 3, 2, {7, 8, 9, 10, 11, 12});
    result.Multiply(&a, &b);
    EXPECT_EQ(result.GetRows(), 2);
    EXPECT_EQ(result.GetColumns(), 2);
    // The first product element is 1*7 + 2*9 + 3*11 = 58, and the last is 4*8 + 5*10 + 6*12 = 154.
    EXPECT_EQ(ValuesOf(result), (std::vector<double>{58, 64, 139, 154}));

    // 2 x 3 by 2 x 3, a null operand: nothing changes.
    result.Multiply(&a, &a);
    result.Multiply(nullptr, &b);
    EXPECT_EQ(ValuesOf(result), (std::vector<double>{58, 64, 139, 154}));
    // Adding a 2 x 3 to a 3 x 2, or to null, is likewise ignored, so the 2 x 2 product survives
    // both calls.
    result.Addition(&a, &b);
    result.Addition(&a, nullptr);
    EXPECT_EQ(result.GetRows(), 2);
    EXPECT_EQ(result.GetColumns(), 2);

    // Equal shapes add element by element, and the result takes their 2 x 3 shape in place of the
    // 2 x 2.
    result.Addition(&a, &a);
    EXPECT_EQ(ValuesOf(result), (std::vector<double>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(result.GetColumns(), 3);

    result.FillAllWithValue(0.5, 0);
    EXPECT_EQ(ValuesOf(result), std::vector<double>(6, 0.5));
}

// The control may be either operand: the result is computed apart and then taken.
TEST(CMatrixUI, TheControlMayBeItsOwnOperand)
{
    RegistryScope registry;
    CMatrixUI a, apart;
    Fill(a, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    apart.Multiply(&a, &a);
    // Squaring in place must match squaring into another matrix; the top-left element is 1*1 + 2*4
    // + 3*7 = 30.
    a.Multiply(&a, &a);
    EXPECT_EQ(ValuesOf(a), ValuesOf(apart));
    EXPECT_EQ(ValuesOf(a)[0], 30);

    CMatrixUI b;
    Fill(b, 3, 1, {1, 1, 1});
    apart.Multiply(&a, &b);
    // A 3 x 3 times a 3 x 1 changes the control's own shape to a single column.
    a.Multiply(&a, &b);
    EXPECT_EQ(ValuesOf(a), ValuesOf(apart));
    EXPECT_EQ(a.GetColumns(), 1);

    apart.Addition(&a, &a);
    a.Addition(&a, &a);
    EXPECT_EQ(ValuesOf(a), ValuesOf(apart));

    // Its own values handed back are kept.
    std::vector<double>& own = const_cast<std::vector<double>&>(a.GetValues());
    // The reference points into the control's own storage, and reshaping those same three values
    // to 1 x 3 must not lose them.
    a.SetMtrixDatas(own, 1, 3, 0);
    EXPECT_EQ(ValuesOf(a), ValuesOf(apart));
}

TEST(CMatrixUI, PaintsThePlaceholderOnlyWithAShape)
{
    RegistryScope registry;
    CMatrixUI matrix;
    matrix.MoveControl(0, 0, 400, 400, 0);
    RecordingSurface surface(400, 400);
    // Without a shape nothing is painted and the call returns 0.
    EXPECT_EQ(matrix.DoPaint(&surface, nullptr), 0);
    EXPECT_TRUE(surface.calls.empty());

    matrix.ShellAttribute("text", "1 x 1: 4");
    EXPECT_EQ(matrix.DoPaint(&surface, nullptr), 1);
    EXPECT_EQ(surface.Ops(), (std::vector<std::string>{"BeginShadow", "FillPath", "EndShadow"}));
    const auto panel = surface.Of("FillPath")[0];
    double left = 1e9, right = -1e9;
    for (const auto& p : panel.points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // The panel spans x from 60 to 340 on a 400-wide control, an inset of 60 on each side.
    EXPECT_EQ(left, 60);
    EXPECT_EQ(right, 340);
    EXPECT_EQ(surface.calls[0].colour & 0xFFFFFF, 0xC8640Fu) << "the blue of the shadow";

    // Too small for the 60-pixel insets: answered, nothing drawn.
    matrix.MoveControl(0, 0, 100, 100, 0);
    RecordingSurface small(100, 100);
    EXPECT_EQ(matrix.DoPaint(&small, nullptr), 1);
    EXPECT_TRUE(small.calls.empty());
}

TEST(CMatrixUI, ThemeTextColoursAndTheModalQuery)
{
    RegistryScope registry;
    CMatrixUI matrix;
    // Text colours in all three states take the selected colour of theme style 24, and they follow
    // a theme change.
    const uint32_t selected = GetThemeColorStyle(ThemeNo(), 24).selected;
    const COLORSTYLE text = matrix.GetControlColorsStyle(ColorSceneText);
    EXPECT_EQ(text.normal, selected);
    EXPECT_EQ(text.highlight, selected);
    EXPECT_EQ(text.selected, selected);
    matrix.ChangeThemeColors(1);
    EXPECT_EQ(matrix.GetControlColorsStyle(ColorSceneText).normal, GetThemeColorStyle(1, 24).selected);

    int modal = 0;
    // The query passes a pointer to an int in wparam, and the control writes 1 through it.
    matrix.OnMessageHandler(UIMSG_QUERY_MODAL, reinterpret_cast<WPARAM>(&modal), 0);
    EXPECT_EQ(modal, 1);
    EXPECT_EQ(matrix.OnLButtonUp(0, 0), 1);
    // A negative precision is ignored, keeping the 4 set just before.
    matrix.ShellAttribute("precision", "4");
    matrix.ShellAttribute("precision", "-1");
    EXPECT_EQ(matrix.GetPrecision(), 4);
}

// From a layout file: "text", "precision" and a "datafile" found beside the layout file; a huge
// shape is refused.
TEST(CMatrixUI, LayoutFilesGiveTextAndDataFiles)
{
    RegistryScope registry;
    auto adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    adapter->SetManageHandler(&manager);
    XmlBuilder builder;
    ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/diagrams.xml", &manager, nullptr, nullptr,
                                    nullptr));
    // The layout file names three matrices by class name; the file matrix takes its values from a
    // data file beside the layout.
    auto* text = dynamic_cast<CMatrixUI*>(manager.FindContrlByClassName("text-matrix"));
    auto* file = dynamic_cast<CMatrixUI*>(manager.FindContrlByClassName("file-matrix"));
    auto* huge = dynamic_cast<CMatrixUI*>(manager.FindContrlByClassName("huge-matrix"));
    ASSERT_TRUE(text && file && huge);
    EXPECT_EQ(ValuesOf(*text), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(text->GetPrecision(), 3);
    EXPECT_EQ(file->GetRows(), 3);
    EXPECT_EQ(file->GetColumns(), 2);
    EXPECT_EQ(ValuesOf(*file), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(huge->GetRows(), 0);
    CMatrixUI product;
    product.Multiply(text, file);
    // 2 x 3 times 3 x 2 built from the same six values: the first element is 1*1 + 2*3 + 3*5 = 22.
    EXPECT_EQ(ValuesOf(product), (std::vector<double>{22, 28, 49, 64}));
    manager.DestoryManger();
}
