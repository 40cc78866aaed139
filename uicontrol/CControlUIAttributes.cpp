// Text attributes and the user-settings node of the base control.
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsString.h"
#include "foundation/AttributeTable.h"
#include "framework/ILayout.h"
#include "function/CLanguageTranslator.h"
#include "function/CSettingInfo.h"
#include "function/XmlStorage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "graphics/UtilsColor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TNC {

namespace {

using Row = AttributeRow<CControlUI, const TnStringA&>;

// Only the word "True", in any letter case, counts as true; any other text, such as "1" or "yes",
// reads as false.
bool IsTrueWord(const TnStringA& value) { return value.compare_no_case("True") == 0; }
int EvaluatedInt(const TnStringA& value) { return value.toInt(true); }

// "border-show" does not know "none"; "back-show" does.
const WordValue<ShowModel> kBorderShowWords[] = {
    {"never", ShowModel_Never},
    {"always", ShowModel_Always},
    {"highlight", ShowModel_Highlight},
    {"focus", ShowModel_Focus},
};
const WordValue<ShowModel> kBackShowWords[] = {
    {"never", ShowModel_Never},
    {"none", ShowModel_Never},
    {"always", ShowModel_Always},
    {"highlight", ShowModel_Highlight},
    {"focus", ShowModel_Focus},
};

// An unknown word is read as an integer instead.
const WordValue<CursorMouse> kCursorWords[] = {
    {"arrow", CursorArrow},       {"ibeam", CursorIBeam},       {"wait", CursorWait},
    {"cross", CursorCross},       {"uparrow", CursorUpArrow},   {"size", CursorSize},
    {"icon", CursorIcon},         {"sizenwse", CursorSizeNWSE}, {"sizenesw", CursorSizeNESW},
    {"sizewe", CursorSizeWE},     {"sizens", CursorSizeNS},     {"sizeall", CursorSizeAll},
    {"no", CursorNo},             {"hand", CursorHand},
};

// The only bits "control-flags" can change: no state bit is here. Unknown words are skipped.
const WordValue<uint64_t> kControlFlagWords[] = {
    {"StaticState", StaticState},
    {"AllowFocusWhenClick", AllowFocusWhenClick},
    {"AllowCaptureMouseWhenClick", AllowCaptureMouseWhenClick},
    {"SupportTabKey", SupportTabKey},
    {"AutoSeatLayout", AutoSeatLayout},
    {"ShowMarginOnCaptureMouse", ShowMarginOnCaptureMouse},
    {"ShowMarginOnFocus", ShowMarginOnFocus},
    {"RoundRadiusDrawLine", RoundRadiusDrawLine},
    {"RoundRadiusParl", RoundRadiusParl},
    {"HideWndWhenClick", HideWndWhenClick},
    {"HideWhenLeave", HideWhenLeave},
    {"HideWhenCommited", HideWhenCommited},
    {"forcelayout", ForceLayout},
    {"use-par-color-fg", UseParColorFg},
    {"use-par-color-border", UseParColorBorder},
    {"use-par-color-text", UseParColorText},
    {"DisableTheme", DisableTheme},
    {"StorageUserSetting", StorageUserSetting},
    {"ZOverSpeedup", ZOverSpeedup},
    {"FixedOnView", FixedOnView},
    {"OnlyMoveInParent", OnlyMoveInParent},
    {"AutoScrollHorEnd", AutoScrollHorEnd},
    {"AutoScrollVerEnd", AutoScrollVerEnd},
    {"PopupProperties", PopupProperties},
};

// A number list as written: "50%" reads 50 with its percent mode.
NumericalValueList NumberList(const char* text)
{
    NumericalValueList list(0);
    list.ParseText(text, ",");
    return list;
}

}  // namespace

// [SECTION] The attribute table

void CControlUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // Rows are tried in this order; the first of the name wins.
    static const Row kRows[] = {
        {"back-colors", [](CControlUI& c, const TnStringA& v) { c.applyColorStyle(ColorSceneBack, v); }},
        {"front-colors", [](CControlUI& c, const TnStringA& v) { c.applyColorStyle(ColorSceneFront, v); }},
        {"text-colors", [](CControlUI& c, const TnStringA& v) { c.applyColorStyle(ColorSceneText, v); }},
        {"border-colors", [](CControlUI& c, const TnStringA& v) { c.applyColorStyle(ColorSceneBorder, v); }},
        {"shadow", [](CControlUI& c, const TnStringA& v) { c.applyShadows(v.c_str()); }},
        {"shadow-text", [](CControlUI& c, const TnStringA& v) { c.applyShadowText(v.c_str()); }},
        {"round-radius", [](CControlUI& c, const TnStringA& v) { c.applyRoundRadius(v.c_str()); }},
        {"style", [](CControlUI& c, const TnStringA& v) { c.applyStyleSheet(v); }},
        {"border-size", [](CControlUI& c, const TnStringA& v) { c.SetBorderSize(unsigned(EvaluatedInt(v))); }},
        {"opacity", [](CControlUI& c, const TnStringA& v) { c.m_opacity = uint8_t(std::clamp(EvaluatedInt(v), 0, 255)); }},
        {"draw-style", [](CControlUI& c, const TnStringA& v) { c.SetDrawStyleWithFourCode(v.c_str()); }},
        {"visible", [](CControlUI& c, const TnStringA& v) { c.ShowControl(IsTrueWord(v), true); }},
        {"enable", [](CControlUI& c, const TnStringA& v) { c.EnableControl(IsTrueWord(v), true); }},
        {"text", [](CControlUI& c, const TnStringA& v) { c.SetControlText(v, 0); }},
        {"tooltip", [](CControlUI& c, const TnStringA& v) { c.SetToolTipText(v); }},
        {"note", [](CControlUI& c, const TnStringA& v) { c.SetControlNotes(v); }},
        {"zID", [](CControlUI& c, const TnStringA& v) { c.m_id = unsigned(EvaluatedInt(v)); }},
        {"nID", [](CControlUI& c, const TnStringA& v) { c.m_id = unsigned(EvaluatedInt(v)); }},
        {"skin-id", [](CControlUI& c, const TnStringA& v) { c.SetExtraText(&ControlExtras::skinStyle, v); }},
        {"isShortCut", [](CControlUI& c, const TnStringA& v) { c.m_shortcutCode = ReturnBitFlag(c.m_shortcutCode, 1, IsTrueWord(v) ? 0 : 1); }},
        {"refresh", [](CControlUI& c, const TnStringA& v) { c.Refresh(IsTrueWord(v) ? 1 : 0); }},
        {"control-flags", [](CControlUI& c, const TnStringA& v) { c.applyControlFlags(v.c_str()); }},
        {"datafile", [](CControlUI& c, const TnStringA& v) { c.applyDataFile(v.c_str()); }},
        {"cmd", [](CControlUI& c, const TnStringA& v) { c.applyScript(v.c_str()); }},
    };
    // A name the table handles stops here. Every other name falls through to the checks below,
    // each compared without regard to case.
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("padding") == 0) {  // written left, top, right, bottom
        // ToRect reads the list as left, top, right, bottom, while SetPadding takes left, right,
        // top, bottom. So "1,2,3,4" becomes SetPadding(1, 3, 2, 4). Without an attached layout the
        // value is dropped.
        const RECT p = NumberList(value.c_str()).ToRect();
        if (m_attachedLayout)
            m_attachedLayout->SetPadding(p.left, p.right, p.top, p.bottom);
        return;
    }
    if (name.compare_no_case("Font") == 0) {
        // A font name that GetHFont cannot resolve leaves the current font in place.
        if (GFont* font = UtilsFont::GetHFont(value.c_str()))
            SetFont(font);
        return;
    }
    if (name.compare_no_case("border-show") == 0) {
        // This table has no "none", so "border-show" cannot select Never through that word.
        FindWordValue(kBorderShowWords, value.c_str(), m_borderShow);
        return;
    }
    if (name.compare_no_case("back-show") == 0) {
        FindWordValue(kBackShowWords, value.c_str(), m_backShow);
        return;
    }
    if (name.compare_no_case("cursor") == 0) {  // the manager learns it on the next hit test
        // The integer fallback is computed for every value, even when the word is in the table and
        // the fallback goes unused.
        m_cursor = WordValueOr(kCursorWords, value.c_str(), CursorMouse(EvaluatedInt(value)));
        return;
    }
    if (name.compare_no_case("shortcut") == 0) {
        // The parsed key is a virtual key already: folding 'a'-'z' would turn F1-F11 and the
        // keypad keys (codes 97 to 122) into letters.
        unsigned modifiers = 0, key = 0;
        // For example, "Ctrl+Shift+F5" gives modifiers 0x4 | 0x10 = 0x14 and key 116.
        // SetShortCutCtrlCode then stores 0x15, because it adds the enabled bit 1.
        ParseShortCutText(value.c_str(), modifiers, key);
        // The code is set with or without a manager. Each setter tells the manager only when the
        // shortcut's validity changes.
        SetShortCutCtrlCode(uint8_t(modifiers));
        // The key is stored only when there is a manager, the same condition SetShortCut applies.
        if (m_manager)
            storeShortCutKey(uint8_t(key));
        return;
    }
    if (name.compare_no_case("margin-hot") == 0) {  // left, top, right, bottom; not scaled
        const RECT m = NumberList(value.c_str()).ToRect();
        // Margins are 16-bit, so 40000 becomes 32767 and -40000 becomes -32768.
        auto margin = [](LONG value) { return int16_t(std::clamp<LONG>(value, -32768, 32767)); };
        m_hotMarginLeft = margin(m.left);
        m_hotMarginTop = margin(m.top);
        m_hotMarginRight = margin(m.right);
        m_hotMarginBottom = margin(m.bottom);
        return;
    }
    // The base of every control: unknown names end here.
}

