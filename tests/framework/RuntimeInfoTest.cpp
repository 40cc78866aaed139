/*
 * Tests the runtime class registry. Macros give each class a record with its name, hierarchy and
 * creator, and the records are chained from RuntimeInfo::pFirstClass. Lookup ignores case and
 * refuses null, empty, partial or padded names without constructing anything. A class asked for
 * under another hierarchy gives null, and the typed helper logs its name. A created object is
 * handed out as its hierarchy root even when that root is not the first base. Walking the list
 * must end, and must meet each class once under a known name.
 */
#include "framework/RuntimeInfo.h"

#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// A named namespace: members of classes in an unnamed one would warn as unused.
namespace runtime_test {

// Counts root constructor runs, so a test can prove that a failed lookup built nothing.
int g_constructed = 0;

// Two small hierarchies of test classes. The root of the second is not the first base of its
// class, so a creator that forgot to convert to the root would hand out a wrong pointer.
class TestRtWidget {
    UI_DECLARE_RUNTIME_ROOT(TestRtWidget, RuntimeHierarchy::Control)
    TestRtWidget() { ++g_constructed; }
    virtual ~TestRtWidget() = default;
    // Called on a button this yields another button, so the creator follows the object's dynamic
    // class rather than TestRtWidget.
    void* MakeSameClass() { return CreateObjectThis(); }
};

class TestRtButton : public TestRtWidget {
    UI_DECLARE_RUNTIME_CLASS(TestRtButton)
};

// Its vtable and three longs come first in TestRtTextCell, so the TestRtCell base sits at a
// nonzero offset.
struct Padding {
    virtual ~Padding() = default;
    long bytes[3] = {};
};

class TestRtCell {
    UI_DECLARE_RUNTIME_ROOT(TestRtCell, RuntimeHierarchy::NodeData)
    TestRtCell() { ++g_constructed; }
    virtual ~TestRtCell() = default;
    // Read through the pointer the creator returns; a pointer not moved to the TestRtCell base
    // would read Padding's storage instead.
    int marker = 42;
};

class TestRtTextCell : public Padding, public TestRtCell {
    UI_DECLARE_RUNTIME_CLASS(TestRtTextCell)
};

UI_IMPLEMENT_RUNTIME_CLASS(TestRtWidget)
UI_IMPLEMENT_RUNTIME_CLASS(TestRtButton)
UI_IMPLEMENT_RUNTIME_CLASS(TestRtCell)
UI_IMPLEMENT_RUNTIME_CLASS(TestRtTextCell)

}  // namespace runtime_test

using namespace runtime_test;

