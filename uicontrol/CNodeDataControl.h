// Cell content that hosts a control, and the slot reporter an owner learns a list's placement by.
#pragma once

#include "uicontrol/CNodeData.h"

#include <memory>

namespace TNC {

// A control placed (and, with the delegate flag, painted) wherever a list or cell draws this
// node data. The control is laid out relative to its parent's content; a control without
// DelegateChild is laid out here but painted by its own parent. Values, hit tests and attributes
// go to the control.
class CNodeDataControl : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataControl)

    CNodeDataControl() = default;
    CNodeDataControl(std::shared_ptr<CControlUI> control, int delegate) { SetControl(std::move(control), delegate); }

    // A non-zero delegate sets the control's DelegateChild flag.
    void SetControl(std::shared_ptr<CControlUI> control, int delegate);
    const std::shared_ptr<CControlUI>& GetControl() const { return m_control; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;
    CControlUI* HitTestCellControl(POINT pt) override;
    // The control when its name matches, ignoring case.
    CControlUI* FindCellControl(const char* name) override;
    void SetClipRect(RECT& clip) override;
    // Every name to the control; to the base ("layout") while there is none.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;
    // Builds the control from item (once) under host, through the layout-file builder.
    void OnParseNodeData(XMLItemA* item, CControlUI* host) override;

private:
    std::shared_ptr<CControlUI> m_control;
};

// Draws nothing: writes the rectangle it is drawn in into the caller's rectangle. The caller's
// rectangle must outlive this node data and every list or cell holding it.
class CNodeDataPlaceRect : public CNodeData {
public:
    explicit CNodeDataPlaceRect(RECT* target) : m_target(target) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;

private:
    RECT* m_target;
};

}  // namespace TNC