// Returns 1 as soon as the child is found, whether or not the child knows the attribute, because
// ShellAttribute reports nothing back.
int CControlUI::ShellAttributeToChildControl(const TnStringA& childName, const TnStringA& name, const TnStringA& value)
{
    CControlUI* child = FindControlByName(childName.c_str(), 1);
    if (!child)
        return 0;
    child->ShellAttribute(name, value);
    return 1;
}

// [SECTION] Attribute helpers

void CControlUI::applyColorStyle(ColorSceneType scene, const TnStringA& value)
{
    // The current style is handed to the parser as its starting point. A failed parse sets
    // nothing.
    COLORSTYLE style = GetControlColorsStyle(scene);
    if (UtilsColor::ParseColorStyle(value.c_str(), &style))
        SetControlColorsStyle(scene, style);
}

// Parts split at ",", ";" or "|": blanks, an optional "-" or "~" (clear) with its blanks, an
// optional "+" with its blanks, then the word; trailing blanks belong to the word.
void CControlUI::applyControlFlags(const char* value)
{
    // Any of the three characters separates parts, so "A,B|C" names three flags.
    for (const std::string& part : UtilsString::SplitWithCharA(value, ",;|")) {
        const char* p = part.c_str();
        auto skipBlanks = [&p] {
            while (*p == ' ' || *p == '\t')
                ++p;
        };
        skipBlanks();
        // Mode 0 makes ModifyControlFlags set the bit; mode 1 makes it clear the bit. For example,
        // "-HideWhenLeave,FixedOnView" clears the first flag and sets the second.
        unsigned mode = 0;
        if (*p == '-' || *p == '~') {
            mode = 1;
            ++p;
            skipBlanks();
        }
        // A "+" after a "-" is skipped too, so "-+HideWhenLeave" still clears the flag.
        if (*p == '+') {
            ++p;
            skipBlanks();
        }
        uint64_t bit = 0;
        // Even for a listed word, ModifyControlFlags keeps MarginShown, ClipZoom and InBreakChain
        // out of what it changes.
        if (FindWordValue(kControlFlagWords, p, bit))
            ModifyControlFlags(bit, mode);
    }
}

