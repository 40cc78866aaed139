// A label whose text is rich text in a small HTML subset (bold, italic, underline, strike-out,
// fonts, line breaks, links). It is at once a control and the HTML node data that parses, lays
// out and draws the runs: the control feeds the node data its layout-file content, attributes
// and language changes, sizes itself by it and repaints when it reports a change.
#pragma once

#include "uicontrol/CControlUI.h"
#include "uicontrol/CNodeHtmlTextData.h"

namespace TNC {

class CLabelMultiStyleUI : public CControlUI, public CNodeHtmlTextData {
public:
    // The object belongs to the control hierarchy; both bases answer with the label's class.
    using RuntimeRoot = CControlUI;
    static constexpr RuntimeHierarchy kRuntimeHierarchy = RuntimeHierarchy::Control;
    UI_DECLARE_RUNTIME_CLASS(CLabelMultiStyleUI)

public:
    CLabelMultiStyleUI();
    ~CLabelMultiStyleUI() override;

    // Both parsers, the node data's first: "text-align" reaches both.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // An element whose tag contains "html" becomes runs, appended to those present.
    void OnParseItemData(XMLItemA* item) override;
    // Neither focus nor capture: the base's press handling does not run.
    int OnLButtonDown(WPARAM, LPARAM) override { return 1; }
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another multi-style label: its runs (shared), alignment and data index, then the base's.
    void CloneAttribute(CControlUI* source) override;

    // A language change re-translates the runs before the control's own handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // 10 until the label has a manager.
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

    void OnRefreshHtml() override;
};

}  // namespace TNC
