// The single-line text edit: one CEditLine beside its own CEditLineStyle. Typing, code points and
// input-method text, caret keys with Shift selection, mouse selection, horizontal scrolling after
// caret moves, clipboard, number checks and clamping, commits to a commit target, undo, a
// placeholder while empty, a proportion bar behind the text and node data around it.
#pragma once

#include "uicontrol/CControlUI.h"
#include "uicontrol/CEditLine.h"
#include "uicontrol/CEditLineStyle.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace TNC {

class CNodeDataLists;

class CEditTextUI : public CControlUI, public CEditLineStyle, public CEditLine {
    UI_DECLARE_RUNTIME_CLASS(CEditTextUI)

public:
    CEditTextUI();
    ~CEditTextUI() override;

    // [SECTION] Text
    // From another thread the change is handed to the UI thread.
    void SetEditText(const char* text, int refresh);
    // Inserts through the input checks and the limit; true when anything went in.
    bool InsertChars(int pos, const char* text, int len, int refresh);
    void Clear(int refresh);
    void GetEditText(TnStringA& out);
    // Octal, hexadecimal and binary texts read as unsigned 64-bit integers (group spaces
    // skipped); others as decimal numbers in the C locale.
    double GetNumber();
    void SetNumber(double value, int silent);
    void SetBackgroundProgressValue(float progress) { m_progress = progress; }
    float GetBackgroundProgressValue() const { return m_progress; }
    void SelectSessionAll(int select, int refresh);
    int MoveChars(int delta);
    void MoveCurLast();
    void SaveCurrentRollBack();
    void DoRollBack();
    std::shared_ptr<CNodeDataLists> GetHeadNodeDataList();
    std::shared_ptr<CNodeDataLists> GetTailNodeDataList();
    RECT GetEditClient();
    bool DestoryCaretCursor() { return false; }
    int GetScrollOffset() const { return m_scrollOffset; }
    // With the "undo" flag: steps back and forward; 0 when there is none.
    int Undo();
    int Redo();

    // [SECTION] Control overrides
    void GetControlValueText(BasicStringBufferA& out) override;
    void SetControlValueText(const TnStringA& text) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnSaveConfigSetting(XMLItemA* node) override;
    void OnLoadConfigSetting(XMLItemA* node) override;
    void OnFontChange() override;
    void OnControlSize() override;
    void OnShow(bool show) override;
    void OnCtrlKillFocus() override;
    void OnCtrlSetFocus() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;
    int GetRectTextView(RECT& rect) override;

protected:
    int DoInputChar(unsigned ch, LPARAM keyflags, int insert);
    int DoInputCharCodePoint(uint32_t codePoint);
    int DoInputCommitChar(const char* text, int bytes);
    int DoInputPreeditChar(const char* text, int bytes);
    int DeleteSession(int selectionOnly, int refresh);
    // Delete: the selection, else the cluster after the caret.
    int DeleteForward();
    void CopyString();
    void CutString();
    void PasteString();
    void SelectEnd(int pos, int scroll);
    int OnClickPoint(POINT point);
    void UpdateOffsetX(bool movingLeft);
    void UpdatePercentBarValue();
    void SendToCommitMSG(int commit);
    int GetScrollRangeX() { return GetLineWidth(); }
    void GetPrefixIconRect(RECT* rect);
    void GetSuffixIconRect(RECT* rect);
    // Text and geometry unlocked, for callers that hold the lock or run on the UI thread.
    double NumberOf(const std::string& text) const;
    void ReplaceTextLocked(const char* text);
    bool RunOnUIThread(std::function<void()> task);
    bool IsInputRefused() const;
    // Caret moves by keys: clusters, Home and End; Shift extends from the anchor.
    int MoveCaretTo(int pos, bool extend);
    void MeasureLocked(ISurface* surface);
    // Undo steps: a typed run is one step.
    enum class EditKind { None, Typing, Deleting, Other };
    void RememberUndo(EditKind kind);
    void ForgetUndo();

    std::string m_rollback;
    float m_progress = -1.0f;
    int m_dragAnchor = -1;
    int m_scrollOffset = 0;
    RECT m_textArea{0, 0, 0, 0};
    POINT m_lastMouse{0, 0};
    int m_dragSelecting = 0;
    std::shared_ptr<CNodeDataLists> m_outerList;
    std::shared_ptr<CNodeDataLists> m_headList;
    std::shared_ptr<CNodeDataLists> m_tailList;

private:
    struct UndoStep {
        std::string text;
        int caret;
    };
    std::deque<UndoStep> m_undo;
    std::deque<UndoStep> m_redo;
    int StepHistory(std::deque<UndoStep>& from, std::deque<UndoStep>& to);
    EditKind m_lastEdit = EditKind::None;
    int m_keyAnchor = -1;  // where a Shift selection by keys started
    bool m_withdrawing = false;  // hiding after a withdrawal
};

}  // namespace TNC
