#include "LayoutGallery.h"

#include "tarnic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

bool EndsWith(const char* text, const char* tail)
{
    const size_t length = std::strlen(text), tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

// Samples named "...-hot" are shown under the pointer, "...-pressed" held down as well: a
// still picture has no pointer to put there.
void ShowPointerStates(UIManager& manager)
{
    std::vector<CControlUI*> all;
    for (CControlUI* root : manager.Roots()) {
        all.push_back(root);
        root->FindAllControl(all, 1);
    }
    for (CControlUI* control : all) {
        const char* name = control->GetVarName().c_str();
        const bool hot = EndsWith(name, "-hot"), pressed = EndsWith(name, "-pressed");
        if (!hot && !pressed)
            continue;
        control->ModifyControlFlags(pressed ? HotState | PressedState : HotState, 0);
        // A slider's thumb is hot under the pointer: the pointer goes to its first thumb.
        if (auto* slider = dynamic_cast<CSliderUI*>(control)) {
            const POINT thumb = slider->ThumbCentre(slider->GetGeometry(), slider->ThumbPosition(1));
            slider->OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(thumb.x, thumb.y));
        }
    }
}

CTreeModelNode* ChildByText(CTreeModelNode* parent, const char* text)
{
    for (CTreeModelNode* node = parent ? parent->FirstChild() : nullptr; node; node = node->NextSibling()) {
        TnStringA content;
        if (CNodeSpanCell* cell = node->RowCells().GetSubCell(0))
            if (cell->GetNodeData())
                cell->GetNodeData()->NodeDataToEditor(content);
        if (content.compare_no_case(text) == 0)
            return node;
    }
    return nullptr;
}

// What a user would have done on the lists page before the picture is taken: a few checks (a
// whole folder, one file of another) and a folded branch; layout files hold no check states.
void PrepareListsPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    if (!registry)
        return;
    if (auto* days = dynamic_cast<CListBoxUI*>(registry->FindControl("days", &manager))) {
        days->SetCheckedState(0, SelectState_Checked);
        days->SetCheckedState(4, SelectState_Checked);
    }
    auto* tree = dynamic_cast<CTreeListUI*>(registry->FindControl("tree", &manager));
    CTreeModelNode* project = tree ? ChildByText(tree->RootNode(), "Project") : nullptr;
    if (project) {
        auto check = [tree](CTreeModelNode* node) {
            if (!node)
                return;
            node->SetCheckState(SelectState_Checked);
            tree->SetTreeItemCheckBox(node, SelectState_Checked);
        };
        check(ChildByText(project, "src"));
        check(ChildByText(ChildByText(project, "tests"), "tree_test.cpp"));
        tree->Expand(ChildByText(project, "docs"), 1);
    }
}

// The tables page as a user would leave it: a column sorted by a title click, two rows checked, a
// block of cells selected, the paged table on its second page and a tree row selected.
void PrepareTablesPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    if (!registry)
        return;
    if (auto* stock = dynamic_cast<CTableViewUI*>(registry->FindControl("stock", &manager))) {
        if (TableHeaderNodeCell* item = stock->GetColumn(0)) {
            item->SetSortOrder(OrderBy_Ascending);
            stock->OnSortColum(0, OrderBy_Ascending, DataType_Text, 0);
        }
        for (int row : {0, 2})
            if (TableRow* r = stock->GetTableRow(row))
                r->SetCheckState(SelectState_Checked);
        for (int row = 3; row <= 4; ++row)
            if (TableRow* r = stock->GetTableRow(row))
                r->SetCellSelected(2, 4, 1, 0);
    }
    if (auto* paged = dynamic_cast<CTableViewUI*>(registry->FindControl("paged", &manager)))
        paged->SetPageCurSel(1);
    if (auto* files = dynamic_cast<CTreeTableViewUI*>(registry->FindControl("files", &manager))) {
        CTreeModelNode* project = ChildByText(files->RootNode(), "project");
        if (CTreeModelNode* src = ChildByText(project, "src")) {
            if (CTreeModelNode* header = ChildByText(src, "header.cpp")) {
                files->SelectItem(header);
                header->RowFlags() |= CTreeModelNode::RowSelected;
            }
        }
    }
}

