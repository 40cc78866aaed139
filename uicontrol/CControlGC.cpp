/*
 * Keeps registered controls in one circular doubly linked ring whose head is the newest control,
 * so head->m_gcNext is the oldest. ForEach walks that ring from oldest to newest for lookups and
 * for theme, skin, language and quit broadcasts. The registry set by InstallGCManager is the one
 * that GCManager returns. Skins map a control's module to a skin file, then its style name to
 * attribute lists, which may name further styles. Destroying the registry empties the ring and
 * then saves the settings.
 */
#include "framework/CControlGC.h"

#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "function/CSettingInfo.h"
#include "function/CSkinStyle.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

namespace {

std::atomic<CControlGC*> g_registry{nullptr};

// Lists applied inside one another: a skin entry and up to eight levels of styles. Deeper
// nesting (a style naming itself, say) is cut off. Used on the UI thread only.
int g_skinNesting = 0;
constexpr int kSkinNestingLimit = 10;

constexpr const char* kDefaultSettingsPath = "./tarnic_default_setting.json";

void ApplyThemeToRegistry(int theme)
{
    if (CControlGC* registry = GCManager())
        registry->ApplyAllControlTheme(theme);
}

void ApplySkinAttributes(CControlUI* control, const SkinPairList& list, CSkinStyle* file)
{
    // The outermost call raises the counter to 1. A style that names itself recurses until the
    // tenth entry, which undoes its increment and applies nothing, so the counter ends balanced.
    if (++g_skinNesting >= kSkinNestingLimit) {
        --g_skinNesting;
        return;
    }
    for (const TnStringPairA& pair : list) {
        // A "style" key whose value is not "style" pulls in that named style list at this point,
        // so later pairs can override it. An unknown style name is skipped, and every other pair
        // is applied as a plain attribute.
        if (pair.first.compare_no_case("style") != 0 || pair.second.compare_no_case("style") == 0)
            control->ShellAttribute(pair.first, pair.second);
        else if (SkinPairList* style = file->FindStyle(pair.second))
            ApplySkinAttributes(control, *style, file);
    }
    --g_skinNesting;
}

}  // namespace

CControlGC::~CControlGC()
{
    // Oldest first. Deleting a control detaches its children; they come in their own turn.
    while (CControlUI* head = m_head.load()) {
        // With a single control, oldest is the head itself. Both branches unlink oldest, the
        // deleting one through the destructor's RemoveGCObj, so the head finally becomes null and
        // the loop ends.
        CControlUI* oldest = head->m_gcNext;
        if (oldest->m_externalOwner)
            RemoveGCObj(oldest);
        else
            delete oldest;
    }
    // Only clears the installed registry if it is this one, so a replacement stays in place.
    if (g_registry.load() == this)
        InstallGCManager(nullptr);

    if (CSettingInfo* settings = GetCSettingInfo()) {
        TnStringA path = settings->FilePath();
        if (path.is_empty())
            path = kDefaultSettingsPath;
        settings->SaveAsFile(path.c_str(), 1, nullptr);  // logs a failure itself
    }
}

void CControlGC::RegisterGCObj(CControlUI* control)
{
    // A control already in any registry is skipped, so no control sits in two rings.
    if (!control || control->m_registry)
        return;
    CControlUI* old = m_head.load();
    while (!m_head.compare_exchange_weak(old, control)) {
    }
    // Example: the ring holds only A and B registers. The head becomes B, and B goes between A and
    // A's next (A), so A->B->A, with head->m_gcNext being A, the oldest.
    if (old)
        control->InsertGCChain(old, old->m_gcNext);
    else
        control->m_gcPrev = control->m_gcNext = control;
    control->m_registry = this;
}

void CControlGC::RemoveGCObj(CControlUI* control)
{
    if (!control || control->m_registry != this)
        return;
    CControlUI* expected = control;
    // If the control is the head, the head passes to the next newest control, or to null if the
    // control was alone.
    m_head.compare_exchange_strong(expected, control->m_gcPrev == control ? nullptr : control->m_gcPrev);
    CControlUI::DeleteGCChain(control->m_gcPrev, control->m_gcNext);
    // Linked to itself again, so a control that lives on walks an empty ring.
    control->m_gcPrev = control->m_gcNext = control;
    control->m_registry = nullptr;
}

