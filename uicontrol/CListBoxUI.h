// A scrolling list of items in a grid of one or more columns ("CListBoxUI" in layout files);
// the list combo's drop-down panel. Each item is a check-box cell: a name, node data that paints
// it, a state byte, an optional script and action, and a check box. The list keeps one selected
// and one hot item, can show check boxes for multi-selection, commits the chosen text (or every
// checked text) to its commit target, keeps its items in the user settings and prints itself.
//
// Indices of the selected, hot and rollback items follow their items when items are inserted or
// deleted, and become -1 when their item goes.
#pragma once

#include "foundation/GlobalScale.h"
#include "uicontrol/CNodeCell.h"
#include "uicontrol/CScrollAreaUI.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace TNC {

class GImageIconInfo;

class CListBoxUI : public CScrollAreaUI {
    UI_DECLARE_RUNTIME_CLASS(CListBoxUI)

public:
    // Copies one element may ask for with "repeat".
    static constexpr int kMaxRepeat = 10000;

    CListBoxUI();
    // Saves the user setting, then releases the items.
    ~CListBoxUI() override;

    CControlUI* HitTestControl(POINT point) override;
    TnStringA GetControlText() override;
    void GetControlValueText(BasicStringBufferA& out) override;
    void SetControlValueText(const TnStringA& text) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnSaveConfigSetting(XMLItemA* node) override;
    void OnLoadConfigSetting(XMLItemA* node) override;
    void OnCreate() override;
    void OnControlSize() override;
    int OnVSCrollBar(WPARAM wparam, LPARAM lparam) override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

    // [SECTION] Items
    int AddItem(std::shared_ptr<CNodeData> data, const char* name);
    // For 0 <= index <= count; returns index also when nothing was inserted. Past the capacity
    // the first item is reused for the new data.
    int InsertItem(int index, std::shared_ptr<CNodeData> data, const char* name);
    // index, or -1 for an invalid one.
    int DeleteItem(int index);
    void Clear(int mark);
    int GetCounts() const { return int(m_items.size()); }
    int GetRowCounts() const;
    CCheckBoxCell* GetListBoxItem(int index) const;
    // Names compare case-sensitively; null for a null name or no match.
    CCheckBoxCell* GetListBoxItemByName(const char* name) const;
    int GetNodeIndexWithName(const char* name) const;
    // index must be valid.
    std::shared_ptr<CNodeData>& GetNodeData(int index) { return m_items[size_t(index)]->GetNodeData(); }
    int IsExist(const char* text, int mode) const;
    int IsInVisibleView(int index);
    int GetSelectedSel() const { return m_selected; }
    int GetClikedItemSel() const { return m_hot; }
    void SelectedItem(int index, int silent);
    int SelectedItemByName(const char* name, int silent);
    void DoRollBack() { SelectedItem(m_rollback, 1); }
    void TriggerActionItem(int index);
    void ShowMultiCheckBox(bool show);
    // The flag only ("EnableCheckBox"): items keep their states.
    void ShowMultiCheckBoxFlag(bool show) { m_checkBoxes = show; }
    void SetCommitNames(bool names) { m_commitNames = names; }
    int IsMultiCheckBox() const { return m_checkBoxes; }
    int SetCheckedState(int index, SelectState state);
    bool IsCheckedState(int index) const;
    void RefillListItem(CCheckBoxCell* cell);
    void SetCheckBoxImage(int state, GImageIconInfo* image);
    // The control becomes a child of the list and its editor.
    void SetEditCtrlUI(CControlUI* control);
    // Commits the selection (or every checked item) to the commit target.
    void DoCommitText();
    // Moves the selection by delta items, clamped to the list.
    void MoveItem(int delta);

    // [SECTION] Geometry
    void SetRowHeight(int height);
    // 0 or less shares the list's width among the columns; at most 32767, as a row's height.
    void SetColWidth(int width);
    void SetColCount(int count);
    void SetItemAlign(uint32_t align) { m_itemAlign = align; }
    void SetItemTextAlign(uint32_t format) { m_itemTextFormat = format; }
    uint32_t GetItemTextAlign() const { return m_itemTextFormat; }
    void SetItemRoundRadius(const RoundRectRadius& radius) { m_itemRadius = radius; }
    void SetItemRoundSize(int x, int y) { set_round_rect_radius(&m_itemRadius, x, y); }
    void SetCapacity(int capacity) { m_capacity = capacity; }
    void SetInterval(int interval);
    // scaled 1: the row pitch R in pixels; else the unscaled row height plus both intervals.
    int GetRowHeight(int scaled) const;
    // scaled 1: the column width W in pixels; else the width as set.
    int GetColWidth(int scaled) const;
    int GetColCount() const { return m_colCount; }
    // Left edge of the grid.
    int GetPaddingLeft() const;
    // The width of a row of items, held in the coordinate range.
    int GetRowWidth() const;
    bool GetShowIndexRange(int& first, int& count);
    void OnReLayout();
    // The item under a window point, or -1.
    int HitTestRowItem(POINT point);

    // [SECTION] Text output
    void PrintToFile(FILE* file, const char* prefix, int columns);

private:
    void parseElement(XMLItemA* item, bool fromSettings);
    // Index maps of insertions and deletions applied to the selected, hot and rollback items.
    template <class Map>
    void remapIndices(Map map);
    void hideEditor();
    void refreshItem(int index);

    std::vector<std::shared_ptr<CCheckBoxCell>> m_items;
    RoundRectRadius m_itemRadius{4, 4, 4, 4, 4, 4, 4, 4};
    GImageIconInfo* m_checkImages[3] = {nullptr, nullptr, nullptr};  // borrowed
    CControlUI* m_editor = nullptr;                                  // a child
    int m_capacity = 0;
    int m_hot = -1;
    int m_rollback = -1;
    int m_selected = -1;
    int m_interval = 0;
    int16_t m_rowHeight = 30;
    int16_t m_colCount = 1;
    int m_colWidth = 0;
    uint32_t m_itemAlign = 1;
    uint32_t m_itemTextFormat = 0x8024;
    uint8_t m_checkBoxes = 0;
    uint8_t m_commitNames = 0;
    uint8_t m_relayoutMark = 0;
};

}  // namespace TNC