// The menus page: the pop-up item opens the sub-menu beside it, one command is checked, and the
// tab container gets its pages (layout files name no pages) and shows the second.
void PrepareMenusPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    if (!registry)
        return;
    auto* submenu = dynamic_cast<CContainMenuUI*>(registry->FindControl("submenu", &manager));
    if (auto* recent = dynamic_cast<CButtonMenuUI*>(registry->FindControl("recent", &manager)))
        recent->MenuInfo(MENU_ITEM_POPUP, submenu ? submenu->GetMenuID() : 0, "Recent files", nullptr);
    if (auto* wrap = dynamic_cast<CButtonMenuUI*>(registry->FindControl("wrap", &manager)))
        wrap->CheckMenuItem();
    if (auto* tabs = dynamic_cast<CContainTabUI*>(registry->FindControl("tabs", &manager))) {
        const char* pages[] = {"page-general", "page-display"};
        for (unsigned id = 0; id < 2; ++id)
            if (auto* page = dynamic_cast<CContainLayoutUI*>(registry->FindControl(pages[id], &manager)))
                tabs->OnMessageHandler(UIMSG_TAB_ADDPAGE, id + 1, reinterpret_cast<LPARAM>(page));
        tabs->SetTabCurSel(2);
    }
}

// The rich edit of the rich-edits page shows a mark per state and a selection over two lines.
void PrepareRichEditsPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    auto* rich = registry ? dynamic_cast<CEditRichUI*>(registry->FindControl("rich", &manager)) : nullptr;
    if (!rich)
        return;
    const int states[][2] = {{0, 0}, {2, 1}, {4, 2}, {5, 3}};
    for (const auto& s : states)
        if (CEditLine* line = rich->GetEditLine(s[0]))
            line->SetErrorCodeState(s[1]);
    rich->SelectText(4, 6, 5, 4);
}

// A still picture cannot show an image view turning: the options page's sample is turned once.
void PrepareOptionsPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    if (auto* view = registry ? dynamic_cast<CImageViewUI*>(registry->FindControl("image-rotated", &manager)) : nullptr)
        view->SetRoateAngle(30 * 3.141592653589793 / 180);
}

// The series page: the error bar series streams from its host, so the picture gets ten
// measurements (value, error) at x 5 .. 95 the way a host would append them.
void PrepareSeriesPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    auto* view = registry ? dynamic_cast<CChartViewUI*>(registry->FindControl("errors", &manager)) : nullptr;
    auto* bars = view ? dynamic_cast<CChartSeriesLineErrorBar*>(view->FindCChartSeries("measured")) : nullptr;
    if (!bars)
        return;
    const double values[][2] = {{12, 3}, {18, 4}, {15, 2}, {24, 5}, {29, 3},
                                {26, 4}, {34, 6}, {38, 3}, {35, 4}, {42, 5}};
    bars->InitVector1Data(10, 5, 10);
    for (const auto& v : values)
        bars->AppendValue2(v[0], v[1], 1);

    // The strip chart: 1,500 readings into a ring of 600, as a sampling loop would append them.
    auto* strip = registry ? dynamic_cast<CChartViewUI*>(registry->FindControl("strip", &manager)) : nullptr;
    auto* signal = strip ? dynamic_cast<CChartSeriesBufferLine*>(strip->FindCChartSeries("signal")) : nullptr;
    if (!signal)
        return;
    signal->InitVector1Data(600, 0, 1);
    uint32_t noise = 12345;
    for (int i = 0; i < 1500; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double jitter = (noise >> 8) / double(1u << 24) - 0.5;
        const double t = i * 0.02;
        signal->AppendValue2(std::sin(t) + 0.35 * std::sin(t * 7.3) + 0.25 * jitter, 0);
    }
}

