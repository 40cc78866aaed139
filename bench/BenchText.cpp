// Text through the platform layer's GDI functions beside Cairo's toy text API. The workload: 300
// short texts (one to three words) and one 2,000-character paragraph, measured and drawn in
// 14-pixel "Arial" (fontconfig's substitute, the same file for both sides) into a 1920 x 1080
// 32-bit image. The layer draws the paragraph word-wrapped in a 600-pixel column
// (DT_WORDBREAK); Cairo's toy API does not wrap, so its side shows the same paragraph as lines
// broken at spaces beforehand, and the layer does the breaking on top. Measuring the paragraph
// is the wrapped height on the layer's side, the one-line extents on Cairo's. Counters: time per
// text ("per_text", seconds). The layer draws through its glyph cache (on by default).
#include "win32/Win32.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

// kPixels is both the GDI font height and Cairo's font size. It is negated below, so GDI takes it
// as the character height rather than the cell height. kColumn is the wrap width on both sides.
constexpr int kWidth = 1920, kHeight = 1080, kPixels = 14, kColumn = 600;
const char kFace[] = "Arial";

std::vector<std::string> ShortTexts()
{
    // The 22 entries are indexed modulo 22, so the count must match the array. Stepping by 7,
    // which shares no factor with 22, visits every entry before any repeats.
    static const char* const kWords[] = {"File", "Edit", "View", "Open", "Save as", "Cancel", "OK", "Apply",
                                         "Settings", "Window", "Help", "Recent files", "Close all",
                                         "Zoom in", "Print preview", "Find next", "Replace", "Select all",
                                         "Properties", "New folder", "Export image", "Undo typing"};
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i) {
        std::string text = kWords[(i * 7) % 22];
        // One text in three (i % 3 == 1, 100 of the 300) gets a second entry. For i = 1 that is
        // kWords[7] "Apply" plus kWords[8] "Settings", giving "Apply Settings".
        if (i % 3 == 1)
            text += std::string(" ") + kWords[(i * 5 + 3) % 22];
        texts.push_back(text);
    }
    return texts;
}

std::string Paragraph()
{
    std::string text;
    const char* sentence = "The quick brown fox jumps over the lazy dog while the toolkit lays out its windows. ";
    // The sentence is repeated past 2,000 characters and then cut to exactly 2,000, so the last
    // word may be cut part-way.
    while (text.size() < 2000)
        text += sentence;
    text.resize(2000);
    return text;
}

