/*
 * Tab pages live in a map from page id to page pointer plus ownership, and m_current holds the
 * shown id or -1 before any selection. Pages join through AddTabPage or UIMSG_TAB_ADDPAGE, which
 * hide or show them against m_current. SetTabCurSel hides the old page and shows the new one.
 * OnControlSize and Layout pass the client rectangle and relayout on to every page. A
 * UIMSG_CHILD_ADDED with lparam 0 that names a kept page drops it from the map.
 */
#include "uicontrol/CContainTabUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/CContainLayoutUI.h"

#include <cstdlib>
#include <utility>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CContainTabUI)

CContainTabUI::CContainTabUI() { SetBkShowTiming(ShowModel_Never); }

CContainTabUI::~CContainTabUI()
{
    // Each deleted page tells this container it left; the map is taken out first.
    std::map<unsigned, Page> pages = std::exchange(m_pages, {});
    for (auto& entry : pages)
        if (entry.second.owned)
            delete entry.second.page;
}

void CContainTabUI::AddTabPage(unsigned id, CContainLayoutUI* page, int owned)
{
    if (!page)
        return;
    // Visibility is set before the duplicate check. While m_current is -1, every new page starts
    // hidden.
    page->ShowControl(m_current >= 0 && unsigned(m_current) == id, true);
    if (m_pages.count(id))
        return;
    // The registry only unlinks an owned page: this container deletes it.
    if (owned)
        page->SetExternalOwner(true);
    page->SetParent(this);
    // The map takes the first page under an id; a later page under the same id returned above.
    m_pages[id] = Page{page, owned};
    const RECT client = GetControlClientRect();
    // A new page fills the client area at once, without waiting for the next size change.
    page->MoveControl(client, 0);
}

void CContainTabUI::RemoveTabPage(unsigned id)
{
    auto it = m_pages.find(id);
    if (it == m_pages.end())
        return;
    // The entry is copied before erase, because erase destroys the only stored copy of the pointer
    // and flag.
    const Page page = it->second;
    m_pages.erase(it);
    if (page.owned)
        delete page.page;
}

void CContainTabUI::SetTabCurSel(unsigned id)
{
    if (!m_pages.count(id))
        return;
    // With m_current at -1 no page is shown yet, so there is nothing to hide.
    if (m_current >= 0)
        showTabCtrls(unsigned(m_current), false);
    m_current = int(id);
    showTabCtrls(id, true);
    Refresh(0);
}

CContainLayoutUI* CContainTabUI::GetTabPage(unsigned id) const
{
    auto it = m_pages.find(id);
    return it == m_pages.end() ? nullptr : it->second.page;
}

void CContainTabUI::showTabCtrls(unsigned id, bool shown)
{
    if (CContainLayoutUI* page = GetTabPage(id))
        page->ShowControl(shown, true);
}

void CContainTabUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("cursel") == 0) {
        // The value is parsed as decimal. Text that is not a number gives 0, and "-1" wraps to the
        // largest unsigned id; each selects nothing unless a page has that id.
        SetTabCurSel(unsigned(std::strtol(value.c_str(), nullptr, 10)));
        return;
    }
    CControlUI::ShellAttribute(name, value);
}

void CContainTabUI::OnControlSize()
{
    CControlUI::OnControlSize();
    const RECT client = GetControlClientRect();
    // Hidden pages are moved too, so a page already has the right size when it is selected.
    for (auto& entry : m_pages)
        entry.second.page->MoveControl(client, 0);
}

int CContainTabUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_TAB_ADDPAGE:
        // Pages that arrive by message are always owned and are deleted with the container.
        AddTabPage(unsigned(wparam), reinterpret_cast<CContainLayoutUI*>(lparam), 1);
        break;
    case UIMSG_TAB_SELECT:
        SetTabCurSel(unsigned(wparam));
        break;
    case UIMSG_CHILD_ADDED:
        // A page destroyed elsewhere (a borrowed one) leaves the map.
        if (lparam == 0)
            for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
                if (AsWParam(it->second.page) == wparam) {
                    // The iterator is invalid after erase, so the search stops at the first match.
                    m_pages.erase(it);
                    break;
                }
        break;
    default:
        break;
    }
    // Every message, handled here or not, goes on to the base control.
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

void CContainTabUI::Layout(int x, int y, int width, int height, unsigned flags)
{
    CControlUI::Layout(x, y, width, height, flags);
    // Bit 0x1 asks each page to lay out its own children again after the base layout.
    if (flags & 1)
        for (auto& entry : m_pages)
            entry.second.page->ResetLayoutChilds(flags);
}

}  // namespace TNC
