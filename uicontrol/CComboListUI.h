// The list combo ("CComboListUI"): its drop-down is a list box whose chosen item text becomes the
// combo's text. The list rows are as tall as the combo; a list that would not fit below or above
// the combo is laid out in up to three columns, and the drop-down is never taller than the room
// it opens into (the list scrolls). With "EnableCheckBox" the checked texts, joined by ", ", are
// the text, and the drop-down stays open while items are checked.
#pragma once

#include "uicontrol/CComboBaseUI.h"

#include <string>

namespace TNC {

class CCheckBoxCell;
class CListBoxUI;

class CComboListUI : public CComboBaseUI {
    UI_DECLARE_RUNTIME_CLASS(CComboListUI)

public:
    CComboListUI() = default;
    ~CComboListUI() override = default;

    // [SECTION] Items (without a list: counts 0, GetCurSel -1, lookups null, setters nothing)
    int AddItem(std::shared_ptr<CNodeData> data, const char* name);
    int InsertItem(int index, std::shared_ptr<CNodeData> data, const char* name);
    int DeleteItem(int index);
    int GetCounts() const;
    int GetCurSel() const;
    // The selected item's name; empty without a selection.
    TnStringA GetCurSelDataValue() const;
    CCheckBoxCell* GetNodeCell(const char* name) const;
    CCheckBoxCell* GetNodeCellByPos(int index) const;
    // Null for an index outside the items.
    std::shared_ptr<CNodeData> GetNodeDataByPos(int index) const;
    void GetNodeTextID(int index, TnStringA& out) const;
    // -1 without a list or for an index outside the items; else the index.
    int SetCurSel(int index, int silent);
    // 0 for a null or empty name, -1 without a list, else whether an item had that name.
    int SetCurSelByName(const char* name, int silent);
    void ResetContent();
    // h > 0: list rows as tall as h pixels once scaled. Returns h.
    int SetItemHeight(int height);
    void DoRollBack();
    void TriggerCurselAction();
    void OnBeginEdit() {}
    void SetDropUIbgColors(uint32_t) {}
    CListBoxUI* GetListUI() const { return m_list; }
    int GetColumnCount() const { return m_colCount; }

    void OnSummitTarget(FourCode code, const char* text) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnCreate() override;
    void OnControlSize() override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    CControlUI* OnCreateDropUI(IManageHandler* manager) override;

protected:
    void OnDropOpened() override;
    void OnDropClosed() override;

private:
    void QueryDropSize(SIZE* size);
    bool IsCheckList() const;

    CListBoxUI* m_list = nullptr;  // the panel (owned by the base)
    int m_pendingSel = -1;
    int16_t m_colCount = 1;
    int16_t m_maxCols = 3;
    std::string m_checkedTexts;
};

}  // namespace TNC
