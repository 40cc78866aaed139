// The multi-line edit on documents of 10 KB, 1 MB and 10 MB (200,000 lines, one of them 1 MB
// long), with and without word wrap: loading with the first view, a typed character at the
// middle with its paint, Enter and Backspace there, caret moves, paint at the top, middle and
// end, select-all with copy, deleting 100,000 selected lines and re-wrapping after a resize.
// Baseline: the same edits on a std::vector<std::string> of lines with a std::vector<int> of
// bottoms. Arguments: document (0 10 KB, 1 1 MB, 2 10 MB), then wrap (0 or 1).
// A paste of N lines into the middle of a document of N lines, with its paint, against the same
// paste at the end of the document (N 1,000, 4,000 and 16,000, then wrap).
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "surface/GSurface.h"
#include "surface/GSurfacePainter.h"
#include "tests/support/ClipboardManager.h"
#include "uicontrol/CEditRichUI.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"

using namespace TNC;

namespace {

// The control and the canvas share this size; Rewrap narrows the control to 500 and back, and
// restores 600 afterwards.
constexpr int kWidth = 600, kHeight = 400;

GFont& Font()
{
    // Built on the first call and never freed here, so the font outlives every cached editor that
    // points at it.
    static GFont* font = [] {
        GFont* f = new GFont;
        f->CreateFontObject("DejaVu Sans Mono", 12, 0);
        return f;
    }();
    return *font;
}

// Lines of about 50 bytes; the 10 MB document has 200,000 lines, the middle one 1 MB long.
const std::string& Document(int64_t kind)
{
    // One text per kind, built on first use and kept for the whole run; kind must be 0, 1 or 2 to
    // index this array.
    static std::string docs[3];
    std::string& doc = docs[kind];
    if (!doc.empty())
        return doc;
    const size_t total = kind == 0 ? 10000 : kind == 1 ? 1000000 : 10000000;
    const int lines = kind == 0 ? 200 : kind == 1 ? 20000 : 200000;
    const size_t longLine = kind == 2 ? 1000000 : 0;
    // One byte of each line goes to its newline. Kind 1: 1,000,000 / 20,000 - 1 = 49 letters plus
    // '\n', giving 50 bytes a line and exactly 1,000,000 in all. Kind 2: 9,000,000 / 200,000 - 1 =
    // 44, so the short lines take 45 bytes each.
    const size_t each = (total - longLine) / size_t(lines) - 1;
    doc.reserve(total + 64);
    for (int i = 0; i < lines; ++i) {
        const size_t n = (kind == 2 && i == lines / 2) ? longLine : each;
        for (size_t k = 0; k < n; ++k)
            doc += (k % 7 == 6) ? ' ' : char('a' + (k + size_t(i)) % 26);
        doc += '\n';
    }
    return doc;
}

struct Canvas {
    // Four bytes a pixel, so the surface's row stride is kWidth * 4. pixels is declared before
    // surface, so data() already points at the allocated buffer when surface is built.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
    GSurfacePainter painter;
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, &painter};
};

