/*
 * Converts date and date-time node data between their packed integers and printed text. Drawing,
 * print text and editor text all use the same snprintf formatters. Editor text comes back through
 * ReadNumbers, which splits the text into numbers, and Combine, which packs three of them as
 * a*10000 + b*100 + c. The date-time kind keeps date and time as separate integers and joins them
 * only in GetValueData.
 */
#include "uicontrol/CNodeDataDate.h"

#include "foundation/UtilsStringNumeric.h"
#include "graphics/ISurface.h"

#include <cstdio>
#include <string>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataDate)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataDateTime)

namespace {

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// The numbers of an edited text. The printed form separates the date with "-", which the number
// reader would take as minus signs: it counts as a separator too.
NumericalValueList ReadNumbers(const TnStringA& text, const char* separators)
{
    std::string copy = text.c_str();
    for (char& c : copy)
        if (c == '-')
            c = separators[0];
    NumericalValueList numbers(0);
    numbers.ParseText(copy.c_str(), separators);
    return numbers;
}

int Combine(const NumericalValueList& numbers, int first)
{
    // Example: 2024, 3, 5 give 20240305; 10, 20, 30 from index 3 give 102030. The parts are not
    // range-checked, so a month of 13 is packed as it is.
    return TruncateToInt(numbers[first] * 10000 + numbers[first + 1] * 100 + numbers[first + 2]);
}

// The printed length (the buffer holds every value).
int PrintDate(char (&text)[64], int date)
{
    // The month is date/100 - year*100: 20240305 gives year 2024, then 202403 - 202400 = 3, and
    // the day is 5.
    const int year = date / 10000;
    return std::snprintf(text, sizeof(text), "%d-%02d-%02d", year, date / 100 - year * 100, date % 100);
}

int PrintDateTime(char (&text)[64], int date, int time)
{
    // The time splits the same way: 102030 gives hour 10, 1020 - 1000 = 20 minutes and 30 seconds.
    const int year = date / 10000, hour = time / 10000;
    return std::snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d:%02d", year, date / 100 - year * 100, date % 100, hour,
                  time / 100 - hour * 100, time % 100);
}

}  // namespace

// [SECTION] Date

void CNodeDataDate::SetValue(double value) { m_value = TruncateToInt(value); }

void CNodeDataDate::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                   PathTransInfo*)
{
    if (!surface || IsEmptyRect(rect))
        return;
    char text[64];
    // The length returned by snprintf is passed as the text length.
    surface->PaintText(&rect, text, PrintDate(text, m_value), colour, format);
}

void CNodeDataDate::GetPrintText(BasicStringBufferA& out)
{
    char text[64];
    PrintDate(text, m_value);
    out.append(text);
}

void CNodeDataDate::NodeDataToEditor(TnStringA& out)
{
    char text[64];
    PrintDate(text, m_value);
    out = text;
}

void CNodeDataDate::EditorToNodeData(const TnStringA& text) { m_value = Combine(ReadNumbers(text, "/"), 0); }

void CNodeDataDate::GetValueData(DataType type, ValuePack& out) { PackIntegerValue(m_value, type, out); }

// [SECTION] Date and time

void CNodeDataDateTime::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                       PathTransInfo*)
{
    if (!surface || IsEmptyRect(rect))
        return;
    char text[64];
    surface->PaintText(&rect, text, PrintDateTime(text, m_date, m_time), colour, format);
}

void CNodeDataDateTime::GetPrintText(BasicStringBufferA& out)
{
    char text[64];
    PrintDateTime(text, m_date, m_time);
    out.append(text);
}

void CNodeDataDateTime::NodeDataToEditor(TnStringA& out)
{
    char text[64];
    PrintDateTime(text, m_date, m_time);
    out = text;
}

void CNodeDataDateTime::EditorToNodeData(const TnStringA& text)
{
    // The space is a separator so the date and time halves split; numbers 0 to 2 form the date and
    // 3 to 5 the time.
    NumericalValueList numbers = ReadNumbers(text, "/: ");
    m_date = Combine(numbers, 0);
    m_time = Combine(numbers, 3);
}

void CNodeDataDateTime::GetValueData(DataType type, ValuePack& out)
{
    // Example: date 20240305 and time 102030 give 20240305102030; the int64_t cast keeps the
    // product from overflowing int.
    if (type == DataType_Int)
        out.integer = int64_t(m_date) * 1000000 + m_time;
    else if (type == DataType_Number)
        out.number = 0;
    else if (type == DataType_Text)
        NodeDataToEditor(out.text);
}

}  // namespace TNC
