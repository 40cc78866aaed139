// Number cell contents: an integer, an integer shown through a conversion, a double and a
// double drawn as a percentage bar. They take "text" (a number or "rand") and pass other names
// straight to CNodeData, so they read "layout" but not "font".
#pragma once

#include "uicontrol/CNodeDataText.h"

#include <functional>

namespace TNC {

class CNodeDataInt : public CNodeDataIconPrefix {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataInt)

    CNodeDataInt() = default;
    explicit CNodeDataInt(int value) : m_value(value) {}
    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

protected:
    int m_value = 0;
};

// An integer shown through a conversion; an empty conversion shows the number.
class CNodeDataEnum : public CNodeDataInt {
public:
    using Convert = std::function<TnStringA(int)>;
    CNodeDataEnum(int value, Convert convert) : CNodeDataInt(value), m_convert(std::move(convert)) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;

private:
    Convert m_convert;
};

class CNodeDataDouble : public CNodeDataIconPrefix {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataDouble)

    CNodeDataDouble() = default;
    explicit CNodeDataDouble(double value) : m_value(value) {}
    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    void GetValueData(DataType type, ValuePack& out) override;
    // "rand" gives 0.01 to 1.00 in steps of 0.01.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

protected:
    double m_value = 0.0;
};

// The value, clamped to 0..1, as a bar and a centred "37%" text.
class CNodeDataBarOfPercent : public CNodeDataDouble {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataBarOfPercent)

    CNodeDataBarOfPercent() = default;
    explicit CNodeDataBarOfPercent(double value) : CNodeDataDouble(value) {}
    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
};

}  // namespace TNC
