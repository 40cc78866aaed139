// A button that shows an SVG document beside or above its text, scaled to fit the control.
#pragma once

#include "uicontrol/CButtonUI.h"

namespace TNC {

class GPathStorageSVG;

class CButtonSVGUI : public CButtonUI {
    UI_DECLARE_RUNTIME_CLASS(CButtonSVGUI)

public:
    CButtonSVGUI();

    // Borrowed from the resource registry.
    void SetSVGImage(GPathStorageSVG* svg) { m_svg = svg; }
    GPathStorageSVG* GetSVGImage() const { return m_svg; }

    // "icon" names the document; every name, that one too, then goes to the button.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another SVG button: the document, then the button's.
    void CloneAttribute(CControlUI* source) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;

private:
    // The text, or the minimum adapt text when it is wider.
    SIZE TextSize();
    SIZE DocumentSize() const;

    GPathStorageSVG* m_svg = nullptr;
};

}  // namespace TNC
