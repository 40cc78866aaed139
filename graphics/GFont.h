// The toolkit's font: a UTF-8 face, a point size and style bits turned into a GDI font, with
// measuring and glyph outlines; and the process-wide font cache that owns every font it holds.
#pragma once

#include "foundation/TnString.h"
#include "win32/WinGdiTypes.h"

#include <map>
#include <vector>

class TextMultilineInfo;

namespace TNC {

class GPathStorage;

enum SGFontStyle { SGFontRegular = 0, SGFontBold = 1, SGFontItalic = 2, SGFontUnderline = 4 };

// Default-font size levels, level 1 the largest.
enum FONT_SIZE_LEVEL {
    FONT_SIZE_LEVEL_1 = 1, FONT_SIZE_LEVEL_2, FONT_SIZE_LEVEL_3, FONT_SIZE_LEVEL_4, FONT_SIZE_LEVEL_5,
    FONT_SIZE_LEVEL_6, FONT_SIZE_LEVEL_7, FONT_SIZE_LEVEL_8, FONT_SIZE_LEVEL_9, FONT_SIZE_LEVEL_10,
    FONT_SIZE_LEVEL_11, FONT_SIZE_LEVEL_12
};

class GFont {
public:
    // Style bits.
    static constexpr unsigned kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8;

    GFont() = default;
    ~GFont();
    GFont(const GFont&) = delete;
    GFont& operator=(const GFont&) = delete;

    // Sizes by the system point scale. A null or empty face does nothing.
    void CreateFontObject(const char* face, int size, unsigned style);
    // Rebuilds at size x factor unless that gives the pixel height already in use.
    void ChangeSizeWithDPI(double factor);

    const TnStringA& FontName() const { return m_face; }
    int FontPixelHeight() const { return m_pixelHeight; }
    int FontPointHeight() const { return m_pointHeight; }
    unsigned FontStyle() const { return m_style; }
    HFONT FontHandle() const { return m_handle; }
    const LOGFONTA& LogFont() const { return m_logFont; }

    // A negative length means the whole text.
    SIZE GetTextSize(const char* text, int length) { return GetTextSizeA(text, length); }
    SIZE GetTextSizeA(const char* text, int length);
    SIZE GetTextSizeW(const char16_t* text, int length);
    // Appends one width per UTF-8 character; widths is not cleared.
    void GetTextCharsSize(const char* text, std::vector<int>& widths);
    // Appends the outlines (y down, first baseline on y = 0); returns the total advance.
    int GetTextGlyph(GPathStorage& path, const char* text, int length, int spacing);
    // Measures each "\n"-separated line into info; returns the lines added.
    int GetTextSizeWithNewline(const char* text, int length, TextMultilineInfo* info, int countOnly);

private:
    void Rebuild(double factor);
    // Under the font lock: makes this font the measuring DC's font.
    HDC SelectIntoMeasuringDC();
    // Measures again while the result is empty, at most ten more times.
    template <typename Measure>
    SIZE MeasureWithRetry(HDC dc, Measure measure);

    TnStringA m_face;
    int m_size = 0;
    int m_pixelHeight = 13;
    int m_pointHeight = 17;
    unsigned m_style = 0;
    HFONT m_handle = nullptr;
    LOGFONTA m_logFont{};
};

// Owns every font it holds; the pointers it hands out stay valid until the cache is destroyed.
class CResourceFont {
public:
    static constexpr int kLevels = 12;

    CResourceFont() = default;
    ~CResourceFont();
    CResourceFont(const CResourceFont&) = delete;
    CResourceFont& operator=(const CResourceFont&) = delete;

    // Style 0, 1, 2 or 4 and level 1-12, else null. Created on first request.
    GFont* GetDefaultFont(int style, int level);
    // Index 0-11 replaces the font of level index + 1.
    void UpdateDefaultFont(int style, unsigned index, GFont* font);
    GFont* GetFont(const char* key);
    // Key "<face><size>" then I, U, B or "_" for italic, underline and bold.
    GFont* GetFont(const char* face, int size, unsigned style);
    void AddFont(const char* name, GFont* font);
    void ChangeFontSizeWithDPI(double factor);

private:
    // Row of a default style, -1 for others.
    static int StyleRow(int style);
    // Replaced fonts may still be drawn with by controls that borrowed them.
    void Retire(GFont* font);

    GFont* m_defaults[4][kLevels] = {};
    std::map<TnStringA, GFont*> m_fonts;
    std::vector<GFont*> m_retired;
};

void InstallResourceFont(CResourceFont* cache);
CResourceFont* ResourceFont();

namespace UtilsFont {

void AddFont(const char* name, GFont* font);
GFont* GetDefaultFont(int style, int level);
GFont* GetHFont(const char* key);
GFont* GetHFont(const char* face, int size, unsigned style);
// One character per row: (widest character, sum of heights).
SIZE GetStringSizeByVerChina(GFont* font, const char* text);

}  // namespace UtilsFont

}  // namespace TNC