// A control painted as its window paints it (window coordinates, no offset), into a surface
// reaching its rectangle's far corner, over the page's colour.
std::unique_ptr<GMemorySurface> PaintInWindow(CControlUI* control)
{
    RECT area = control->GetControlRect();
    auto surface = std::make_unique<GMemorySurface>(area.right, area.bottom);
    surface->FillRect(RECT{0, 0, area.right, area.bottom}, GColor(0xF3, 0xF4, 0xF8, 255));
    control->OnPaintControl(surface.get(), &area, nullptr);
    return surface;
}

// Copies the rectangle of one surface to (x, y) of another (both 32-bit).
void CopyArea(const GMemorySurface& from, RECT area, GMemorySurface& to, int x, int y)
{
    for (int row = area.top; row < area.bottom && y + row - area.top < to.Height(); ++row)
        std::memcpy(to.Buffer() + size_t(y + row - area.top) * to.Stride() + size_t(x) * 4,
                    from.Buffer() + size_t(row) * from.Stride() + size_t(area.left) * 4,
                    size_t(std::min(area.right - area.left, to.Width() - x)) * 4);
}

// A combo with its drop-down open below it, as a user sees them, written as a picture of its own
// unless `png` is null: the drop-down is a window apart from the page.
void SaveOpenCombo(CComboBaseUI* combo, const char* png)
{
    CControlUI* panel = combo ? combo->GetDropControl() : nullptr;
    if (!panel)
        return;
    combo->ShowDropWindows(1);
    const RECT face = combo->GetControlRect(), drop = panel->GetControlRect();
    const std::unique_ptr<GMemorySurface> faceSurface = PaintInWindow(combo), dropSurface = PaintInWindow(panel);
    const int margin = 8, gap = 2, faceHeight = face.bottom - face.top;
    const int width = std::max(face.right - face.left, drop.right - drop.left) + 2 * margin;
    const int height = faceHeight + gap + (drop.bottom - drop.top) + 2 * margin;
    GMemorySurface picture(width, height);
    picture.FillRect(RECT{0, 0, width, height}, GColor(0xF3, 0xF4, 0xF8, 255));
    CopyArea(*faceSurface, face, picture, margin, margin);
    CopyArea(*dropSurface, drop, picture, margin, margin + faceHeight + gap);
    combo->ShowDropWindows(0);
    if (png)
        std::printf("gallery: %s %s\n", png, picture.SaveAsPNG(png) ? "written" : "not written");
}

// The combos page: the check-box combo shows two checked items; the open drop-downs are written
// as pictures of their own.
void PrepareCombosPage(UIManager& manager, bool savePictures)
{
    CControlGC* registry = GCManager();
    if (!registry)
        return;
    if (auto* checked = dynamic_cast<CComboListUI*>(registry->FindControl("checked", &manager))) {
        if (CListBoxUI* list = checked->GetListUI()) {
            list->SetCheckedState(0, SelectState_Checked);
            list->SetCheckedState(2, SelectState_Checked);
            list->DoCommitText();
        }
    }
    SaveOpenCombo(dynamic_cast<CComboListUI*>(registry->FindControl("fruit", &manager)),
                  savePictures ? "gallery-combos-open-list.png" : nullptr);
    if (auto* range = dynamic_cast<CComboDateRangeUI*>(registry->FindControl("range", &manager))) {
        // The layout's dates are set silently: the tint follows them once the calendars are synced.
        if (CDateRange* panel = range->GetDateRange())
            panel->SyncRange();
        SaveOpenCombo(range, savePictures ? "gallery-combos-open-daterange.png" : nullptr);
    }
}

// The pickers page: the lunar calendar tints the Spring Festival week, which no layout attribute
// names.
void PreparePickersPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    if (auto* calendar = registry ? dynamic_cast<CDateUI*>(registry->FindControl("calendar-lunar", &manager)) : nullptr)
        calendar->SetCalendarhighlightRange(DateInfo(2024, 2, 10), DateInfo(2024, 2, 16));
}

