// Cells: the slots of the data views (list-box items, table cells, tree row cells, column
// headers, chart elements). A cell carries a rectangle, a state byte, a name, the node data it
// shows (and one drawn underneath), a bound action and an optional compiled script, and tells
// its host when it needs repainting. The check-box part and the filter description are bases
// of the checkable items and the column-header cell. UI thread only.
#pragma once

#include "foundation/TnString.h"
#include "framework/EventInterfaces.h"
#include "framework/FrameworkHooks.h"
#include "uicontrol/CNodeData.h"
#include "uicontrol/CSelectState.h"
#include "win32/WinTypes.h"

#include <cstdint>
#include <memory>

namespace TNC {

class ISurface;
struct PathTransInfo;

// A cell's state byte. Bits 0x04 to 0x20 belong to the cell's owner; 0x80 is kept as it is.
using ItemState = uint8_t;
enum ItemStateBits : uint8_t {
    ItemState_Enable = 0x01,    // the content is drawn in the normal state
    ItemState_Visible = 0x02,   // owners skip invisible cells
    ItemState_Editable = 0x40,  // the owner may open an editor on the cell
};
// Keeps 0x40 and 0x80, clears the owner's bits, sets enable and visible.
void InitItemState(ItemState& state);

class CNodeCell {
public:
    CNodeCell() { InitItemState(m_state); }
    explicit CNodeCell(std::shared_ptr<CNodeData> data) : m_data(std::move(data)) { InitItemState(m_state); }
    // Owners delete derived cells through this class.
    virtual ~CNodeCell() = default;
    CNodeCell(const CNodeCell&) = delete;
    CNodeCell& operator=(const CNodeCell&) = delete;

    void SetRect(int x, int y, int width, int height) { m_rect = RECT{x, y, x + width, y + height}; }
    RECT CellRect() const { return m_rect; }
    // The right and bottom edges count as inside.
    int PtInCell(POINT pt) const;
    // Rectangle and state back to their defaults; content, name, action and script stay.
    void Clear();

    ItemState& GetNodeState() { return m_state; }
    TnStringA& Name() { return m_name; }
    void SetName(TnStringA name) { m_name = name; }

    std::shared_ptr<CNodeData>& GetNodeData() { return m_data; }
    void SetNodeData(std::shared_ptr<CNodeData> data) { m_data = std::move(data); }
    std::shared_ptr<CNodeData>& GetBackNodeData() { return m_back; }
    void SetBackNodeData(std::shared_ptr<CNodeData> data) { m_back = std::move(data); }
    // Gives data the element layout and adds it to the content: the first becomes the content,
    // later ones go into the content when it is a list, else the content is wrapped into a new
    // horizontal list [old content, data].
    void AddNodeData(std::shared_ptr<CNodeData> data, int width, int height, SizeMode widthMode,
                     SizeMode heightMode);
    // As AddNodeData, inserting at index (an index past the list's end drops data).
    void InsertNodeData(int index, std::shared_ptr<CNodeData> data, int width, int height, SizeMode widthMode,
                        SizeMode heightMode);

    void BindAction(std::shared_ptr<IActionNotify> action) { m_action = std::move(action); }
    std::shared_ptr<IActionNotify> ActionOfNode() const { return m_action; }
    // Replaces the script by the compiled text; a text that compiles to no statement leaves the
    // cell without one. A null or empty text changes nothing.
    void SetSyntaxAst(const char* script);
    // The script, then the action.
    void DoNodeAction();

    // Borrowed; it must outlive the cell or be reset first.
    void SetNotifyHandler(IEventHandler* handler) { m_notify = handler; }
    // UIMSG_REFRESH_HOST: the host control repaints itself.
    void NeedUpdateHostUI();
    // UIMSG_CELL_CHANGED with this cell.
    void NeedUpdateUI();
    // The handler's answer; 0 without one.
    int NotifyMsg(UINT message, WPARAM wparam, LPARAM lparam);

    // The background, then the content, in state 3 when state is 3 or the cell is disabled and
    // in state 0 otherwise. The visible bit is the owner's to test.
    void OnDrawNodeCell(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans);
    // "state": flag words "enable", "visible", "editable", each set or, after "-" or "~", cleared.
    void ShellNodeCellAttribute(const TnStringA& name, const TnStringA& value);

private:
    template <typename Add>
    void AddOrWrap(std::shared_ptr<CNodeData> data, Add add);

    RECT m_rect{0, 0, 0, 0};
    ItemState m_state = 0;
    TnStringA m_name;
    IEventHandler* m_notify = nullptr;
    std::shared_ptr<CNodeData> m_back;
    std::shared_ptr<CNodeData> m_data;
    std::shared_ptr<IActionNotify> m_action;
    ControlScript m_command{nullptr, nullptr};
};

// A table cell.
class CNodeSpanCell : public CNodeCell {
public:
    using CNodeCell::CNodeCell;
    void SetMergeSpanYOffset(int) {}
};

// The check box of a checkable thing: where it is drawn, its state, and the action every real
// change of the state runs.
class CheckBoxMode {
public:
    void SetCheckBoxRect(int x, int y, int width, int height) { m_checkRect = RECT{x, y, x + width, y + height}; }
    RECT CheckBoxRect() const { return m_checkRect; }
    int PtInCheckBox(POINT pt) const;
    SelectState CheckState() const { return m_checkState; }
    // Runs the check action (synchronously) only when the state changes.
    void SetCheckState(SelectState state);
    void SetCheckBoxAction(const std::shared_ptr<IActionNotify>& action) { m_checkAction = action; }

private:
    RECT m_checkRect{0, 0, 0, 0};
    SelectState m_checkState = SelectState_Unchecked;
    std::shared_ptr<IActionNotify> m_checkAction;
};

// A list-box item with a check box.
class CCheckBoxCell : public CNodeCell, public CheckBoxMode {
public:
    using CNodeCell::CNodeCell;
};

// How a column filters: a type (its values are the header's), a numeric range and a text.
class MatchFeatures {
public:
    using MATCH_TYPE = int;

    MATCH_TYPE MatchType() const { return m_type; }
    void SetMatchType(MATCH_TYPE type) { m_type = type; }
    TnStringA& MatchText() { return m_text; }
    void SetMatchText(const TnStringA& text) { m_text = text; }
    void GetMatchNumRange(int64_t& low, int64_t& high) const
    {
        low = m_low;
        high = m_high;
    }
    // Ignored (the old range stays) when high < low.
    void SetMatchNumRange(int64_t low, int64_t high);

private:
    MATCH_TYPE m_type = 0;
    int64_t m_low = 0;
    int64_t m_high = 0;
    TnStringA m_text;
};

}  // namespace TNC
