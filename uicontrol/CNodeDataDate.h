// Date and date-time cell contents, kept as the integers yyyymmdd and hhmmss, printed as
// "2024-03-05" and "2024-03-05 10:20:30".
#pragma once

#include "uicontrol/CNodeData.h"

namespace TNC {

class CNodeDataDate : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataDate)

    explicit CNodeDataDate(long value = 0) : m_value(static_cast<int>(value)) {}
    // Truncated toward zero (held inside int).
    void SetValue(double value);
    int GetValue() const { return m_value; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    // Year, month and day separated by "/" (or by "-", as printed); missing numbers count 0.
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;

private:
    int m_value;
};

// Made by the class registry as 1901-02-23 00:00:00.
class CNodeDataDateTime : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataDateTime)

    explicit CNodeDataDateTime(long date = 19010223, long time = 0)
        : m_date(static_cast<int>(date)), m_time(static_cast<int>(time))
    {
    }
    void SetValue(long date, long time)
    {
        m_date = static_cast<int>(date);
        m_time = static_cast<int>(time);
    }
    int GetDate() const { return m_date; }
    int GetTime() const { return m_time; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    // Six numbers separated by "/", ":", " " (or "-", as printed): date, then time.
    void EditorToNodeData(const TnStringA& text) override;
    // Integer: date x 1000000 + time; number: 0.
    void GetValueData(DataType type, ValuePack& out) override;

private:
    int m_date;
    int m_time;
};

}  // namespace TNC
