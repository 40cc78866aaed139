// The container kind of cell content: an ordered list of child node data laid out in a row, a
// column or a stack of layers, each child sized by its element layout. It is how a cell shows an
// icon beside a text beside a control, and how a legend lines up marks and labels. For value
// access (editing, sorting, printing) the list stands for one child, the value child.
#pragma once

#include "framework/ILayout.h"
#include "uicontrol/CNodeData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CNodeDataLists : public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataLists)

    // The most children one "element" of a layout file makes with "repeat".
    static constexpr int kMaxRepeat = 1000;

    explicit CNodeDataLists(LayoutBoxType type = LayoutBox_Horizontal) : m_boxType(type) {}

    void SetLayoutType(LayoutBoxType type) { m_boxType = type; }
    LayoutBoxType GetLayoutType() const { return m_boxType; }
    // A negative gap is ignored.
    void SetLayoutInterval(int gap);
    int GetLayoutInterval() const { return m_interval; }
    // Each value is kept in 16 bits.
    void SetPadding(int left, int top, int right, int bottom);
    void SetValueIndex(int index) { m_valueIndex = index; }
    void RemoveAll() { m_children.clear(); }

    int ChildCounts() override;
    std::shared_ptr<CNodeData> GetChildNode(int index) override;
    // A null child is refused (0); otherwise 1.
    int AddChildNodeData(std::shared_ptr<CNodeData> child) override;
    // 0 <= index <= count inserts before index; 1 also when the index is out of range and
    // nothing was inserted; a null child gives 0.
    int InsertChildNodeData(int index, std::shared_ptr<CNodeData> child) override;
    // 1 in every case.
    int RemoveChildNodeData(int index) override;

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    // Forwarded to the value child; nothing (Compare: -1) when the value index is out of range.
    void GetPrintText(BasicStringBufferA& out) override;
    void NodeDataToEditor(TnStringA& out) override;
    void EditorToNodeData(const TnStringA& text) override;
    int Compare(const char* text, int ignoreCase) override;
    void GetValueData(DataType type, ValuePack& out) override;
    // Adapt children's content sizes plus fixed children's values (unscaled); no gaps, no padding.
    unsigned int GetNodeAdaptWidth(const GFont* font) override;
    unsigned int GetNodeAdaptHeight(const GFont* font) override;
    void OnTranslateLanguage() override;
    // The first child's answer that is not null.
    CControlUI* HitTestCellControl(POINT pt) override;
    CControlUI* FindCellControl(const char* name) override;
    // An element whose tag contains "element" becomes "repeat" children of its "class" (a text
    // when the class is empty or unknown); one containing "Control" becomes hosted controls.
    void OnParseNodeData(XMLItemA* item, CControlUI* host) override;
    // "box-type", "interval", "padding", then the base's.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    struct Axis;
    void DrawLine(ISurface* surface, int state, const RECT& content, unsigned long colour, unsigned int format,
                  PathTransInfo* trans, bool vertical);
    CNodeData* ValueChild() const;

    int m_valueIndex = 0;
    std::vector<std::shared_ptr<CNodeData>> m_children;
    LayoutBoxType m_boxType;
    int m_interval = 3;
    // Left, right, top, bottom.
    int16_t m_padding[4] = {0, 0, 0, 0};
};

}  // namespace TNC
