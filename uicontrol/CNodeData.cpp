/*
 * Gives node data its default behaviour: each virtual hook does nothing or answers 0, -1 or null,
 * so derived data overrides only what it needs. It also keeps an optional element-layout record,
 * parses the "layout" attribute into it, draws narrow or wide text placed by a format inside a
 * rectangle, and creates node data by runtime class name only within the node-data hierarchy.
 */
#include "uicontrol/CNodeData.h"

#include "foundation/UtilsMath.h"
#include "function/DebugLoger.h"
#include "graphics/ISurface.h"

#include <climits>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeData)

void CNodeData::OnSummitTarget(FourCode code, const char* text)
{
    // Only committed editor text is taken; other codes and a null text are ignored.
    if (code == COMMIT_TEXT && text)
        EditorToNodeData(TnStringA(text));
}

int CNodeData::ChildCounts() { return 0; }
std::shared_ptr<CNodeData> CNodeData::GetChildNode(int) { return nullptr; }
void CNodeData::OnDrawNodeData(ISurface*, int, RECT, unsigned long, unsigned int, PathTransInfo*) {}
void CNodeData::GetPrintText(BasicStringBufferA&) {}
void CNodeData::NodeDataToEditor(TnStringA&) {}
void CNodeData::EditorToNodeData(const TnStringA&) {}
int CNodeData::Compare(const char*, int) { return -1; }
void CNodeData::GetValueData(DataType, ValuePack&) {}

void CNodeData::PackIntegerValue(int64_t value, DataType type, ValuePack& out)
{
    // Only the field for the asked type is written: for text it is this node's editor text, not
    // value, and any other type leaves out untouched.
    if (type == DataType_Int)
        out.integer = value;
    else if (type == DataType_Number)
        out.number = double(value);
    else if (type == DataType_Text)
        NodeDataToEditor(out.text);
}
unsigned int CNodeData::GetNodeAdaptWidth(const GFont*) { return 0; }
unsigned int CNodeData::GetNodeAdaptHeight(const GFont*) { return 0; }
void CNodeData::OnSaveConfigSetting(XMLItemA*) {}
void CNodeData::OnParseNodeData(XMLItemA*, CControlUI*) {}
void CNodeData::SetClipRect(RECT&) {}
void CNodeData::OnTranslateLanguage() {}
CControlUI* CNodeData::HitTestCellControl(POINT) { return nullptr; }
CControlUI* CNodeData::FindCellControl(const char*) { return nullptr; }
// 0 means not a container: CNodeCell wraps its content into a new list when adding a child here
// answers 0.
int CNodeData::AddChildNodeData(std::shared_ptr<CNodeData>) { return 0; }
int CNodeData::InsertChildNodeData(int, std::shared_ptr<CNodeData>) { return 0; }
int CNodeData::RemoveChildNodeData(int) { return 0; }

void CNodeData::SetElementLayout(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    // Fill in both directions allocates no record and leaves any existing one as it was.
    if (widthMode == SizeMode_Fill && heightMode == SizeMode_Fill)
        return;
    // The record is allocated once and reused; each call overwrites all of it, setting both adapt
    // sizes back to 0.
    if (!m_layout)
        m_layout.reset(new ElementLayout);
    *m_layout = ElementLayout{width, height, widthMode, heightMode, 0, 0};
}

void CNodeData::GetElementLayout(ElementLayout& out)
{
    out = m_layout ? *m_layout : ElementLayout{};
}

void CNodeData::StorageNodeAdaptWidth(unsigned int width)
{
    // Without a record the measured size is dropped.
    if (m_layout)
        m_layout->adaptWidth = static_cast<int>(width);
}

void CNodeData::StorageNodeAdaptHeight(unsigned int height)
{
    if (m_layout)
        m_layout->adaptHeight = static_cast<int>(height);
}

void CNodeData::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("layout") != 0)
        return;
    ElementLayout entries;
    // Both entries are needed: "120, 50%" gives a fixed width of 120 and a height of 50 percent,
    // while a single entry sets nothing.
    if (ScanLayoutValue(value.c_str(), entries) >= 2)
        SetElementLayout(entries.width, entries.height, entries.widthMode, entries.heightMode);
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsNoCase(const char* p, const char* word)
{
    // The word must be lower case; the text is lowered letter by letter, and a text shorter than
    // the word fails at its terminator.
    for (; *word; ++p, ++word) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *word)
            return false;
    }
    return true;
}

