/*
 * Implements the cell: point tests, state reset, growing its content from one node into a
 * horizontal list, script then action dispatch, notifications to a borrowed handler, drawing, and
 * the "state" attribute, with the check-box state and filter range last. The content helpers rely
 * on CNodeData's child calls answering 0 for a non-container, which is what makes a cell wrap its
 * content into a list.
 */
#include "uicontrol/CNodeCell.h"

#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "uicontrol/CNodeDataLists.h"

#include <string>

namespace TNC {

void InitItemState(ItemState& state)
{
    // The mask 0xC0 keeps the editable and top bits, so 0xFF becomes 0xC3 and 0x3C becomes 0x03.
    state = static_cast<ItemState>((state & 0xC0) | ItemState_Enable | ItemState_Visible);
}

// [SECTION] Cell

int CNodeCell::PtInCell(POINT pt) const { return UtilsRect::PointInRect(&m_rect, pt); }

void CNodeCell::Clear()
{
    m_rect = RECT{0, 0, 0, 0};
    InitItemState(m_state);
}

template <typename Add>
void CNodeCell::AddOrWrap(std::shared_ptr<CNodeData> data, Add add)
{
    if (!m_data) {
        m_data = std::move(data);
        return;
    }
    // add receives a copy of data rather than the moved value, so after a 0 answer the same node
    // is still at hand for the new list.
    if (add(*m_data, data))
        return;
    // Not a container (or nothing to add): the content becomes the first child of a new list.
    auto list = std::make_shared<CNodeDataLists>(LayoutBox_Horizontal);
    // The old content goes in first and stays child 0; the list becomes the content only after
    // both adds.
    list->AddChildNodeData(m_data);
    add(*list, std::move(data));
    m_data = std::move(list);
}

void CNodeCell::AddNodeData(std::shared_ptr<CNodeData> data, int width, int height, SizeMode widthMode,
                            SizeMode heightMode)
{
    if (data)
        data->SetElementLayout(width, height, widthMode, heightMode);
    AddOrWrap(std::move(data),
              [](CNodeData& content, std::shared_ptr<CNodeData> child) { return content.AddChildNodeData(child); });
}

void CNodeCell::InsertNodeData(int index, std::shared_ptr<CNodeData> data, int width, int height,
                               SizeMode widthMode, SizeMode heightMode)
{
    if (data)
        data->SetElementLayout(width, height, widthMode, heightMode);
    AddOrWrap(std::move(data), [index](CNodeData& content, std::shared_ptr<CNodeData> child) {
        return content.InsertChildNodeData(index, child);
    });
}

void CNodeCell::SetSyntaxAst(const char* script)
{
    if (!script || !*script)
        return;
    // The old script is released before compiling, so a text that compiles to nothing leaves no
    // script rather than the old one.
    m_command.reset();
    m_command = CompileControlScript(script);
}

void CNodeCell::DoNodeAction()
{
    RunControlScript(m_command.get());
    if (m_action)
        m_action->DoAction();
}

void CNodeCell::NeedUpdateHostUI() { NotifyMsg(UIMSG_REFRESH_HOST, 0, 0); }

// The cell's own address travels in wparam so the handler can tell which cell changed.
void CNodeCell::NeedUpdateUI() { NotifyMsg(UIMSG_CELL_CHANGED, reinterpret_cast<WPARAM>(this), 0); }

int CNodeCell::NotifyMsg(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_notify ? m_notify->OnMessageHandler(message, wparam, lparam) : 0;
}

void CNodeCell::OnDrawNodeCell(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                               PathTransInfo* trans)
{
    // For an enabled cell, any state other than 3 is passed on as 0.
    const int passed = (state == 3 || !(m_state & ItemState_Enable)) ? 3 : 0;
    if (m_back)
        m_back->OnDrawNodeData(surface, passed, rect, colour, format, trans);
    if (m_data)
        m_data->OnDrawNodeData(surface, passed, rect, colour, format, trans);
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipSpace(const char* p)
{
    // Stops at the terminator, since '\0' is not a space.
    while (IsSpace(*p))
        ++p;
    return p;
}

}  // namespace

void CNodeCell::ShellNodeCellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("state") != 0)
        return;
    static const struct {
        const char* word;
        ItemState bit;
    } kWords[] = {{"editable", ItemState_Editable}, {"visible", ItemState_Visible}, {"enable", ItemState_Enable}};
    // Only the named bits change and the rest keep their values, so "visible, -enable" sets 0x02
    // and clears 0x01.
    for (const std::string& item : UtilsString::SplitWithCharA(value.c_str(), ",;|")) {
        const char* p = SkipSpace(item.c_str());
        const bool clear = *p == '-' || *p == '~';
        if (clear)
            p = SkipSpace(p + 1);
        if (*p == '+')
            p = SkipSpace(p + 1);
        for (const auto& word : kWords) {
            // The rest of the item must equal the word, case ignored; an unknown word changes
            // nothing.
            if (TnStringA(p).compare_no_case(word.word) != 0)
                continue;
            if (clear)
                m_state = static_cast<ItemState>(m_state & ~word.bit);
            else
                m_state = static_cast<ItemState>(m_state | word.bit);
        }
    }
}

// [SECTION] Check box and filter

int CheckBoxMode::PtInCheckBox(POINT pt) const { return UtilsRect::PointInRect(&m_checkRect, pt); }

void CheckBoxMode::SetCheckState(SelectState state)
{
    // Setting the same state again runs no action.
    if (state == m_checkState)
        return;
    m_checkState = state;
    if (m_checkAction)
        m_checkAction->DoAction();
}

void MatchFeatures::SetMatchNumRange(int64_t low, int64_t high)
{
    // low equal to high is accepted as a one-value range.
    if (high < low)
        return;
    m_low = low;
    m_high = high;
}

}  // namespace TNC
