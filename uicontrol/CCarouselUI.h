// A ring of picture pages: the current page large in the middle, its neighbours smaller and
// veiled at the left and right, and a row of dots at the bottom marking the current page. A
// release on the left or right quarter steps backwards or forwards through the ring and runs
// the action. Pictures are borrowed from the resource registry, which outlives the control.
#pragma once

#include "uicontrol/CControlUI.h"

#include <vector>

namespace TNC {

class GImage;

class CCarouselUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CCarouselUI)

public:
    struct Page {
        GImage* image = nullptr;  // borrowed
        TnStringA text;
        unsigned id = 0;
    };

    // Pages a layout file may add to one carousel; later items are logged and ignored.
    static constexpr int kMaxPages = 10000;

    // image may be null: the page then takes its place in the ring and draws nothing.
    void AddCarouselPage(GImage* image, unsigned id, const TnStringA& text);
    int GetPageCount() const { return int(m_pages.size()); }
    const Page* GetPage(int index) const;
    int GetCurSel() const { return m_current; }
    // Ignored for an index outside the ring or the current one; otherwise repaints and runs the action.
    void SetCurSel(int index);
    // The row of page dots.
    void PaintFront(ISurface* surface);

    // Items ("item" in the tag): "TEXT", "nID", "icon" (a registered picture; none adds no page).
    void OnParseItemData(XMLItemA* item) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;

private:
    // The neighbour pages' rectangles: the previous one inset 20 from the top, the next one 24.
    RECT PreviousPageRect() const;
    RECT NextPageRect() const;
    RECT CurrentPageRect() const;
    void PaintPage(ISurface* surface, int index, const RECT& area, const GColor* veil);

    std::vector<Page> m_pages;
    int m_current = 0;
};

}  // namespace TNC