void CControlUI::applyShadows(const char* value) { m_shadows.ParseShadowList(value); }

// The first part with six numbers is used; four zeros at its start set nothing.
void CControlUI::applyShadowText(const char* value)
{
    for (const std::string& text : UtilsString::SplitWithCharA(value, ";")) {
        // A scratch parse tests the part first, so a failed or all-zero part neither creates nor
        // alters the kept text shadow.
        ShadowInfo numbers;
        if (!ParseShadowGroup(text, numbers))
            continue;
        // A leading all-zero part ends the search and keeps the previous text shadow. Given
        // "0,0,0,0,…;2,2,1,1,…", the second part is never tried.
        if (!numbers.offsetX && !numbers.offsetY && !numbers.blurX && !numbers.blurY)
            return;
        if (!m_textShadow)
            m_textShadow = std::make_unique<ShadowInfo>();
        // The same text is parsed again, this time into the kept shadow, now that it is known to
        // pass.
        ParseShadowGroup(text, *m_textShadow);
        return;
    }
}

void CControlUI::SetShadowText(int dx, int dy, int growX, int growY, GColor color)
{
    // Same rule as applyShadowText: four zeros leave any earlier text shadow untouched rather than
    // removing it.
    if (!dx && !dy && !growX && !growY)
        return;
    if (!m_textShadow)
        m_textShadow = std::make_unique<ShadowInfo>();
    ShadowInfo& s = *m_textShadow;
    s.offsetX = dx;
    s.offsetY = dy;
    s.blurX = growX;
    s.blurY = growY;
    // Spread and inset are reset so that nothing from an earlier parsed shadow remains.
    s.spreadX = 0;
    s.spreadY = 0;
    s.inset = 0;
    s.colour = color;
}

// "name:x,y;..." items; a percentage adds the value's percent bit (bit 7 - index), never clears one.
void CControlUI::applyRoundRadius(const char* value)
{
    struct Corner {
        const char* name;
        int index;  // of the x value; y follows
    };
    static const Corner kCorners[] = {{"left-top", 0}, {"right-top", 2}, {"right-bottom", 4}, {"left-bottom", 6}};
    // Indexes 0 to 7 alternate x and y per corner. Index 0 maps to percent bit 7 (0x80) and index
    // 7 to bit 0.
    int16_t* radius[8] = {&m_radius.leftTopX,     &m_radius.leftTopY,     &m_radius.rightTopX,  &m_radius.rightTopY,
                          &m_radius.rightBottomX, &m_radius.rightBottomY, &m_radius.leftBottomX, &m_radius.leftBottomY};
    auto set = [&](int index, const NumericalValueList& list, int entry) {
        // Radii are 16-bit: larger values (and NaN, as 0) are clamped into range.
        *radius[index] = int16_t(std::clamp(UtilsMath::ClampCoord(list[entry]), -32768, 32767));
        if (list.ValueMode(entry) == 1)
            m_radiusPercentBits = uint8_t(m_radiusPercentBits | (1u << (7 - index)));
    };
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(value, items, ';');
    // For example, "right-top:10,50%" sets rightTopX to 10 and rightTopY to 50 and adds bit 7 - 3,
    // which is 0x10. "rx:5" sets indexes 0, 2, 4 and 6. Item names compare without case, and an
    // unknown name changes nothing.
    for (const auto& [itemName, itemValue] : items) {
        const NumericalValueList list = NumberList(itemValue.c_str());
        for (const Corner& corner : kCorners)
            if (_stricmp(itemName.c_str(), corner.name) == 0) {
                set(corner.index, list, 0);
                set(corner.index + 1, list, 1);
            }
        for (int axis = 0; axis < 2; ++axis)  // "rx" the four x radii, "ry" the four y radii
            if (_stricmp(itemName.c_str(), axis ? "ry" : "rx") == 0)
                for (int i = axis; i < 8; i += 2)
                    set(i, list, 0);
    }
}