namespace {

// Every name the library registers (misspellings are part of the names).
const std::set<std::string> kLibraryClasses = {
    "CAutoMoveContainUI", "CBinaryBoxUI", "CButtonGradientUI", "CButtonImageUI", "CButtonMenuUI",
    "CButtonNodeUI", "CButtonPolygonUI", "CButtonSVGUI", "CButtonSwitchImageUI", "CButtonSysUI",
    "CButtonTextureUI", "CButtonUI", "CCarouselUI", "CChartAxis", "CChartCoordinate",
    "CChartEleAttitudeIndicator", "CChartEleBoxPlot", "CChartEleCandles", "CChartEleCircleNet",
    "CChartEleCorssLine", "CChartEleHeatmap", "CChartEleLegendBox", "CChartEleMeterArc", "CChartEleMeterPin",
    "CChartEleNotes", "CChartElePath", "CChartElePathGeo", "CChartElePathText", "CChartElePie",
    "CChartElePoint", "CChartElePointHeat", "CChartEleRangeBar", "CChartEleRect", "CChartEleScatter",
    "CChartEleScatterBorder", "CChartEleText", "CChartEleTextLinearAxis", "CChartEleTree",
    "CChartEleWaterDroplet", "CChartElement", "CChartElementImage", "CChartSeries", "CChartSeriesAttachLine",
    "CChartSeriesBufferLine", "CChartSeriesContain", "CChartSeriesDoubleBufferLine", "CChartSeriesGraph",
    "CChartSeriesLine", "CChartSeriesLineErrorBar", "CChartSeriesLineInterpolation", "CChartSeriesTree",
    "CChartViewUI", "CCheckBoxUI", "CColorPickerUI", "CComboColorPickerUI", "CComboDateRangeUI",
    "CComboDateUI", "CComboListUI", "CContainLayoutUI", "CContainMenuUI", "CContainOptionUI",
    "CContainScrollSyncUI", "CContainTabUI", "CContainTitleUI", "CContainerUI", "CControlUI",
    "CCoordinateAffine", "CCoordinateAffine3d", "CCoordinateAffineTrans", "CCoordinateAxisSketchTrans",
    "CCoordinateGeo", "CCustomComboxUI", "CDateTimeUI", "CDateUI", "CDigitLcdUI", "CEditCombinationUI",
    "CEditGPSLocationUI", "CEditIPAddressUI", "CEditKeyBoardUI", "CEditRichUI", "CEditSpinBoxUI",
    "CEditTextUI", "CGIFViewUI", "CImageViewListUI", "CImageViewUI", "CIndicatorLightUI",
    "CLabelMultiStyleUI", "CLabelUI", "CLayeredWnd", "CLayoutArrowContainUI", "CLineArrowUI", "CLineUI",
    "CListBoxUI", "CMatrixUI", "CNodeData", "CNodeDataBarOfPercent", "CNodeDataColor", "CNodeDataControl",
    "CNodeDataDate", "CNodeDataDateTime", "CNodeDataDouble", "CNodeDataImage", "CNodeDataImageGradient",
    "CNodeDataInt", "CNodeDataLegendLine", "CNodeDataLegendMark", "CNodeDataListUI", "CNodeDataLists",
    "CNodeDataSolidColor", "CNodeDataText", "CNodeDataTextAlign", "CNodeDataTextGradient", "CNodeEditorUI",
    "CNodeHtmlTextData", "COptionUI", "CPaginationUI", "CPopControlUI", "CProgressBarUI", "CScrollAreaUI",
    "CScrollBarUI", "CSliderUI", "CSplitBarUI", "CStaticMarkUI", "CTableViewUI", "CTipBoxUI",
    "CTreeListUI", "CTreeTableViewUI", "CWidgetWnd", "CircleAxis", "LinearAxis", "NetGraphUI",
    "ParallelAxis", "RadarAxis", "TernaryAxis", "UIManager",
};

// Goes through unsigned char so that bytes above 127 never reach tolower as negative values; used
// to catch names that are equal ignoring case.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(RuntimeInfo, CreatesByNameIgnoringCase)
{
    for (const char* name : {"TestRtButton", "testrtbutton", "TESTRTBUTTON", "tEsTrTbUtToN"}) {
        SCOPED_TRACE(name);
        auto* made = static_cast<TestRtWidget*>(RuntimeInfo::CreateObject(name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), "TestRtButton");
        // The caller owns each created object and deletes it through the root's virtual
        // destructor.
        delete made;
    }
}

TEST(RuntimeInfo, NullEmptyAndUnknownNamesCreateNothing)
{
    DebugOutputCapture capture;
    int before = g_constructed;
    // An extra suffix, a bare prefix and a leading space all fail, so only the whole name matches,
    // though case is ignored.
    for (const char* name : {static_cast<const char*>(nullptr), "", "TestRtButtonX", "TestRt", " TestRtButton"}) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_EQ(RuntimeInfo::CreateObject(name), nullptr);
        EXPECT_EQ(RuntimeInfo::CreateObject(name, RuntimeHierarchy::Control), nullptr);
    }
    EXPECT_EQ(g_constructed, before);
    EXPECT_EQ(capture.Text(), "");  // the registry reports nothing; callers do
}

