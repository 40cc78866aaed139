// The tab container: pages (containers with layout) kept under numeric page ids, one of them
// shown at a time, each filling the container. Pages added through UIMSG_TAB_ADDPAGE are owned
// and deleted with the container; pages added with AddTabPage(id, page, 0) are borrowed.
#pragma once

#include "uicontrol/CControlUI.h"

#include <map>

namespace TNC {

class CContainLayoutUI;

class CContainTabUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CContainTabUI)

public:
    CContainTabUI();
    // Deletes the owned pages; borrowed ones are only detached.
    ~CContainTabUI() override;

    // Shows the page when id is the current page, hides it otherwise; then, when id is free,
    // makes the page a child and keeps it (owned non-zero: deleted by this container). A page
    // under an id already taken is shown or hidden but not kept.
    void AddTabPage(unsigned id, CContainLayoutUI* page, int owned);
    // Deletes the page when owned and forgets it; the current id stays.
    void RemoveTabPage(unsigned id);
    // An id without a page changes nothing; else hides the current page and shows this one.
    void SetTabCurSel(unsigned id);
    int GetTabCurSel() const { return m_current; }
    // The page under id, or null.
    CContainLayoutUI* GetTabPage(unsigned id) const;
    size_t GetTabPageCount() const { return m_pages.size(); }

    // "cursel" selects a page; the rest to the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // Every page fills the client rectangle.
    void OnControlSize() override;
    // UIMSG_TAB_ADDPAGE (owned), UIMSG_TAB_SELECT, and a page destroyed elsewhere leaving the
    // map; then the base handling.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // The base layout, then each page's children when flags has bit 0x1.
    void Layout(int x, int y, int width, int height, unsigned flags) override;

private:
    struct Page {
        CContainLayoutUI* page;
        int owned;
    };
    void showTabCtrls(unsigned id, bool shown);

    std::map<unsigned, Page> m_pages;
    int m_current = -1;
};

}  // namespace TNC
