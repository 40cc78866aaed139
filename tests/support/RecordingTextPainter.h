// A text back end for headless tests: every character (UTF-8 code point or UTF-16 unit) is a
// fixed cell, and every drawing call is recorded with its text as UTF-8.
#pragma once

#include "surface/GSurfacePainter.h"

#include <string>
#include <vector>

// Each DoPaint* and SetPainterClipRect call is built by Make and appended to calls in call order;
// nothing is drawn.
class RecordingTextPainter : public TNC::GSurfacePainter {
public:
    struct Call {
        std::string op;  // the member's name
        int x = 0, y = 0;
        RECT box{0, 0, 0, 0};  // DoPaintText*, SetPainterClipRect (x, y, width, height)
        std::string text;
        uint32_t colour = 0;
        unsigned format = 0;
        float angle = 0;
        // Set only by SetPainterClipRect; text calls leave it false.
        bool scoped = false;
        // The ox and oy arguments each call receives, kept unchanged.
        int originX = 0, originY = 0;
    };

    int cellWidth = 8;
    int cellHeight = 16;
    std::vector<Call> calls;

    // Returns the previous font so the caller can restore it; the painter does not own either
    // font.
    TNC::GFont* SelectPainterFont(TNC::GFont* font) override
    {
        TNC::GFont* previous = currentFont;
        currentFont = font;
        return previous;
    }
    SIZE GetTextSize(const char* text, int length) override { return GetTextSizeA(text, length); }
    SIZE GetTextSizeA(const char* text, int length) override { return Measure(Utf8(text, length)); }
    // A null text or zero length gives {0, 0}. A negative length counts units up to the first zero
    // unit; otherwise it counts exactly length units, with no conversion.
    SIZE GetTextSizeW(const char16_t* text, int length) override
    {
        if (!text || length == 0)
            return SIZE{0, 0};
        size_t n = 0;
        while (length < 0 ? text[n] != 0 : n < static_cast<size_t>(length))
            ++n;
        return Cells(static_cast<int>(n));
    }
    void SetPainterClipRect(int x, int y, int w, int h, bool scoped, int ox, int oy) override
    {
        // Colour and format are zero, since a clip change has neither.
        Call call = Make("SetPainterClipRect", x, y, std::string(), 0, 0, ox, oy);
        call.box = RECT{x, y, w, h};
        call.scoped = scoped;
        calls.push_back(call);
    }
    void DoPaintTextMultiLine(int x, int y, TextMultilineInfo*, uint32_t colour, unsigned format, int ox,
                              int oy) override
    {
        // The multi-line info is not read, so the recorded text is empty.
        calls.push_back(Make("DoPaintTextMultiLine", x, y, std::string(), colour, format, ox, oy));
    }
    void DoPaintTextOutW(int x, int y, const char16_t* text, int length, uint32_t colour, unsigned format, int ox,
                         int oy) override
    {
        calls.push_back(Make("DoPaintTextOutW", x, y, Narrow(text, length), colour, format, ox, oy));
    }
    void DoPaintTextOutA(int x, int y, const char* text, int length, uint32_t colour, unsigned format, int ox,
                         int oy) override
    {
        calls.push_back(Make("DoPaintTextOutA", x, y, Utf8(text, length), colour, format, ox, oy));
    }
    void DoPaintTextOut(int x, int y, const char* text, int length, uint32_t colour, unsigned format, int ox,
                        int oy) override
    {
        // Unlike RecordingSurface, the A and plain variants keep separate names here, so a test
        // can tell which one was called.
        calls.push_back(Make("DoPaintTextOut", x, y, Utf8(text, length), colour, format, ox, oy));
    }
    void DoPaintTextW(RECT* box, const char16_t* text, int length, uint32_t colour, unsigned format, int ox,
                      int oy) override
    {
        // The box's top-left corner becomes x and y, and the whole box is kept in box.
        AddBoxed("DoPaintTextW", box, Narrow(text, length), colour, format, ox, oy);
    }
    void DoPaintTextA(RECT* box, const char* text, int length, uint32_t colour, unsigned format, int ox,
                      int oy) override
    {
        AddBoxed("DoPaintTextA", box, Utf8(text, length), colour, format, ox, oy);
    }
    void DoPaintText(RECT* box, const char* text, int length, uint32_t colour, unsigned format, int ox,
                     int oy) override
    {
        AddBoxed("DoPaintText", box, Utf8(text, length), colour, format, ox, oy);
    }
    void DoPaintTextAngleW(int x, int y, float angle, const char16_t* text, int length, uint32_t colour,
                           unsigned format, int ox, int oy) override
    {
        calls.push_back(Make("DoPaintTextAngleW", x, y, Narrow(text, length), colour, format, ox, oy));
        // Only the angle variants set it; every other call keeps zero.
        calls.back().angle = angle;
    }
    void DoPaintTextAngleA(int x, int y, float angle, const char* text, int length, uint32_t colour,
                           unsigned format, int ox, int oy) override
    {
        calls.push_back(Make("DoPaintTextAngleA", x, y, Utf8(text, length), colour, format, ox, oy));
        calls.back().angle = angle;
    }
    void DoPaintTextAngle(int x, int y, float angle, const char* text, int length, uint32_t colour,
                          unsigned format, int ox, int oy) override
    {
        calls.push_back(Make("DoPaintTextAngle", x, y, Utf8(text, length), colour, format, ox, oy));
        calls.back().angle = angle;
    }

    // The texts drawn so far, in order (clip changes left out).
    std::vector<std::string> DrawnTexts() const
    {
        // Multi-line calls show up as empty strings, so the list matches the order of the text
        // calls one to one.
        std::vector<std::string> texts;
        for (const Call& call : calls)
            if (call.op != "SetPainterClipRect")
                texts.push_back(call.text);
        return texts;
    }

private:
    // A null text gives an empty string, a negative length reads up to the terminator, and any
    // other length takes exactly that many bytes.
    static std::string Utf8(const char* text, int length)
    {
        if (!text)
            return std::string();
        return length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
    }
    // ASCII units as they are, every other unit as '?': enough to read recorded texts.
    static std::string Narrow(const char16_t* text, int length)
    {
        std::string out;
        for (int i = 0; text && (length < 0 ? text[i] != 0 : i < length); ++i)
            out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
        return out;
    }
    SIZE Cells(int count) const
    {
        // An empty text measures {0, 0}; every other text is one cell high.
        return count > 0 ? SIZE{count * cellWidth, cellHeight} : SIZE{0, 0};
    }
    SIZE Measure(const std::string& text) const
    {
        // "né" is three bytes in UTF-8 but gives a count of 2, since its second byte of é is a
        // continuation byte.
        int count = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80)  // not a continuation byte
                ++count;
        return Cells(count);
    }
    // Fills the fields that every recorded call shares; box, angle and scoped are set afterwards
    // by the callers that need them.
    static Call Make(const char* op, int x, int y, std::string text, uint32_t colour, unsigned format, int ox, int oy)
    {
        Call call;
        call.op = op;
        call.x = x;
        call.y = y;
        call.text = std::move(text);
        call.colour = colour;
        call.format = format;
        call.originX = ox;
        call.originY = oy;
        return call;
    }
    void AddBoxed(const char* op, RECT* box, std::string text, uint32_t colour, unsigned format, int ox, int oy)
    {
        // With a null box the position is (0, 0) and box keeps its zero value.
        calls.push_back(Make(op, box ? box->left : 0, box ? box->top : 0, std::move(text), colour, format, ox, oy));
        if (box)
            calls.back().box = *box;
    }
};
