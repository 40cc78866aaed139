#include "uicontrol/CMatrixUI.h"

#include "foundation/UtilsStringNumeric.h"
#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ShadowInfo.h"
#include "graphics/SurfaceTypes.h"
#include "graphics/ThemeColor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CMatrixUI)

namespace {

// The placeholder picture: a rounded black panel with a blue inner shadow and an image in
// perspective on it.
constexpr int kPictureInset = 60;
constexpr double kPanelRadius = 10;

// An element as printed: NaN gives 0, values beyond the int range saturate.
int PrintedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// A count read from the header: a whole number, INT_MAX for anything larger (refused later, with
// a log line), -1 for a negative, fractional or non-finite one.
long long HeaderCount(double value)
{
    if (std::isnan(value) || value < 0 || value != std::floor(value))
        return -1;
    return value > double(INT_MAX) ? INT_MAX : (long long)value;
}

}  // namespace

bool CMatrixUI::ShapeFits(long long rows, long long columns)
{
    // Each factor is checked before the product, so the product cannot overflow.
    return rows >= 1 && columns >= 1 && rows <= kMaxElements && columns <= kMaxElements &&
           rows * columns <= kMaxElements;
}

bool CMatrixUI::ReadMatrixText(const char* text, const char* end, std::vector<double>& values, int& rows,
                               int& columns)
{
    values.clear();
    rows = columns = 0;
    if (!text)
        return false;
    if (!end)
        end = text + std::strlen(text);
    if (end <= text)
        return false;
    const char* headerEnd = text;
    while (headerEnd < end && *headerEnd != '\n' && *headerEnd != ':')
        ++headerEnd;
    if (headerEnd == end)
        return false;
    // The first two numbers of the header; whatever lies between them is skipped.
    double counts[2] = {0, 0};
    int found = 0;
    const char* cursor = text;
    while (found < 2 && cursor < headerEnd) {
        const char* next = cursor;
        double value = 0;
        int mode = 0;
        if (UtilsString::ParserNumericalValueA(cursor, headerEnd, &next, value, mode))
            counts[found++] = value;
        cursor = next > cursor ? next : cursor + 1;
    }
    const long long r = HeaderCount(counts[0]);
    const long long c = found == 2 ? HeaderCount(counts[1]) : 0;
    if (r < 0 || c < 0)
        return false;
    rows = int(r);
    columns = int(c);
    // The elements: every further number, up to the cap. A shape that fits is room enough for
    // well-formed text (each number takes two bytes at least).
    if (ShapeFits(rows, columns))
        values.reserve(std::min(size_t(rows) * size_t(columns), size_t(end - cursor) / 2 + 1));
    while (cursor < end && (long long)values.size() < kMaxElements) {
        const char* next = cursor;
        double value = 0;
        int mode = 0;
        if (UtilsString::ParserNumericalValueA(cursor, end, &next, value, mode))
            values.push_back(value);
        cursor = next > cursor ? next : cursor + 1;
    }
    return true;
}

CMatrixUI::CMatrixUI() { TakeThemeTextColours(ThemeNo()); }

void CMatrixUI::TakeThemeTextColours(int theme)
{
    const uint32_t colour = GetThemeColorStyle(theme, kThemeFront).selected;
    m_textColors.normal = m_textColors.highlight = m_textColors.selected = colour;
}

void CMatrixUI::LogRefused(long long rows, long long columns, const char* source) const
{
    DebugLoger(__FILE__, __LINE__, "TNC::CMatrixUI", true)
        .printA("matrix \"%s\" (%s): %lld x %lld is more than %lld elements; refused", GetVarName().c_str(),
                source ? source : "code", rows, columns, kMaxElements);
}

void CMatrixUI::SetMtrixDatas(std::vector<double>& values, int rows, int columns, int refresh)
{
    if (rows < 1 || columns < 1)
        return;
    if (!ShapeFits(rows, columns)) {
        LogRefused(rows, columns, nullptr);
        return;
    }
    if (&values != &m_values)
        m_values = values;
    const size_t count = size_t(rows) * size_t(columns);
    if (m_values.size() < count)
        m_values.resize(count, 0.0);
    m_rows = rows;
    m_columns = columns;
    if (refresh)
        Refresh(0);
}

void CMatrixUI::FillAllWithValue(double x, int refresh)
{
    std::fill(m_values.begin(), m_values.end(), x);
    if (refresh)
        Refresh(0);
}

void CMatrixUI::Addition(const CMatrixUI* a, const CMatrixUI* b)
{
    if (!a || !b || a->m_rows != b->m_rows || a->m_columns != b->m_columns)
        return;
    const size_t count = size_t(a->m_rows) * size_t(a->m_columns);
    std::vector<double> sum(count);
    for (size_t i = 0; i < count; ++i)
        sum[i] = a->m_values[i] + b->m_values[i];
    m_values.swap(sum);
    m_rows = a->m_rows;
    m_columns = a->m_columns;
}