// Pairs named "style" are skipped, so sheets do not nest.
void CControlUI::applyStyleSheet(const TnStringA& name)
{
    CResourceGraphics* resources = ResourceGraphics();
    std::vector<TnStringPairA> pairs;
    // Without resources, or for a sheet the resources do not know, nothing is applied.
    if (!resources || !resources->GetStyleSheet(name, pairs))
        return;
    // Pairs are applied in sheet order, so a later pair for the same attribute overrides an
    // earlier one. Skipping "style" also keeps a sheet from naming itself endlessly.
    for (const TnStringPairA& pair : pairs)
        if (pair.first.compare_no_case("style") != 0)
            ShellAttribute(pair.first, pair.second);
}

void CControlUI::applyDataFile(const char* path)
{
    // The text is read through LangTranslate, and the items taken are the children of the root's
    // first child. With no such child, nothing is parsed.
    XmlStorageA document(path, LangTranslate);
    XMLItemA* top = document.Root()->FirstChild();
    for (XMLItemA* item = top ? top->FirstChild() : nullptr; item; item = item->NextSibling())
        OnParseItemData(item);
}

// Only a script with at least one statement is kept (the plug-in answers null otherwise).
void CControlUI::applyScript(const char* text)
{
    // During TriggerAction the running script must stay alive. The new one waits in the extras,
    // and TriggerAction moves it into m_script when the run ends.
    if (m_flags & InTriggerAction) {
        Extras().nextScript = std::make_unique<ControlScript>(CompileControlScript(text));
        return;
    }
    // The old script is released before the new one is compiled. An empty or statement-less "cmd"
    // therefore leaves the control with no script.
    m_script.reset();
    m_script = CompileControlScript(text);
}

// [SECTION] User settings

void CControlUI::OnParseItemData(XMLItemA*) {}
// The base control stores and restores nothing.
void CControlUI::OnSaveConfigSetting(XMLItemA*) {}
void CControlUI::OnLoadConfigSetting(XMLItemA*) {}

void CControlUI::loadSettingNode()
{
    CSettingInfo* settings = GetCSettingInfo();
    // Settings are read only for controls flagged StorageUserSetting and only when a settings root
    // exists.
    if (!(m_flags & StorageUserSetting) || !settings || !settings->Root())
        return;
    XMLItemA* top = settings->Root()->FirstChild();
    // The control's node is found by its name under the root's first child. With no such node,
    // nothing is loaded.
    if (XMLItemA* node = top ? top->FindChildByName(m_name.c_str(), 0) : nullptr)
        OnLoadConfigSetting(node);
}

void CControlUI::SaveSettingConfig()
{
    CSettingInfo* settings = GetCSettingInfo();
    if (!(m_flags & StorageUserSetting) || !settings || !settings->Root())
        return;
    XMLItemA* root = settings->Root();
    XMLItemA* top = root->FirstChild();
    // A missing container node and control node are created, so the next loadSettingNode finds the
    // node under the same name.
    if (!top)
        top = root->AppendChild("", "", XMLItemKind_Object, 1);
    XMLItemA* node = top->FindChildByName(m_name.c_str(), 0);
    if (!node)
        node = top->AppendChild(m_name.c_str(), "", XMLItemKind_Object, 1);
    // If AppendChild gave no node, nothing is saved.
    if (node)
        OnSaveConfigSetting(node);
}

}  // namespace TNC
