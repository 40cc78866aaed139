// A matrix of doubles (rows x columns, row by row) given as text in the layout file ("text") or
// read from a data file ("datafile"), filled, added, multiplied and printed to a C stream. It
// paints a fixed placeholder picture, not the numbers, and answers the manager's modal query.
//
// Matrix text: a header up to the first line break or ":" whose first two numbers are the row
// and column counts (anything else in it is skipped, so "2 x 3" reads), then the elements, row
// by row, as every further number of the text.
#pragma once

#include "uicontrol/CControlUI.h"

#include <cstdio>
#include <vector>

namespace TNC {

class CMatrixUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CMatrixUI)

public:
    // A matrix of more elements is refused (one log line) and nothing changes; matrix text stops
    // reading elements there too.
    static constexpr long long kMaxElements = 10000000;

    // The parsed header and elements of a matrix text; false (nothing set) for a null or empty
    // text, a text without a header, or counts that are not positive whole numbers within the
    // element cap. Elements are appended to values (cleared first).
    static bool ReadMatrixText(const char* text, const char* end, std::vector<double>& values, int& rows,
                               int& columns);
    // True when rows x columns is a positive count within the element cap (no overflow).
    static bool ShapeFits(long long rows, long long columns);

    CMatrixUI();

    // Nothing for rows or columns below 1 or above the cap. The values are copied (unless they
    // are the control's own) and padded with zeros to rows x columns; extra values are kept.
    void SetMtrixDatas(std::vector<double>& values, int rows, int columns, int refresh);
    void FillAllWithValue(double x, int refresh);
    // Element-wise sum; nothing for a null operand or differing shapes. Either operand may be
    // this control.
    void Addition(const CMatrixUI* a, const CMatrixUI* b);
    // The matrix product a x b; nothing for a null operand, a's columns differing from b's rows,
    // or a product beyond the cap. Either operand may be this control.
    void Multiply(const CMatrixUI* a, const CMatrixUI* b);
    // "rows x columns", then each row as "0x%02x, " per element and a line break. Elements
    // become ints: NaN gives 0, values beyond the int range saturate, the rest are truncated.
    void PrintToFile(FILE* stream) const;

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetPrecision() const { return m_precision; }
    const std::vector<double>& GetValues() const { return m_values; }
    // (row, column), no bounds check.
    double At(int row, int column) const { return m_values[size_t(row) * size_t(m_columns) + size_t(column)]; }

    void ChangeThemeColors(int theme) override;
    // "text", "precision", "datafile"; the rest to the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    // The placeholder picture; 0 and nothing drawn while rows or columns are below 1.
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // The matrix text's shape and elements, or nothing (source names where it came from).
    void ApplyMatrixText(const char* text, const char* end, const char* source);
    // Logs a refused shape.
    void LogRefused(long long rows, long long columns, const char* source) const;
    void TakeThemeTextColours(int theme);

    std::vector<double> m_values;
    int m_rows = 0;
    int m_columns = 0;
    int m_precision = 0;
};

}  // namespace TNC
