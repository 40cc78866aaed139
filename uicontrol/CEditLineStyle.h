// The settings an edit's text lines read from their owner: text flags (input types, read-only,
// multi-line, display options), alignment, padding, spacing, limits, value range, precision,
// hex grouping, tips, the owner's counters, text rectangle and font slot, and the spin-lock word
// that guards the owner's text model.
#pragma once

#include "foundation/TnString.h"
#include "win32/WinTypes.h"

#include <atomic>
#include <cstdint>

namespace TNC {

class GFont;

// Text flags; the names are the words of the "input-type" attribute.
enum EditTextFlag : uint32_t {
    EditDecimal = 0x1,
    EditOctal = 0x2,
    EditHexadecimal = 0x4,
    EditBinary = 0x8,
    EditUppercase = 0x10,
    EditNoBlank = 0x20,
    EditScientific = 0x40,
    EditPassword = 0x80,
    EditReadOnly = 0x100,
    EditMultiline = 0x400,
    EditWordWarp = 0x800,
    EditNoModify = 0x1000,
    EditUndo = 0x4000,
    EditConsole = 0x8000,
    TextModified = 0x10000,  // run time only: a change not yet reported through the action
    ShowLineNumber = 0x20000,
    ShowLineMark = 0x40000,
    ShowPercentBar = 0x80000,
    RemoveLastZero = 0x100000,
};
// The input-type bits the input checks look at (Decimal to Password).
constexpr uint32_t EditInputTypeMask = 0xFF;

// Kinds of OnChangeUpdate.
enum EditChangeKind : unsigned { EditChangeWrapHeight = 1, EditChangeLineNumber = 2, EditChangeWordWarp = 3 };

struct PaddingInfo {
    int16_t left = 4;
    int16_t right = 4;
    int16_t top = 4;
    int16_t bottom = 4;
};

class CEditLineStyle {
public:
    // textRect and fontSlot are borrowed from the owner and may be null.
    CEditLineStyle(unsigned flags, RECT* textRect, GFont** fontSlot);
    CEditLineStyle(const CEditLineStyle&) = delete;
    CEditLineStyle& operator=(const CEditLineStyle&) = delete;

    // The owner's text view: the text rectangle less the scaled padding; 0 without a rectangle.
    virtual int GetRectTextView(RECT& rect);
    virtual void OnCheckContext() {}
    virtual void OnChangeUpdate(unsigned kind) { (void)kind; }

    uint32_t GetTextFlags() const { return m_textFlags; }
    // 1 only when every given bit is set.
    int IsTetxFlags(uint32_t bits) const { return (m_textFlags & bits) == bits ? 1 : 0; }
    int IsReadOnly() const { return IsTetxFlags(EditReadOnly); }
    // mode 0 sets, 1 clears, anything else does nothing.
    void ModifyTextFlags(uint32_t bits, unsigned mode);

    unsigned GetTextAlign() const { return m_align; }
    void SetTextAlign(unsigned align) { m_align = align; }
    PaddingInfo GetTextPadding() const { return m_padding; }
    void SetTextPadding(int16_t left, int16_t top, int16_t right, int16_t bottom);
    void SetExtraLeftInset(int inset) { m_extraLeftInset = inset; }
    int GetExtraLeftInset() const { return m_extraLeftInset; }

    GFont* GetPublicFont() const { return m_fontSlot ? *m_fontSlot : nullptr; }
    // Pixel height of the slot's font; 0 without one.
    int GetFontHeight() const;
    int GetDefaultLineHeight() const { return GetFontHeight() + m_lineSpacing; }
    int GetLineSpacingHeight() const { return m_lineSpacing; }
    void SetLineSpacingHeight(int spacing) { m_lineSpacing = spacing < 0 ? 0 : spacing; }

    int GetLimitMaxCount() const { return m_limit; }
    void SetLimitMaxCount(int limit)
    {
        if (limit > 0)
            m_limit = limit;
    }
    int GetPercision() const { return m_precision; }
    void SetPercision(int precision) { m_precision = precision; }
    double GetValueMin() const { return m_valueMin; }
    void SetValueMin(double value) { m_valueMin = value; }
    double GetValueMax() const { return m_valueMax; }
    void SetValueMax(double value) { m_valueMax = value; }
    bool IsRangeActive() const { return m_valueMin < m_valueMax; }
    int GetHexGroupCount() const { return m_hexGroup; }
    int GetUndoSize() const { return m_undoSize; }

    TnStringA GetTextTips() const { return m_tips; }
    void SetTextTips(const TnStringA& tips) { m_tips = tips; }
    void SetEditEmptyTextTips(TnStringA tips) { m_tips = tips; }

    int GetSelectRowCount() const { return m_selectedLines; }
    void SetSelectRowCount(int count) { m_selectedLines = count; }
    int GetChangeCount() const { return m_changeCount; }
    void AddChangeCount(int n) { m_changeCount += n; }
    void ResetChangeCount() { m_changeCount = 0; }
    int GetLastWrapWidth() const { return m_lastWrapWidth; }
    void SetLastWrapWidth(int width) { m_lastWrapWidth = width; }
    POINT GetBorderRound() const { return m_borderRound; }

    // The spin-lock word of the owner's text model (not re-entrant).
    std::atomic<int>& TextLock() { return m_lock; }

    // The edit attributes of layout files; unknown names are ignored.
    void ShellLineAttribute(const TnStringA& name, const TnStringA& value);

protected:
    ~CEditLineStyle() = default;  // always a base or member of its owner

private:
    friend struct EditStyleAttributes;
    void ApplyInputTypeList(const char* list);

    TnStringA m_tips;
    PaddingInfo m_padding;
    std::atomic<int> m_lock{0};
    uint32_t m_textFlags;
    int m_lineSpacing = 0;
    int m_limit = 0;
    int m_precision = -1;
    double m_valueMin = 0;
    double m_valueMax = 0;
    POINT m_borderRound{0, 0};
    int m_selectedLines = 0;
    int m_changeCount = 0;
    unsigned m_align;
    RECT* m_textRect;
    GFont** m_fontSlot;
    int m_hexGroup = -1;
    int m_lastWrapWidth = 0;
    int m_undoSize = 32;
    int m_extraLeftInset = 0;
};

}  // namespace TNC