struct Editor {
    StubManageHandler manager;
    CEditRichUI rich;
    Canvas canvas;
    // answering: a manager to use instead of the stub (a clipboard for pastes).
    Editor(int64_t kind, bool wrap, StubManageHandler* answering = nullptr)
    {
        rich.SetExternalOwner(true);
        // With answering given, the control talks to it and the member stub goes unused.
        rich.Create(answering ? answering : &manager, "rich", "", 0, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
        rich.SetFont(&Font());
        if (wrap)
            rich.ShellAttribute("input-type", "Multiline,wordwarp");
        Load(kind);
    }
    void Load(int64_t kind) { Load(Document(kind)); }
    void Load(const std::string& text)
    {
        // Clearing, then appending, then sizing and painting makes each Load a whole replacement
        // measured through its first view.
        rich.Clear(0);
        rich.AppendEditText(text.c_str(), 0xFFFFFFFFu, 0);
        rich.OnControlSize();
        Paint();
    }
    void Paint()
    {
        RECT all{0, 0, kWidth, kHeight};
        rich.DoPaint(&canvas.surface, &all);
    }
    // A line of the middle, beside the long one.
    int Middle() const { return rich.GetlineCounts() / 2 + 1; }
    // Paired with Middle, which is the line just after this one.
    int LongLine() const { return rich.GetlineCounts() / 2; }  // the 1 MB line of the 10 MB document
};

Editor& CachedEditor(benchmark::State& state)
{
    // Six slots indexed kind * 2 + wrap; for example, 10 MB with wrap lands in slot 5. Several
    // benchmarks share each editor, so each must leave the text, caret, scroll and selection as it
    // found them.
    static std::vector<std::unique_ptr<Editor>> editors(6);
    std::unique_ptr<Editor>& e = editors[size_t(state.range(0) * 2 + state.range(1))];
    if (!e)
        e = std::make_unique<Editor>(state.range(0), state.range(1) != 0);
    return *e;
}

struct Plain {
    std::vector<std::string> lines;
    std::vector<int> bottoms;
    // Fixed row height: bottoms[i] is (i + 1) * 16 pixels.
    static constexpr int kRow = 16;
    void Load(const std::string& text)
    {
        lines.clear();
        size_t start = 0;
        // A final '\n' ends the last line without adding an empty one, so "a\nb\n" gives two
        // lines.
        while (start < text.size()) {
            size_t feed = text.find('\n', start);
            if (feed == std::string::npos)
                feed = text.size();
            lines.emplace_back(text, start, feed - start);
            start = feed + 1;
        }
        Bottoms(0);
    }
    // Recomputes bottoms from index from onward, continuing from the stored bottom above it;
    // resize keeps the earlier entries and drops any past the end.
    void Bottoms(size_t from)
    {
        bottoms.resize(lines.size());
        int b = from ? bottoms[from - 1] : 0;
        for (size_t i = from; i < lines.size(); ++i)
            bottoms[i] = b += kRow;
    }
};

Plain& CachedPlain(benchmark::State& state)
{
    // Keyed by document alone: both wrap rows of a kind share one baseline.
    static std::unique_ptr<Plain> plains[3];
    std::unique_ptr<Plain>& p = plains[state.range(0)];
    if (!p) {
        p = std::make_unique<Plain>();
        p->Load(Document(state.range(0)));
    }
    return *p;
}

// Throughput: the document's bytes per iteration (nanoseconds a byte are its inverse).
void Bytes(benchmark::State& state)
{
    // For example, 3 iterations over the 1 MB document report 3,000,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document(state.range(0)).size()));
}

// [SECTION] Loading and re-wrapping

void Load(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    // The cached editor already holds the text, so each iteration also clears the previous load.
    for (auto _ : state)
        e.Load(state.range(0));
    Bytes(state);
}

void LoadPlain(benchmark::State& state)
{
    Plain p;
    for (auto _ : state) {
        p.Load(Document(state.range(0)));
        benchmark::DoNotOptimize(p.bottoms.data());
    }
    Bytes(state);
}

void Rewrap(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    int width = kWidth;
    for (auto _ : state) {
        // Alternates 500 and 600, so every iteration really changes the width and wrapping has to
        // be redone.
        width = width == kWidth ? kWidth - 100 : kWidth;
        e.rich.MoveControl(0, 0, width, kHeight, 0);
        e.rich.OnControlSize();
        e.Paint();
    }
    // Restores the full width for the other benchmarks that share this editor.
    e.rich.MoveControl(0, 0, kWidth, kHeight, 0);
    e.rich.OnControlSize();
    Bytes(state);
}

// [SECTION] Edits at the middle

void TypeMiddle(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    // Set once: typing x and then Backspace leaves the text and the caret as they were before.
    e.rich.SetCaretPosition(e.Middle(), 10);
    for (auto _ : state) {
        e.rich.OnMessageHandler(UIMSG_CHAR_MIRROR, 'x', 0);
        e.Paint();
        e.rich.OnKeyDown(8, 0);
    }
}

void TypeMiddlePlain(benchmark::State& state)
{
    Plain& p = CachedPlain(state);
    std::string& line = p.lines[p.lines.size() / 2];
    for (auto _ : state) {
        // The baseline's edit is an insert and erase in one string, with no layout or paint.
        line.insert(10, 1, 'x');
        benchmark::DoNotOptimize(line.data());
        line.erase(10, 1);
    }
}

void TypeLongLine(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    // LongLine names the 1 MB line only in the 10 MB document, and this benchmark is registered
    // only for kind 2.
    CEditLine* line = e.rich.GetEditLine(e.LongLine());
    e.rich.SetCaretPosition(e.LongLine(), line->CharCount() / 2);
    for (auto _ : state) {
        e.rich.OnMessageHandler(UIMSG_CHAR_MIRROR, 'x', 0);
        e.Paint();
        e.rich.OnKeyDown(8, 0);
    }
}

void EnterBackspace(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    for (auto _ : state) {
        // Reset on every iteration because Enter moves the caret to the new line; Backspace then
        // joins the two lines again.
        e.rich.SetCaretPosition(e.Middle(), 10);
        e.rich.OnKeyDown(13, 0);
        e.rich.OnKeyDown(8, 0);
    }
}

void EnterBackspacePlain(benchmark::State& state)
{
    Plain& p = CachedPlain(state);
    const size_t mid = p.lines.size() / 2;
    for (auto _ : state) {
        // Column 10 lies inside the middle line for every document, whose lines hold 49, 44 or a
        // million characters.
        std::string rest = p.lines[mid].substr(10);
        p.lines[mid].resize(10);
        p.lines.insert(p.lines.begin() + long(mid) + 1, std::move(rest));
        // Splits the line, recomputes the bottoms from mid, then joins the parts again. The second
        // Bottoms call shrinks the vector back to one entry a line.
        p.bottoms.push_back(0);
        p.Bottoms(mid);
        p.lines[mid] += p.lines[mid + 1];
        p.lines.erase(p.lines.begin() + long(mid) + 1);
        p.Bottoms(mid);
        benchmark::DoNotOptimize(p.bottoms.data());
    }
}

// [SECTION] Caret moves: argument 2 picks the place (0 middle, 1 long line, 2 end)

void CaretMoves(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    const int place = int(state.range(2));
    // The end place is the line two above the last; the long line has meaning only in the 10 MB
    // document.
    const int line = place == 2 ? e.rich.GetlineCounts() - 2 : place == 1 ? e.LongLine() : e.Middle() + 1;
    CEditLine* l = e.rich.GetEditLine(line);
    e.rich.SetCaretPosition(line, l->CharCount() / 2);
    for (auto _ : state) {
        // Right, left, down, up: the caret comes back each time, so the four moves recorded in the
        // counter repeat the same work.
        e.rich.MoveChars(1);
        e.rich.MoveChars(-1);
        int at = e.rich.GetCaretLine();
        e.rich.MoveLine(at, 1, 0);
        at = e.rich.GetCaretLine();
        e.rich.MoveLine(at, -1, 0);
    }
    state.counters["moves"] = 4;
}

// [SECTION] Paint: argument 2 picks the place (0 top, 1 middle, 2 end)

void PaintAt(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    const int place = int(state.range(2));
    const int distance = e.rich.GetScrollDistance(2);
    // One untimed paint after scrolling keeps the first repaint of the new place out of the
    // timing; the scroll is put back to 0 afterwards.
    e.rich.SetScrollbarPos(2, place == 0 ? 0 : place == 1 ? distance / 2 : distance);
    e.Paint();
    for (auto _ : state)
        e.Paint();
    e.rich.SetScrollbarPos(2, 0);
}

void PaintAt10K(benchmark::State& state)
{
    state.SetLabel("10 KB");
    // Always the 10 KB document, whatever range(0) says, with one editor per wrap setting.
    // PlacesOf10K still emits kinds 0 to 2, so each PaintAt row finds a baseline row with the same
    // arguments.
    Editor& e = *[&] {
        static Editor* small[2] = {nullptr, nullptr};
        Editor*& s = small[state.range(1)];
        if (!s)
            s = new Editor(0, state.range(1) != 0);
        return s;
    }();
    const int place = int(state.range(2));
    const int distance = e.rich.GetScrollDistance(2);
    e.rich.SetScrollbarPos(2, place == 0 ? 0 : place == 1 ? distance / 2 : distance);
    e.Paint();
    for (auto _ : state)
        e.Paint();
    e.rich.SetScrollbarPos(2, 0);
}

// [SECTION] Select-all and copy, deleting many lines

void SelectAllCopy(benchmark::State& state)
{
    Editor& e = CachedEditor(state);
    for (auto _ : state) {
        // Selects everything and sends the copy key. The selection is dropped after the loop so
        // the shared editor is left without one.
        e.rich.SelectSessionAll(1, 0);
        e.rich.OnKeyDown('C', 0x40000);
    }
    e.rich.SelectSessionAll(0, 0);
    Bytes(state);
}

void SelectAllCopyPlain(benchmark::State& state)
{
    Plain& p = CachedPlain(state);
    for (auto _ : state) {
        // The baseline builds the joined copy afresh each iteration, with no newline after the
        // last line.
        std::string out;
        for (size_t i = 0; i < p.lines.size(); ++i) {
            out += p.lines[i];
            if (i + 1 < p.lines.size())
                out += '\n';
        }
        benchmark::DoNotOptimize(out.data());
    }
    Bytes(state);
}

void DeleteLines(benchmark::State& state)
{
    // A private editor, because deleting changes the text; the reload and the selection stay
    // outside the timing.
    Editor e(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        e.Load(state.range(0));
        e.rich.SelectText(10, 0, 100010, 0);
        state.ResumeTiming();
        RECT dirty{0, 0, 0, 0};
        e.rich.DeleteSession(dirty);
    }
}

void DeleteLinesPlain(benchmark::State& state)
{
    Plain p;
    for (auto _ : state) {
        state.PauseTiming();
        p.Load(Document(state.range(0)));
        state.ResumeTiming();
        p.lines[10] += p.lines[100010];
        p.lines.erase(p.lines.begin() + 11, p.lines.begin() + 100011);
        p.Bottoms(10);
        benchmark::DoNotOptimize(p.bottoms.data());
    }
}

// [SECTION] Pasting many lines: arguments N (lines pasted into a document of N lines), wrap

// The first n lines of the 10 MB document (about 50 bytes each), each ended by "\n".
const std::string& LinesOf(int64_t n)
{
    static std::map<int64_t, std::string> texts;
    std::string& text = texts[n];
    if (text.empty()) {
        const std::string& doc = Document(2);
        size_t end = 0;
        for (int64_t i = 0; i < n; ++i)
            end = doc.find('\n', end) + 1;
        text = doc.substr(0, end);
    }
    return text;
}

// The caret at column 10 of the middle line, or at the end of the last line.
void Paste(benchmark::State& state, bool middle)
{
    ClipboardManager clipboard;
    Editor e(0, state.range(1) != 0, &clipboard);
    const std::string& text = LinesOf(state.range(0));
    // The final newline is left off, so the paste ends within its last line.
    clipboard.clipboard.assign(text, 0, text.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts again from the same N-line text, so every paste goes into an
        // identical document.
        e.Load(text);
        const int line = middle ? e.rich.GetlineCounts() / 2 : e.rich.GetlineCounts() - 1;
        e.rich.SetCaretPosition(line, middle ? 10 : e.rich.GetEditLine(line)->CharCount());
        state.ResumeTiming();
        e.rich.PasteString();
        e.Paint();
    }
    // Throughput is counted in pasted lines, N per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void PasteMiddle(benchmark::State& state) { Paste(state, true); }
void PasteEnd(benchmark::State& state) { Paste(state, false); }

void PastedLines(benchmark::internal::Benchmark* b)
{
    // Six rows, each (N, wrap), timed in milliseconds.
    for (int64_t wrap : {0, 1})
        for (int64_t n : {1000, 4000, 16000})
            b->Args({n, wrap});
    b->Unit(benchmark::kMillisecond);
}

void Documents(benchmark::internal::Benchmark* b)
{
    // Arguments are ordered (kind, wrap), which CachedEditor and CachedPlain index by.
    for (int64_t wrap : {0, 1})
        for (int64_t kind : {0, 1, 2})
            b->Args({kind, wrap});
    b->Unit(benchmark::kMicrosecond);
}

void Places(benchmark::internal::Benchmark* b)
{
    for (int64_t wrap : {0, 1})
        for (int64_t kind : {0, 1, 2})
            for (int64_t place : {0, 1, 2})
                b->Args({kind, wrap, place});
    b->Unit(benchmark::kMicrosecond);
}

void PlacesOf10K(benchmark::internal::Benchmark* b)
{
    for (int64_t wrap : {0, 1})
        for (int64_t kind : {0, 1, 2})
            for (int64_t place : {0, 1, 2})
                b->Args({kind, wrap, place});
    b->Unit(benchmark::kMicrosecond);
}

void Big(benchmark::internal::Benchmark* b)
{
    for (int64_t wrap : {0, 1})
        b->Args({2, wrap});
    // Only the 10 MB document, with three iterations a row, because every iteration reloads it.
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(Load)->Apply(Documents)->Iterations(3);
BENCHMARK(LoadPlain)->Apply(Documents)->Iterations(3);
BENCHMARK(Rewrap)->Apply(Documents)->Iterations(3);
BENCHMARK(TypeMiddle)->Apply(Documents);
BENCHMARK(TypeMiddlePlain)->Apply(Documents);
BENCHMARK(TypeLongLine)->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(EnterBackspace)->Apply(Documents);
BENCHMARK(EnterBackspacePlain)->Apply(Documents);
BENCHMARK(CaretMoves)->Apply(Places);
BENCHMARK(PaintAt)->Apply(Places);
BENCHMARK(PaintAt10K)->Apply(PlacesOf10K);
BENCHMARK(SelectAllCopy)->Apply(Documents)->Iterations(5);
BENCHMARK(SelectAllCopyPlain)->Apply(Documents)->Iterations(5);
BENCHMARK(DeleteLines)->Apply(Big);
BENCHMARK(DeleteLinesPlain)->Apply(Big);
BENCHMARK(PasteMiddle)->Apply(PastedLines);
BENCHMARK(PasteEnd)->Apply(PastedLines);

// Each subject row is set beside the baseline row carrying the same arguments.
TNC_BENCH_RATIO(Load, LoadPlain);
TNC_BENCH_RATIO(TypeMiddle, TypeMiddlePlain);
TNC_BENCH_RATIO(EnterBackspace, EnterBackspacePlain);
TNC_BENCH_RATIO(PaintAt, PaintAt10K);
TNC_BENCH_RATIO(SelectAllCopy, SelectAllCopyPlain);
TNC_BENCH_RATIO(DeleteLines, DeleteLinesPlain);
// Both sides paste into the same document; only the caret's place differs.
TNC_BENCH_RATIO(PasteMiddle, PasteEnd);
TNC_BENCH_RATIO_MAIN();