// Digits with an optional fraction, truncated toward zero; held inside the coordinate range (a
// layout file could write any number of digits).
int ReadNumber(const char*& p)
{
    double value = 0;
    for (; IsDigit(*p); ++p)
        value = value * 10 + (*p - '0');
    // The fraction is skipped, so "12.9" gives 12.
    if (*p == '.')
        for (++p; IsDigit(*p); ++p) {
        }
    return UtilsMath::ClampCoord(value);
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

const char* ToSeparator(const char* p)
{
    while (*p && *p != ',' && *p != ';')
        ++p;
    return p;
}

}  // namespace

int CNodeData::ScanLayoutValue(const char* text, ElementLayout& out)
{
    // Cleared first, so entries not read keep the default record.
    out = ElementLayout{};
    if (!text)
        return 0;
    int* values[2] = {&out.width, &out.height};
    SizeMode* modes[2] = {&out.widthMode, &out.heightMode};
    int done = 0;
    const char* p = SkipSpace(text);
    // The record has room for a width and a height: a third entry is not read.
    while (*p && done < 2) {
        if (StartsNoCase(p, "adapt")) {
            *modes[done] = SizeMode_Adapt;
            *values[done] = 0;
            p += 5;
            // Anything up to a digit or "," is passed over, so "adapt(80)" and "adapt 80" both
            // give 80; without a number the size stays 0.
            while (*p && *p != ',' && !IsDigit(*p))
                ++p;
            if (IsDigit(*p))
                *values[done] = ReadNumber(p);
            p = ToSeparator(SkipSpace(p));
            ++done;
        } else if (StartsNoCase(p, "fill")) {
            *modes[done] = SizeMode_Fill;
            *values[done] = 0;
            p = ToSeparator(SkipSpace(p + 4));
            ++done;
        } else if (IsDigit(*p)) {
            *values[done] = ReadNumber(p);
            // Spaces may lie between the number and "%", so "50 %" is a percent.
            p = SkipSpace(p);
            *modes[done] = *p == '%' ? SizeMode_Percent : SizeMode_Fixed;
            p = ToSeparator(p);
            ++done;
        } else {
            // Characters that start no entry, such as separators and spaces, are stepped over one
            // by one: "adapt 80, fill" reads adapt 80, stops at ",", steps over ", " and reads
            // fill, returning 2.
            ++p;
        }
    }
    return done;
}

namespace {

template <typename C, typename Measure, typename Paint>
void DrawNodeText(RECT rect, unsigned int format, const C* text, int length, Measure measure, Paint paint)
{
    // A null text or a zero length draws nothing.
    if (!text || length == 0)
        return;
    SIZE size = measure(text, length);
    // The text goes where RectLayoutCalculator places its measured size by format, inside the
    // rectangle narrowed by 2 pixels on each side.
    rect.left += 2;
    rect.right -= 2;
    LayoutPosition item{RECT{0, 0, 0, 0}, size.cx, size.cy};
    UtilsMath::RectLayoutCalculator(&item, 1, rect, format, 1, 2, 0);
    paint(item.rect.left, item.rect.top, text, length);
}

}  // namespace

// The state argument is not used; a null surface draws nothing.
void CNodeData::DrawNodeTextA(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                              const char* text, int length)
{
    if (!surface)
        return;
    DrawNodeText(
        rect, format, text, length, [surface](const char* t, int n) { return surface->GetTextSizeA(t, n); },
        [surface, colour](int x, int y, const char* t, int n) { surface->PaintTextOutA(x, y, t, n, colour, 0); });
}

void CNodeData::DrawNodeTextW(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                              const char16_t* text, int length)
{
    if (!surface)
        return;
    DrawNodeText(
        rect, format, text, length, [surface](const char16_t* t, int n) { return surface->GetTextSizeW(t, n); },
        [surface, colour](int x, int y, const char16_t* t, int n) { surface->PaintTextOutW(x, y, t, n, colour, 0); });
}

CNodeData* CreateNodeData(const char*, const char*, const char* className)
{
    // Checked before creating, so a class of another hierarchy is never constructed.
    const RuntimeInfo* record = RuntimeInfo::FindClass(className);
    if (!record || record->hierarchy != RuntimeHierarchy::NodeData) {
        // A null class name is logged as an empty name.
        DebugLoger(__FILE__, __LINE__, "TNC::CreateNodeData", true)
            .printA("create NodeData [%s] object faild.", className ? className : "");
        return nullptr;
    }
    return CreateRuntimeObject<CNodeData>(className);
}

}  // namespace TNC