void CMatrixUI::Multiply(const CMatrixUI* a, const CMatrixUI* b)
{
    if (!a || !b || a->m_columns != b->m_rows)
        return;
    const int rows = a->m_rows, columns = b->m_columns, inner = a->m_columns;
    if (rows > 0 && columns > 0 && !ShapeFits(rows, columns)) {
        LogRefused(rows, columns, "product");
        return;
    }
    const size_t count = size_t(rows > 0 ? rows : 0) * size_t(columns > 0 ? columns : 0);
    std::vector<double> product(count, 0.0);
    // Row by row, walking b's rows in order: each element of a scales one row of b.
    for (int r = 0; r < rows; ++r) {
        double* out = product.data() + size_t(r) * size_t(columns);
        const double* left = a->m_values.data() + size_t(r) * size_t(inner);
        for (int k = 0; k < inner; ++k) {
            const double factor = left[k];
            const double* right = b->m_values.data() + size_t(k) * size_t(columns);
            for (int c = 0; c < columns; ++c)
                out[c] += factor * right[c];
        }
    }
    m_values.swap(product);
    m_rows = rows;
    m_columns = columns;
}

void CMatrixUI::PrintToFile(FILE* stream) const
{
    if (!stream || m_rows < 1 || m_columns < 1)
        return;
    std::fprintf(stream, "%d x %d\n", m_rows, m_columns);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c)
            std::fprintf(stream, "0x%02x, ", unsigned(PrintedInt(At(r, c))));
        std::fputc('\n', stream);
    }
}

void CMatrixUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    if (m_flags & UseParColorText)
        return;
    TakeThemeTextColours(theme);
    SetControlColorsStyle(ColorSceneText, m_textColors);
}

void CMatrixUI::ApplyMatrixText(const char* text, const char* end, const char* source)
{
    std::vector<double> values;
    int rows = 0, columns = 0;
    if (!ReadMatrixText(text, end, values, rows, columns) || rows < 1 || columns < 1)
        return;
    if (!ShapeFits(rows, columns)) {
        LogRefused(rows, columns, source);
        return;
    }
    // Taken over rather than copied: the text may hold millions of elements.
    m_values.swap(values);
    SetMtrixDatas(m_values, rows, columns, 0);
}

void CMatrixUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        ApplyMatrixText(value.c_str(), nullptr, "text");
    } else if (name.compare_no_case("precision") == 0) {
        const int precision = value.toInt(true);
        if (precision >= 0)
            m_precision = precision;
    } else if (name.compare_no_case("datafile") == 0) {
        // The builder has resolved the path beside the layout file; the read keeps its size cap.
        std::vector<char> bytes;
        if (ReadLayoutDataFile(value.c_str(), bytes) && !bytes.empty())
            ApplyMatrixText(bytes.data(), bytes.data() + bytes.size() - 1, value.c_str());
    } else {
        CControlUI::ShellAttribute(name, value);
    }
}

int CMatrixUI::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int CMatrixUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_QUERY_MODAL && wparam)
        *reinterpret_cast<int*>(wparam) = 1;
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

int CMatrixUI::DoPaint(ISurface* surface, RECT*)
{
    if (m_rows < 1 || m_columns < 1 || !surface)
        return 0;
    const RECT panel{m_rect.left + kPictureInset, m_rect.top + kPictureInset, m_rect.right - kPictureInset,
                     m_rect.bottom - kPictureInset};
    // A control smaller than the insets has no room for the picture.
    if (panel.right <= panel.left || panel.bottom <= panel.top)
        return 1;
    ShadowInfo shadow;
    shadow.offsetX = shadow.offsetY = 5;
    shadow.spreadX = shadow.spreadY = 3;
    shadow.blurX = shadow.blurY = 15;
    shadow.inset = 1;
    shadow.colour = GColor(15, 100, 200, 255);
    GPathInlineStorage<32> outline;
    outline.PathRect(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top, kPanelRadius,
                     kPanelRadius, kPanelRadius, kPanelRadius, kPanelRadius, kPanelRadius, kPanelRadius,
                     kPanelRadius);
    PathTransInfo info;
    info.path = &outline;
    surface->BeginShadow(&shadow);
    surface->FillPath(info, GColor(0, 0, 0, 255), 0);
    surface->EndShadow(&info);
    // Looked up at each paint: the registry may be replaced while the control lives.
    CResourceGraphics* resources = ResourceGraphics();
    GImage* image = resources ? resources->GetSGImage(TnStringA("21")) : nullptr;
    if (image) {
        POINT corners[4] = {{panel.left, panel.top + 200},
                            {panel.right, panel.top + 100},
                            {panel.right, panel.bottom - 100},
                            {panel.left, panel.bottom}};
        surface->DrawImagePerspective(corners, image, nullptr, nullptr);
    }
    return 1;
}

}  // namespace TNC