// The layer's 32-bit DIB with the font selected, black on white, transparent background.
struct LayerCanvas {
    LayerCanvas()
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes a top-down DIB, with row 0 at the top as in Cairo's image
        // surface.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        // pixels receives the DIB's memory. Selecting the bitmap into dc makes text drawn on dc
        // land in it.
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
        SelectObject(dc, bitmap);
        // Every byte is set to 0xFF, which is white at 4 bytes per pixel.
        std::memset(pixels, 0xFF, size_t(kWidth) * kHeight * 4);
        LOGFONTA lf = {};
        lf.lfHeight = -kPixels;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Copying at most LF_FACESIZE - 1 characters leaves the zeroed last byte of lf as the
        // terminator.
        std::strncpy(lf.lfFaceName, kFace, LF_FACESIZE - 1);
        font = CreateFontIndirectA(&lf);
        SelectObject(dc, font);
        // Transparent mode paints only the glyphs, with no background box behind each text.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    ~LayerCanvas()
    {
        SelectObject(dc, GetCurrentObject(GetDC(nullptr), OBJ_FONT));
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    BYTE* pixels = nullptr;
};

struct CairoCanvas {
    CairoCanvas()
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cr = cairo_create(surface);
        // The surface is painted white once, then the source is set to black for the text,
        // matching the layer's canvas.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // The size is in user units, which are pixels under the default matrix, the same 14 as the
        // layer's font height.
        cairo_set_font_size(cr, kPixels);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    ~CairoCanvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Where the i-th short text goes: a grid of 150 x 20-pixel cells.
RECT Cell(size_t i)
{
    // Each row holds twelve cells of 150 pixels (1,800 of the 1,920), and 300 texts fill 25 rows
    // of 20 pixels. For example, i = 13 lands at x = 150, y = 20.
    const int x = int(i % 12) * 150, y = int(i / 12) * 20;
    return RECT{x, y, x + 150, y + 20};
}

void PerText(benchmark::State& state, size_t texts)
{
    // The count is multiplied by the iterations, divided by the elapsed time, then inverted,
    // giving seconds per text. For example, 300 texts at 30 µs an iteration report 0.1 µs.
    state.counters["per_text"] =
        benchmark::Counter(double(texts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void MeasureShort(benchmark::State& state)
{
    const std::vector<std::string> texts = ShortTexts();
    LayerCanvas canvas;
    for (auto _ : state)
        for (const std::string& text : texts) {
            SIZE size;
            // This gives the single-line width and height of the text in the selected font;
            // nothing is drawn.
            GetTextExtentPoint32A(canvas.dc, text.c_str(), int(text.size()), &size);
            // DoNotOptimize keeps the result live, so the measuring call cannot be dropped.
            benchmark::DoNotOptimize(size);
        }
    PerText(state, texts.size());
}

void MeasureShortCairo(benchmark::State& state)
{
    const std::vector<std::string> texts = ShortTexts();
    CairoCanvas canvas;
    for (auto _ : state)
        for (const std::string& text : texts) {
            cairo_text_extents_t extents;
            cairo_text_extents(canvas.cr, text.c_str(), &extents);
            benchmark::DoNotOptimize(extents);
        }
    PerText(state, texts.size());
}

void DrawShort(benchmark::State& state)
{
    const std::vector<std::string> texts = ShortTexts();
    LayerCanvas canvas;
    for (auto _ : state)
        for (size_t i = 0; i < texts.size(); ++i) {
            RECT cell = Cell(i);
            // DT_SINGLELINE with DT_VCENTER centres each text vertically in its 20-pixel cell.
            // DT_NOPREFIX draws '&' as itself. Every iteration draws over the same cells.
            DrawTextA(canvas.dc, texts[i].c_str(), int(texts[i].size()), &cell,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    PerText(state, texts.size());
}

void DrawShortCairo(benchmark::State& state)
{
    const std::vector<std::string> texts = ShortTexts();
    CairoCanvas canvas;
    for (auto _ : state)
        for (size_t i = 0; i < texts.size(); ++i) {
            RECT cell = Cell(i);
            // Cairo places text by its baseline, not its top, so the pen goes 15 pixels down the
            // 20-pixel cell to hold a 14-pixel face.
            cairo_move_to(canvas.cr, cell.left, cell.top + 15);
            cairo_show_text(canvas.cr, texts[i].c_str());
        }
    // This runs after the timed loop has ended, so finishing Cairo's pending drawing is not
    // counted.
    cairo_surface_flush(canvas.surface);
    PerText(state, texts.size());
}

void MeasureParagraph(benchmark::State& state)
{
    const std::string text = Paragraph();
    LayerCanvas canvas;
    for (auto _ : state) {
        // The box is rebuilt every iteration because DT_CALCRECT writes into it. Starting from a
        // bottom of 0, the box's bottom afterwards is the wrapped height at 600 pixels, and
        // nothing is drawn.
        RECT box{0, 0, kColumn, 0};
        DrawTextA(canvas.dc, text.c_str(), int(text.size()), &box, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        benchmark::DoNotOptimize(box);
    }
    PerText(state, 1);
}

void MeasureParagraphCairo(benchmark::State& state)
{
    const std::string text = Paragraph();
    CairoCanvas canvas;
    for (auto _ : state) {
        cairo_text_extents_t extents;
        // This measures one line of 2,000 characters, since the toy API does not wrap.
        cairo_text_extents(canvas.cr, text.c_str(), &extents);
        benchmark::DoNotOptimize(extents);
    }
    PerText(state, 1);
}

void DrawParagraph(benchmark::State& state)
{
    const std::string text = Paragraph();
    LayerCanvas canvas;
    for (auto _ : state) {
        // The full image height bounds the column, and DrawText clips lines that fall below it.
        RECT box{0, 0, kColumn, kHeight};
        DrawTextA(canvas.dc, text.c_str(), int(text.size()), &box, DT_WORDBREAK | DT_NOPREFIX);
    }
    PerText(state, 1);
}

// The paragraph's lines of at most kColumn pixels, broken after spaces.
std::vector<std::string> CairoLines(cairo_t* cr, const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        // Each word keeps its trailing space, because end moves past it. The last word, with no
        // space after it, runs to the end of the text.
        size_t end = text.find(' ', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string word = text.substr(at, end - at);
        cairo_text_extents_t extents;
        // The whole candidate line is measured, not the word alone, so the test uses the line's
        // own advance, trailing space included.
        cairo_text_extents(cr, (line + word).c_str(), &extents);
        // A line breaks only when adding the word would pass kColumn and the line already holds
        // something. A single word wider than 600 pixels therefore still gets a line of its own.
        if (!line.empty() && extents.x_advance > kColumn) {
            lines.push_back(line);
            line.clear();
        }
        line += word;
        at = end;
    }
    // This pushes the last, partly filled line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void DrawParagraphCairo(benchmark::State& state)
{
    CairoCanvas canvas;
    // The lines are broken once, before the timed loop, so breaking is not counted in Cairo's
    // time.
    const std::vector<std::string> lines = CairoLines(canvas.cr, Paragraph());
    for (auto _ : state)
        for (size_t i = 0; i < lines.size(); ++i) {
            cairo_move_to(canvas.cr, 0, 15 + 17 * double(i));
            cairo_show_text(canvas.cr, lines[i].c_str());
        }
    cairo_surface_flush(canvas.surface);
    // The paragraph counts as one text, as on the layer's side.
    PerText(state, 1);
}

}  // namespace

// Times are shown in microseconds; per_text is reported beside them as its own counter.
BENCHMARK(MeasureShort)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeasureShortCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawShort)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawShortCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeasureParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeasureParagraphCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawParagraphCairo)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(MeasureShort, MeasureShortCairo);
TNC_BENCH_RATIO(DrawShort, DrawShortCairo);
TNC_BENCH_RATIO(MeasureParagraph, MeasureParagraphCairo);
TNC_BENCH_RATIO(DrawParagraph, DrawParagraphCairo);
TNC_BENCH_RATIO_MAIN()