TEST(RuntimeInfo, AnotherHierarchyGivesNullWithoutConstructing)
{
    DebugOutputCapture capture;
    int before = g_constructed;
    // A cell asked for as a widget and a button asked for as a cell both give null, and neither is
    // constructed.
    EXPECT_EQ(CreateRuntimeObject<TestRtWidget>("TestRtTextCell"), nullptr);
    EXPECT_EQ(CreateRuntimeObject<TestRtCell>("testrtbutton"), nullptr);
    EXPECT_EQ(g_constructed, before);
    // The typed helper, unlike RuntimeInfo::CreateObject, writes a message naming the refused
    // class.
    EXPECT_NE(capture.Text().find("TestRtTextCell"), std::string::npos);

    // The creator hands out the hierarchy root even when it is not the first base.
    TestRtCell* cell = CreateRuntimeObject<TestRtCell>("TestRtTextCell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->marker, 42);
    EXPECT_STREQ(cell->GetObjectClassName(), "TestRtTextCell");
    // The cast back to the derived class succeeds, so the full TestRtTextCell was built, not only
    // its root.
    EXPECT_NE(dynamic_cast<TestRtTextCell*>(cell), nullptr);
    delete cell;
    // Any accepts a class from any hierarchy, and the void pointer still points at the root part,
    // since reading it as TestRtCell finds marker 42.
    void* any = RuntimeInfo::CreateObject("TestRtTextCell", RuntimeHierarchy::Any);
    EXPECT_EQ(static_cast<TestRtCell*>(any)->marker, 42);
    delete static_cast<TestRtCell*>(any);
}

TEST(RuntimeInfo, RecordsDescribeTheirClass)
{
    RuntimeInfo* record = TestRtButton::GetRunTimeInfoTestRtButton();
    // The accessor returns the class's static helper record itself, not a copy.
    EXPECT_EQ(record, &TestRtButton::helperTestRtButton);
    EXPECT_EQ(record->hierarchy, RuntimeHierarchy::Control);
    // Lookup by lowercase name returns that same record.
    EXPECT_EQ(RuntimeInfo::FindClass("testrtbutton"), record);
    auto* made = static_cast<TestRtWidget*>(record->pfnCreate());
    auto* again = static_cast<TestRtWidget*>(made->MakeSameClass());  // of the dynamic class
    EXPECT_STREQ(again->GetObjectClassName(), "TestRtButton");
    delete again;
    delete made;
}

TEST(RuntimeInfo, EveryClassIsListedOnceUnderAKnownName)
{
    // Registering a listed record again must not turn the list into a cycle.
    UI_CLASS_INIT again(&TestRtCell::helperTestRtCell);
    std::set<std::string> seen;
    size_t walked = 0;
    // The cap of 10000 stops the walk if the list ever loops; the check after the loop proves the
    // cap was not reached.
    for (const RuntimeInfo* record = RuntimeInfo::pFirstClass; record && walked < 10000; record = record->pNextClass) {
        ++walked;
        std::string name = record->pClassName;
        SCOPED_TRACE(name);
        // Storing lowercased names fails on a record listed twice and on two names that differ
        // only in case.
        EXPECT_TRUE(seen.insert(Lower(name)).second) << "listed twice, or two names equal ignoring case";
        // rfind at position 0 is a prefix test: names starting with TestRt belong to this file,
        // and every other name must be in kLibraryClasses.
        if (name.rfind("TestRt", 0) != 0) {
            EXPECT_EQ(kLibraryClasses.count(name), 1u) << "not a library class name";
        }
        EXPECT_NE(record->pfnCreate, nullptr);
        // No listed record carries Any; it is used only to ask for a class regardless of
        // hierarchy.
        EXPECT_NE(record->hierarchy, RuntimeHierarchy::Any);
    }
    EXPECT_LT(walked, 10000u);
    EXPECT_EQ(seen.count("testrtbutton"), 1u);
}