template <class Visit>
void CControlGC::ForEach(Visit visit)
{
    CControlUI* head = m_head.load();
    if (!head)
        return;
    CControlUI* first = head->m_gcNext;
    CControlUI* control = first;
    do {
        // The next link is read before the visit, so the visit may unlink the current control.
        CControlUI* next = control->m_gcNext;
        visit(control);
        control = next;
    } while (control != first);
}

namespace {

bool ManagerMatches(CControlUI* control, IManageHandler* manager)
{
    // A control without a manager never matches, and a null manager matches any manager.
    return control->GetManagerUI() && (!manager || control->GetManagerUI() == manager);
}

}  // namespace

CControlUI* CControlGC::FindControl(const char* name, IManageHandler* manager)
{
    std::vector<CControlUI*> found;
    FindControlVector(found, name, manager);
    // The first match in ring order is the oldest registered one.
    return found.empty() ? nullptr : found.front();
}

CControlUI* CControlGC::FindControlByID(unsigned id, IManageHandler* manager)
{
    std::vector<CControlUI*> found;
    FindControlVectorByID(found, id, manager);
    return found.empty() ? nullptr : found.front();
}

int CControlGC::FindControlVector(std::vector<CControlUI*>& out, const char* name, IManageHandler* manager)
{
    // On early return, out is left uncleared.
    if (!name || !*name || !m_head.load())
        return 0;
    out.clear();
    ForEach([&](CControlUI* control) {
        if (ManagerMatches(control, manager) && control->GetVarName().compare_no_case(name) == 0)
            out.push_back(control);
    });
    return int(out.size());
}

int CControlGC::FindControlVectorByID(std::vector<CControlUI*>& out, unsigned id, IManageHandler* manager)
{
    if (id == 0 || !m_head.load())
        return 0;
    out.clear();
    ForEach([&](CControlUI* control) {
        if (ManagerMatches(control, manager) && control->GetControlID() == id)
            out.push_back(control);
    });
    return int(out.size());
}

bool CControlGC::Contains(const CControlUI* control)
{
    bool found = false;
    if (control)
        ForEach([&](CControlUI* registered) { found = found || registered == control; });
    return found;
}

void CControlGC::ApplyAllControlTheme(int theme)
{
    ForEach([theme](CControlUI* control) {
        if (control->GetManagerUI())
            control->OnMessageHandler(UIMSG_THEME_CHANGED, WPARAM(theme), 0);
    });
}

void CControlGC::ApplyAllControlSkinFile(CManagerSkin& skins)
{
    ForEach([&skins](CControlUI* control) {
        if (control->GetManagerUI())
            UpdateSkin(&skins, control);
    });
}

void CControlGC::LanguageTranslate()
{
    ForEach([](CControlUI* control) {
        if (control->GetManagerUI())
            control->OnMessageHandler(UIMSG_LANGUAGE_CHANGED, 0, 0);
    });
}

void CControlGC::SystemQuit()
{
    // Unlike the theme and language broadcasts, this also reaches controls that have no manager.
    ForEach([](CControlUI* control) { control->OnMessageHandler(UIMSG_SYSTEM_QUIT, 0, 0); });
}

}  // namespace TNC

TNC::CControlGC* GCManager() { return TNC::g_registry.load(); }

void InstallGCManager(TNC::CControlGC* registry)
{
    TNC::g_registry.store(registry);
    // The theme hook is cleared together with the registry.
    TNC::InstallApplyThemeHook(registry ? &TNC::ApplyThemeToRegistry : nullptr);
}

void UpdateSkin(TNC::CManagerSkin* skins, TNC::CControlUI* control)
{
    if (!skins || !control || skins->Size() == 0)
        return;
    TnStringShortA64 module;
    control->GetSkinModule(module);
    if (TNC::CSkinStyle* file = skins->GetSkinFile(module.c_str()))
        UpdateSkinByStyleName(file, control, 0);
}

void UpdateSkinByStyleName(TNC::CSkinStyle* file, TNC::CControlUI* control, int children)
{
    if (!control)
        return;
    // A nonzero children value walks the whole subtree, children before the parent. UpdateSkin
    // passes 0, so it touches one control only.
    if (children)
        for (TNC::CControlUI* child = control->FirstChild(); child; child = child->NextSibling())
            UpdateSkinByStyleName(file, child, children);
    if (!file)
        return;
    TnStringShortA64 style;
    control->GetSkinStyle(style);
    if (TNC::SkinPairList* skin = file->FindSkin(TnStringA(style.c_str())))
        TNC::ApplySkinAttributes(control, *skin, file);
}
