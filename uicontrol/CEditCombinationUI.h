// Edits made of small field edits in one row between texts: the shared row and focus walk
// (CEditList), an edit of N numbers joined by a separator (CEditCombinationUI), an address edit
// (CEditIPAddressUI: four decimal fields 0..255, or eight hexadecimal fields 0..FFFF joined by
// ":") and a degree-minute-second position edit (CEditGPSLocationUI). The field edits are
// ordinary single-line edits created as children of the control and held by the row's cells.
#pragma once

#include "uicontrol/CControlUI.h"
#include "uicontrol/CNodeDataLists.h"

#include <vector>

namespace TNC {

class CEditTextUI;
class GFont;

class CEditList {
public:
    CEditList();
    ~CEditList();
    CEditList(const CEditList&) = delete;
    CEditList& operator=(const CEditList&) = delete;

    CNodeDataLists& GetNodeDataList() { return m_list; }
    int GetEditControlCount() const { return int(m_edits.size()); }
    // Empty for an index outside the list.
    TnStringA GetEditControlText(int index) const;
    // The field's text read as an integer; 0 for an index outside the list.
    int GetEditControlValue(int index) const;
    CEditTextUI* GetEditControl(int index) const;
    // The first field with the focus; -1 when none has it.
    int GetFocusEditIndex() const;

protected:
    void AddEditUI(CEditTextUI* edit);
    // Empties the fields and the row; fields whose cells were the last owners go with them.
    void Clear();
    // Focus to the field delta places on, its text selected when select is set; 0 when there
    // is no such field or no field has the focus.
    int MoveNext(int delta, int select);
    int DoKeyDown(WPARAM vk, LPARAM keyflags);
    int OnMessageHandlerList(UINT message, WPARAM wparam, LPARAM lparam);
    void SetEditFont(GFont* font);
    void SetVerJmpStep(int step)
    {
        if (step > 0)
            m_verJumpStep = step;
    }

    CNodeDataLists m_list{LayoutBox_Horizontal};
    std::vector<CEditTextUI*> m_edits;  // borrowed: the cells own them
    int m_verJumpStep = 1;
};

class CEditCombinationUI : public CEditList, public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CEditCombinationUI)

public:
    // A field count beyond this is refused.
    static constexpr int kMaxFields = 64;

    CEditCombinationUI();
    ~CEditCombinationUI() override;

    void SetEditControlCount(int count);
    int GetFieldCount() const { return m_fieldCount; }
    const TnStringA& GetSeparator() const { return m_separator; }

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    int OnNcHitTest(POINT point) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;
    // Called at the end of every rebuild.
    virtual void OnEditFormate() {}

protected:
    void CreateEditControls();
    // A field edit as every combination makes it: centred, no background or border, part of
    // this control, bound to action.
    CEditTextUI* MakeField(const std::shared_ptr<IActionNotify>& action);
    // Backspace and Delete at a field's start go back a field; '.' (and the separator's first
    // character) go on to the next field, its text selected; the rest is swallowed.
    int FieldChar(WPARAM ch, LPARAM keyflags);

    TnStringA m_separator{"--"};
    int m_fieldCount = 2;
};

class CEditIPAddressUI : public CEditCombinationUI {
    UI_DECLARE_RUNTIME_CLASS(CEditIPAddressUI)

public:
    CEditIPAddressUI();
    // Eight hexadecimal fields joined by ":" for a non-zero flag, four decimal ones joined by "."
    // otherwise.
    void OpenIPV6(int flag);
    int IsIPV6() const { return m_ipv6; }
    // Each existing field of the first six, read as a number; the rest are left untouched.
    void GetIPAddress(int& a, int& b, int& c, int& d, int& e, int& f) const;
    // Every field's number, in order.
    std::vector<int> GetIPAddressFields() const;

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    void OnEditFormate() override;

private:
    int m_ipv6 = 0;
};

class CEditGPSLocationUI : public CEditCombinationUI {
    UI_DECLARE_RUNTIME_CLASS(CEditGPSLocationUI)

public:
    CEditGPSLocationUI();

    // The value in degrees; the sign belongs to the whole value.
    double GetLocation() const;
    // Degrees, minutes and seconds of |x| (seconds rounded, carrying upward), the sign on the
    // degrees; the action runs once when something changed, unless silent.
    void SetLocation(double x, int silent);
    int IsLatitude() const { return m_latitude; }

    void GetControlValueText(BasicStringBufferA& out) override;
    void SetControlValueText(const TnStringA& text) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    void OnEditFormate() override;

private:
    void ApplyDegreeRange();

    int m_latitude = 0;
};

}  // namespace TNC