// The graphs page: a layout file sets no rotation, so the cube is turned to show three faces;
// nor a tree's direction, so the tree runs from left to right, its links meeting the dots from
// the side, below the texts that stand over the dots.
void PrepareGraphsPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    auto* view = registry ? dynamic_cast<CChartViewUI*>(registry->FindControl("cube", &manager)) : nullptr;
    if (auto* cube = view ? dynamic_cast<CCoordinateAffine3d*>(view->FindCChartCoordinate("cube")) : nullptr)
        cube->SetRotateXYZ(VecFloat3(0.45f, -0.6f, 0));
    auto* treeView = registry ? dynamic_cast<CChartViewUI*>(registry->FindControl("tree", &manager)) : nullptr;
    if (auto* tree = treeView ? dynamic_cast<CChartSeriesTree*>(treeView->FindCChartSeries("plan")) : nullptr)
        tree->GetRootNode()->SetLayoutType(TreeLayoutLeftRight);
}

// The network graph computes where its nodes go but draws only its frame: the page draws that
// graph over it, the nodes' box scaled evenly to fit inside, a dot per node joined by a line per
// edge. The lines come first so that the dots cover their ends.
void DrawNetGraph(UIManager& manager, NetGraphUI& graph)
{
    constexpr int kDot = 6;           // dot radius
    constexpr int kInset = kDot + 8;  // from the frame to a dot's centre
    constexpr int kLinePad = 3;       // around a line's end points, for its width
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < NetGraphUI::kNodeCount; ++i) {
        const NetGraphUI::Node& node = graph.GetNode(i);
        if (!std::isfinite(node.x) || !std::isfinite(node.y))
            return;
        left = std::min(left, node.x);
        right = std::max(right, node.x);
        top = std::min(top, node.y);
        bottom = std::max(bottom, node.y);
    }
    const int roomX = graph.Width() - 2 * kInset, roomY = graph.Height() - 2 * kInset;
    if (roomX <= 0 || roomY <= 0)
        return;
    double scale =
        std::min(right > left ? roomX / (right - left) : HUGE_VAL, bottom > top ? roomY / (bottom - top) : HUGE_VAL);
    if (!std::isfinite(scale))
        scale = 0;  // every node on one point: one dot in the middle
    POINT at[NetGraphUI::kNodeCount];
    for (int i = 0; i < NetGraphUI::kNodeCount; ++i) {
        const NetGraphUI::Node& node = graph.GetNode(i);
        at[i] = POINT{LONG(std::lround(graph.Width() / 2.0 + (node.x - (left + right) / 2) * scale)),
                      LONG(std::lround(graph.Height() / 2.0 + (node.y - (top + bottom) / 2) * scale))};
    }
    for (int i = 0; i < NetGraphUI::kEdgeCount; ++i) {
        const NetGraphUI::Edge& edge = graph.GetEdge(i);
        if (edge.a == edge.b || edge.a < 0 || edge.b < 0 || edge.a >= NetGraphUI::kNodeCount ||
            edge.b >= NetGraphUI::kNodeCount)
            continue;
        const POINT a = at[edge.a], b = at[edge.b];
        const RECT box{std::min(a.x, b.x) - kLinePad, std::min(a.y, b.y) - kLinePad, std::max(a.x, b.x) + kLinePad,
                       std::max(a.y, b.y) + kLinePad};
        const float width = float(box.right - box.left), height = float(box.bottom - box.top);
        auto* line = new CLineUI;
        line->Create(&manager, ("netgraph-edge-" + std::to_string(i)).c_str(), nullptr, 0, box, &graph, 0);
        line->ShellAttribute("line-type", "solid");
        line->ShellAttribute("line-size", "2");
        line->ShellAttribute("border-colors", "all:#8A93A6");
        line->SetLinePoints(VecFloat2((a.x - box.left) / width, (a.y - box.top) / height),
                            VecFloat2((b.x - box.left) / width, (b.y - box.top) / height));
    }
    for (int i = 0; i < NetGraphUI::kNodeCount; ++i) {
        auto* dot = new CStaticMarkUI;
        dot->Create(&manager, ("netgraph-node-" + std::to_string(i)).c_str(), nullptr, 0,
                    RECT{at[i].x - kDot - 1, at[i].y - kDot - 1, at[i].x + kDot + 1, at[i].y + kDot + 1}, &graph, 0);
        dot->ShellAttribute("mark-type", "circle");
        dot->ShellAttribute("r", std::to_string(kDot).c_str());
        dot->ShellAttribute("mark-color", "#3A6FD8");
    }
}

// The controls page: a notice over it, as an application shows one after saving; its icon is
// caught a quarter turn into its spin. The network graph's computed layout is drawn over it.
void PrepareControlsPage(UIManager& manager, CToastBox& toast)
{
    CControlGC* registry = GCManager();
    if (auto* graph = registry ? dynamic_cast<NetGraphUI*>(registry->FindControl("netgraph", &manager)) : nullptr)
        DrawNetGraph(manager, *graph);
    toast.PopupTextA(&manager, "ok", "Settings saved", 0, 0, 0, 0);
    CContainLayoutUI* panel = toast.GetContainLayoutUI();
    if (!panel)
        return;
    if (CImageViewUI* icon = toast.GetImageUI())
        icon->SetRoateAngle(15 * 3.141592653589793 / 180);
    // A picture has no window to centre in: the notice goes on the free place the page keeps for
    // it, so it hides no sample; without one, the page's controls stand for its client area.
    RECT page{0, 0, 0, 0};
    if (CControlUI* place = registry ? registry->FindControl("toast-place", &manager) : nullptr) {
        page = place->GetControlRect();
    } else {
        for (CControlUI* root : manager.Roots()) {
            const RECT area = root->GetControlRect();
            if (root != panel)
                UtilsRect::UnionRectangle(&page, &page, &area);
        }
    }
    panel->MoveCenterByPercent(&page, 0.5f, 0.5f, 0, 0, 0);
    panel->ResetLayoutChilds(0);
}

}  // namespace

void PrepareGalleryPage(const std::string& name, UIManager& manager, CToastBox& toast, bool savePictures)
{
    ShowPointerStates(manager);
    if (name == "lists")
        PrepareListsPage(manager);
    if (name == "tables")
        PrepareTablesPage(manager);
    if (name == "rich-edits")
        PrepareRichEditsPage(manager);
    if (name == "menus")
        PrepareMenusPage(manager);
    if (name == "options")
        PrepareOptionsPage(manager);
    if (name == "series")
        PrepareSeriesPage(manager);
    if (name == "combos")
        PrepareCombosPage(manager, savePictures);
    if (name == "pickers")
        PreparePickersPage(manager);
    if (name == "graphs")
        PrepareGraphsPage(manager);
    if (name == "controls")
        PrepareControlsPage(manager, toast);
}

int WriteLayoutGallery(const char* galleryFolder)
{
    CResourceGraphics resources;
    CResourceFont fonts;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    const std::filesystem::path folder(galleryFolder);
    XmlBuilder::ApplyResourceWithFile((folder / "theme.xml").string().c_str(), Format_Auto);
    // Every layout file of the folder is a page; the theme is not.
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && entry.path().stem() != "theme")
            pages.push_back(entry.path().stem().string());
    std::sort(pages.begin(), pages.end());
    int written = 0;
    // Outlives every page's manager, as a process's toast box does.
    CToastBox toast;
    for (const std::string& name : pages) {
        const std::string png = "gallery-" + name + ".png";
        const bool ok = SaveLayoutAsPNG((folder / (name + ".xml")).string().c_str(), png.c_str(), 0, 0,
                                        [&name, &toast](UIManager& manager) {
                                            PrepareGalleryPage(name, manager, toast, true);
                                        });
        std::printf("gallery: %s %s\n", png.c_str(), ok ? "written" : "not written");
        written += ok;
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return written;
}
