/*
 * Turns LOGFONT requests into FreeType faces chosen by fontconfig, and serves GDI's text
 * measuring, glyph outlines and cached glyph coverage from them. Creating a font resolves its
 * family, weight and slant into a ranked list of candidate faces, shared by every font with the
 * same request; the first face that opens becomes the primary, which sets the em size and metrics.
 * `GlyphFor` maps each code point to the first candidate that has it and caches the answer per
 * font. The measuring, outline and mask paths all load glyphs through `UseFace`, at the font's own
 * size. All FreeType and fontconfig state lives in one engine, and every entry point holds its
 * recursive lock before touching faces, sizes or the mask cache.
 */
#include "win32/WinFont.h"

#include "win32/Win32GdiTest.h"

#include "win32/WinCodePage.h"
#include "win32/WinGdiObjects.h"
#include "win32/WinRuntime.h"

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

using WinGdi::Object;

// One face fontconfig offers for a request, best first; later ones supply missing characters.
struct Candidate {
    // Font file path and face index as fontconfig reported them; together they key the engine's
    // shared face map.
    std::string file;
    int index = 0;
    // The characters fontconfig says the face covers; null means no filter, and every code point
    // is tried with FreeType.
    FcCharSet* charset = nullptr;
    bool embolden = false;  // bold asked for, the face is not
    bool oblique = false;   // italic asked for, the face is upright
    // Opened on first use and shared with every candidate that names the same file and index.
    FT_Face face = nullptr;
    // Set once a face fails to open or is not scalable, so it is never tried again.
    bool unusable = false;
};

// Owned by the engine and never freed, so fonts keep a plain pointer to it.
struct Resolution {
    std::vector<Candidate> candidates;
};

// A rendered glyph: the face, the glyph, and a variant word packing the em size, the quarter-
// pixel phase across and the synthetic bold and oblique.
struct MaskKey {
    FT_Face face;
    FT_UInt index;
    // Bits 4 and up hold the em, bits 2-3 the phase (0-3), bit 1 synthetic bold and bit 0 oblique.
    // For example, em 16, phase 3 with bold gives 256 | 12 | 2 = 270.
    uint32_t variant;
    bool operator==(const MaskKey& o) const { return face == o.face && index == o.index && variant == o.variant; }
};

struct MaskKeyHash {
    // Mixes the face pointer, glyph index and variant into one word; equality still compares all
    // three fields.
    size_t operator()(const MaskKey& k) const
    {
        uint64_t h = reinterpret_cast<uintptr_t>(k.face) * 0x9E3779B97F4A7C15ULL;
        h ^= (uint64_t(k.index) << 20 ^ k.variant) * 0xC2B2AE3D27D4EB4FULL;
        return size_t(h ^ (h >> 29));
    }
};

// Coverage of rendered glyphs, shared by every font and thread (under the engine's lock) and
// bounded in bytes: the least recently used masks go first.
class MaskCache {
public:
    static constexpr size_t kDefaultBudget = 4 << 20;

    // A hit moves the entry to the front, marking it most recently used.
    const WinGdi::GlyphMask* Find(const MaskKey& key)
    {
        auto found = index_.find(key);
        if (found == index_.end())
            return nullptr;
        lru_.splice(lru_.begin(), lru_, found->second);
        return &found->second->mask;
    }

    // Inserts at the front and evicts from the back until the total is within budget. The new
    // entry itself is never evicted, even when it alone is over budget, so the returned pointer
    // stays valid until a later Insert or SetBudget removes it.
    const WinGdi::GlyphMask* Insert(const MaskKey& key, WinGdi::GlyphMask mask)
    {
        lru_.push_front(Entry{key, std::move(mask)});
        index_.emplace(key, lru_.begin());
        bytes_ += Cost(lru_.front());
        while (bytes_ > budget_ && lru_.size() > 1) {
            bytes_ -= Cost(lru_.back());
            index_.erase(lru_.back().key);
            lru_.pop_back();
        }
        return &lru_.front().mask;
    }

    // Empties the cache as well. A zero budget restores the 4 MiB default.
    void SetBudget(size_t bytes)
    {
        lru_.clear();
        index_.clear();
        bytes_ = 0;
        budget_ = bytes != 0 ? bytes : kDefaultBudget;
    }

    size_t Bytes() const { return bytes_; }
    // Off (a test hook) draws from outlines every time.
    bool enabled = true;

private:
    struct Entry {
        MaskKey key;
        WinGdi::GlyphMask mask;
    };
    // The list and index nodes are counted with the pixels.
    static size_t Cost(const Entry& e) { return e.mask.coverage.size() + sizeof(Entry) + 64; }

    // A list keeps entries in use order and its nodes do not move, so the map's iterators and the
    // returned mask pointers survive other inserts.
    std::list<Entry> lru_;
    std::unordered_map<MaskKey, std::list<Entry>::iterator, MaskKeyHash> index_;
    size_t bytes_ = 0;
    size_t budget_ = kDefaultBudget;
};

// FreeType's library is not thread-safe and faces are shared between fonts, so every use of
// either goes through this one recursive lock. The engine lives to process exit: fonts held
// by static objects may be deleted after static destructors have run.
struct Engine {
    std::recursive_mutex mutex;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // Faces are shared by all fonts, keyed by file and index. Each font sets its own size on them
    // through FT_Size objects.
    std::map<std::pair<std::string, int>, FT_Face> faces;
    // Keyed by family, weight and slant, so fonts asking for the same thing share one candidate
    // list.
    std::map<std::string, std::unique_ptr<Resolution>> resolutions;
    MaskCache masks;
};

Engine& TheEngine()
{
    // Deliberately never destroyed, which is what keeps it alive past static destruction.
    static Engine* engine = new Engine();
    return *engine;
}

// Created on first use, so loading the library touches neither fonts nor a display.
bool Ready(Engine& e)
{
    // A failed init resets the library to null, so a later call tries again; the same holds for
    // the fontconfig config.
    if (e.library == nullptr && FT_Init_FreeType(&e.library) != 0)
        e.library = nullptr;
    if (e.config == nullptr)
        e.config = FcInitLoadConfigAndFonts();
    return e.library != nullptr && e.config != nullptr;
}

struct Glyph {
    int candidate = -1;  // -1: a control character, drawn as nothing
    FT_UInt index = 0;
    // In whole pixels, already including any synthetic bold.
    int advance = 0;
};

struct Font : Object {
    Font() : Object(WinGdi::Kind::Font) {}
    ~Font() override;
    LOGFONTA logFont = {};
    Resolution* resolution = nullptr;
    // Index of the first candidate whose face opened. Missing glyphs are drawn from it, and its
    // face supplies the metrics.
    int primary = 0;
    // Pixel em size that every candidate is set to; SetMetrics derives it from lfHeight.
    int em = 16;
    WinGdi::FontMetrics metrics = {};
    std::vector<FT_Size> sizes;  // one per candidate, made on first use
    // Per font, because advances depend on this font's em.
    std::unordered_map<char32_t, Glyph> glyphs;
    Glyph ascii[128];  // the map's answers for ASCII, read without hashing
    bool asciiKnown[128] = {};
};

Font::~Font()
{
    // Only the font's own sizes are freed. Faces and resolutions stay in the engine for other
    // fonts.
    std::lock_guard<std::recursive_mutex> lock(TheEngine().mutex);
    for (FT_Size size : sizes)
        if (size != nullptr)
            FT_Done_Size(size);
}

// Outlines for screen rendering are lightly hinted; outlines for GetGlyphOutlineW stay unhinted,
// at the font's size.
const FT_Int32 kRenderLoad = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
const FT_Int32 kOutlineLoad = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;

// Windows' Chinese face names that fontconfig does not know: they ask for a face covering
// Chinese, as does any name written with ideographs.
bool IsChineseFaceName(const std::string& name)
{
    // These names are compared without regard to ASCII case.
    static const char* const kNames[] = {"Microsoft YaHei", "Microsoft YaHei UI", "SimSun", "NSimSun",
                                         "SimHei", "KaiTi", "FangSong", "DengXian"};
    for (const char* known : kNames)
        if (_stricmp(name.c_str(), known) == 0)
            return true;
    // UTF-8 lead bytes E3-E9 start U+3000-U+9FFF: CJK punctuation, kana and ideographs.
    for (unsigned char c : name)
        if (c >= 0xE3 && c <= 0xE9)
            return true;
    return false;
}

Resolution* Resolve(Engine& e, const std::string& family, int weight, bool italic)
{
    // The cache key joins the request parts; for example, family "Sans", weight 700, italic gives
    // "Sans\n700i".
    std::string key = family + '\n' + std::to_string(weight) + (italic ? "i" : "r");
    auto found = e.resolutions.find(key);
    if (found != e.resolutions.end())
        return found->second.get();

    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (IsChineseFaceName(family))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // LOGFONT weights are on the OpenType 100-1000 scale, which fontconfig converts to its own.
    FcPatternAddInteger(pattern, FC_WEIGHT, static_cast<int>(FcWeightFromOpenType(weight)));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(e.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    // Trimming drops fonts that add no coverage beyond those ranked before them; the results come
    // best match first.
    FcFontSet* set = FcFontSort(e.config, pattern, FcTrue, nullptr, &result);

    auto resolution = std::make_unique<Resolution>();
    // Only outline fonts with a file path become candidates; bitmap-only faces are skipped.
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        FcBool outline = FcFalse;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
            continue;
        Candidate c;
        c.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &c.index);
        FcCharSet* charset = nullptr;
        // The charset is copied so it outlives the font set destroyed below.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch)
            c.charset = FcCharSetCopy(charset);
        int faceWeight = FC_WEIGHT_REGULAR;
        int faceSlant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &faceWeight);
        FcPatternGetInteger(font, FC_SLANT, 0, &faceSlant);
        // Synthetic bold is used when semibold (600) or heavier is asked for and the face is
        // lighter than demibold.
        c.embolden = weight >= FW_SEMIBOLD && faceWeight < FC_WEIGHT_DEMIBOLD;
        // Synthetic slant is used only for an upright face; a face that is already italic or
        // oblique is left as it is.
        c.oblique = italic && faceSlant == FC_SLANT_ROMAN;
        resolution->candidates.push_back(std::move(c));
    }
    if (set != nullptr)
        FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
    Resolution* raw = resolution.get();
    e.resolutions.emplace(key, std::move(resolution));
    return raw;
}

FT_Face OpenFace(Engine& e, Candidate& c)
{
    // A face already opened or already found unusable returns at once, without reopening the file.
    if (c.face != nullptr || c.unusable)
        return c.face;
    auto key = std::make_pair(c.file, c.index);
    auto found = e.faces.find(key);
    if (found != e.faces.end()) {
        c.face = found->second;
        return c.face;
    }
    FT_Face face = nullptr;
    // A non-scalable face is closed again and marked unusable, because every later step needs
    // outlines.
    if (FT_New_Face(e.library, c.file.c_str(), c.index, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face != nullptr)
            FT_Done_Face(face);
        c.unusable = true;
        return nullptr;
    }
    e.faces.emplace(key, face);
    c.face = face;
    return face;
}

// Opens the candidate's face at the font's size.
FT_Face UseFace(Engine& e, Font& font, int candidate)
{
    FT_Face face = OpenFace(e, font.resolution->candidates[candidate]);
    if (face == nullptr)
        return nullptr;
    // The font's own FT_Size for this candidate. Activating it before each use matters because
    // another font may have set a different size on the shared face.
    FT_Size& size = font.sizes[candidate];
    if (size == nullptr) {
        if (FT_New_Size(face, &size) != 0) {
            size = nullptr;
            return nullptr;
        }
        FT_Activate_Size(size);
        // A width of 0 makes the width follow the pixel height, giving a square em.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.em));
    } else {
        FT_Activate_Size(size);
    }
    return face;
}

FT_GlyphSlot LoadGlyph(Engine& e, Font& font, const Glyph& glyph, FT_Int32 flags)
{
    // Control characters have no candidate and so no glyph.
    if (glyph.candidate < 0)
        return nullptr;
    FT_Face face = UseFace(e, font, glyph.candidate);
    if (face == nullptr || FT_Load_Glyph(face, glyph.index, flags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
    const Candidate& c = font.resolution->candidates[glyph.candidate];
    // Synthetic styles change the slot in place, after loading, so every reader of the glyph sees
    // them.
    if (c.embolden)
        FT_GlyphSlot_Embolden(face->glyph);
    if (c.oblique)
        FT_GlyphSlot_Oblique(face->glyph);
    return face->glyph;
}

Glyph GlyphFor(Engine& e, Font& font, char32_t code)
{
    // ASCII answers come from the flat arrays once known, skipping the hash lookup.
    if (code < 128 && font.asciiKnown[code])
        return font.ascii[code];
    auto found = font.glyphs.find(code);
    if (found != font.glyphs.end())
        return found->second;
    Glyph glyph;
    // C0 controls and DEL are left without a candidate and with advance 0.
    if (code >= 0x20 && code != 0x7F) {
        const std::vector<Candidate>& candidates = font.resolution->candidates;
        for (size_t i = 0; i < candidates.size() && glyph.candidate < 0; ++i) {
            // The charset filter avoids opening a face that cannot have the character.
            if (candidates[i].charset != nullptr && !FcCharSetHasChar(candidates[i].charset, code))
                continue;
            FT_Face face = UseFace(e, font, static_cast<int>(i));
            // A face that fails to open counts as index 0, the same as a character the face lacks.
            FT_UInt index = face != nullptr ? FT_Get_Char_Index(face, code) : 0;
            if (index != 0) {
                glyph.candidate = static_cast<int>(i);
                glyph.index = index;
            }
        }
        // Index 0 of the primary face is its missing-glyph box, so unknown characters still
        // advance.
        if (glyph.candidate < 0)
            glyph.candidate = font.primary;  // the missing-glyph box
        FT_GlyphSlot slot = LoadGlyph(e, font, glyph, kRenderLoad);
        // Rounds the 26.6 advance to whole pixels; for example, 600/64 = 9.375 becomes (600 + 32)
        // >> 6 = 9.
        glyph.advance = slot != nullptr ? static_cast<int>((slot->advance.x + 32) >> 6) : 0;
    }
    // Every answer is cached, including the missing-glyph fallback and controls, so a code point
    // is resolved once per font.
    font.glyphs.emplace(code, glyph);
    if (code < 128) {
        font.ascii[code] = glyph;
        font.asciiKnown[code] = true;
    }
    return glyph;
}

// Larger text draws from outlines: its masks would crowd the cache out.
constexpr int kMaxMaskEm = 256;

void CoverageSpans(int y, int count, const FT_Span* spans, void* user)
{
    WinGdi::GlyphMask& mask = *static_cast<WinGdi::GlyphMask*>(user);
    // The outline has been moved so its box's top edge sits at y = 0, so scanline -1 is mask row 0
    // and row height-1 is the bottom.
    const int row = -1 - y;  // the outline's box has its top-left corner at the origin
    if (row < 0 || row >= mask.height)
        return;
    unsigned char* line = mask.coverage.data() + size_t(row) * mask.stride;
    for (int i = 0; i < count; ++i) {
        // Spans are clipped to the mask's width before being written.
        const int from = std::max(0, int(spans[i].x));
        const int to = std::min(mask.width, spans[i].x + spans[i].len);
        for (int x = from; x < to; ++x)
            line[x] = spans[i].coverage;
    }
}

// The glyph rendered as the outline path draws it, with the pen phase quarters of a pixel right
// of a whole pixel; an empty mask for a glyph without ink.
WinGdi::GlyphMask RenderMask(Engine& e, Font& font, const Glyph& glyph, int phase)
{
    WinGdi::GlyphMask mask;
    FT_GlyphSlot slot = LoadGlyph(e, font, glyph, kRenderLoad);
    if (slot == nullptr || slot->outline.n_points == 0)
        return mask;
    // Each phase step is 16 in 26.6 units, which is a quarter of a pixel; phase 3 moves the
    // outline 0.75 pixel right.
    FT_Outline_Translate(&slot->outline, phase * 16, 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Floors the lower edges and rounds up the upper edges, so the pixel box contains all of the
    // ink.
    const FT_Pos left = box.xMin >> 6, right = (box.xMax + 63) >> 6, bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
    if (right <= left || top <= bottom)
        return mask;
    mask.left = int(left);
    mask.top = int(top);
    mask.width = int(right - left);
    // Rows are padded to a multiple of 4 bytes; for example, width 5 gets stride 8.
    mask.stride = (mask.width + 3) & ~3;
    mask.height = int(top - bottom);
    mask.coverage.assign(size_t(mask.stride) * mask.height, 0);
    FT_Vector shift;
    // RasterizeOutline moves the outline so the box's top-left corner is at the origin, which is
    // what CoverageSpans relies on.
    WinGdi::RasterizeOutline(slot->outline, FT_BBox{left, bottom, right, top}, CoverageSpans, &mask, &shift);
    return mask;
}

const WinGdi::GlyphMask* MaskFor(Engine& e, Font& font, const Glyph& glyph, int phase)
{
    const Candidate& c = font.resolution->candidates[glyph.candidate];
    // Callers pass only glyphs that have a candidate, and the face is opened here if needed so it
    // can key the cache.
    FT_Face face = c.face != nullptr ? c.face : OpenFace(e, font.resolution->candidates[glyph.candidate]);
    if (face == nullptr)
        return nullptr;
    const MaskKey key{face, glyph.index,
                      uint32_t(font.em) << 4 | uint32_t(phase) << 2 | (c.embolden ? 2u : 0u) | (c.oblique ? 1u : 0u)};
    if (const WinGdi::GlyphMask* mask = e.masks.Find(key))
        return mask;
    // On a miss the glyph is rendered and cached; an empty mask is cached too, so glyphs without
    // ink are not rendered again.
    return e.masks.Insert(key, RenderMask(e, font, glyph, phase));
}

char32_t DecodeUtf16(const WCHAR* text, int count, int at, int* units)
{
    char32_t c = text[at];
    *units = 1;
    // Joins a surrogate pair; for example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < count && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
        *units = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    }
    // A surrogate that is not part of a pair becomes U+FFFD.
    return (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
}

// Converts font units to pixels at the font's em, rounded to the nearest pixel.
long Scaled(double units, const Font& font, double unitsPerEm) { return std::lround(units * font.em / unitsPerEm); }

// Em size and the metrics GDI reports, taken from the primary face (the Windows ascent and
// descent of its OS/2 table when it has them).
void SetMetrics(Font& font, FT_Face face)
{
    // A face reporting no units per em is treated as having 2048.
    const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double ascent = face->ascender;
    double descent = -face->descender;
    // The OS/2 Win ascent and descent replace the face's own only when the table passes the
    // version check and their sum is positive.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    // If neither source gives a usable extent, a fixed 0.9 em ascent and 0.2 em descent are used.
    if (ascent + descent <= 0) {
        ascent = upem * 0.9;
        descent = upem * 0.2;
    }
    const long long height = font.logFont.lfHeight;
    // A negative lfHeight is the em itself. A positive one is the cell height, which is scaled to
    // an em: height 16, upem 2048, ascent + descent 2400 gives about 13.65, so em 14. Zero is
    // treated as a 16-pixel cell.
    double em = height < 0 ? static_cast<double>(-height)
                           : (height > 0 ? height : 16) * upem / (ascent + descent);  // > 0: cell height
    // The em is held to 1 through 10000 pixels.
    font.em = static_cast<int>(std::clamp(std::lround(em), 1L, 10000L));

    WinGdi::FontMetrics& m = font.metrics;
    // Ascent and descent round up, so the cell is never shorter than the ink extent.
    m.ascent = static_cast<int>(std::ceil(ascent * font.em / upem));
    m.descent = static_cast<int>(std::ceil(descent * font.em / upem));
    m.underlineThickness = std::max(1L, Scaled(face->underline_thickness, font, upem));
    // FreeType puts the underline position below the baseline as a negative number; without one,
    // the offset is half the descent.
    m.underlineOffset = face->underline_position < 0 ? std::max(1L, Scaled(-face->underline_position, font, upem))
                                                     : std::max(1, m.descent / 2);
    bool strikeKnown = os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0;
    m.strikeThickness = strikeKnown ? std::max(1L, Scaled(os2->yStrikeoutSize, font, upem)) : m.underlineThickness;
    // Without strikeout data, the strike line sits a quarter em above the baseline and is as thick
    // as the underline.
    m.strikeOffset = strikeKnown ? static_cast<int>(Scaled(os2->yStrikeoutPosition, font, upem)) : font.em / 4;
    m.underline = font.logFont.lfUnderline != 0;
    m.strikeOut = font.logFont.lfStrikeOut != 0;
}

Font* FontOf(HDC hdc)
{
    WinGdi::DC* dc = WinGdi::FindDC(hdc);
    // The DC's selected font is assumed to be a Font created here.
    return dc != nullptr ? static_cast<Font*>(dc->font) : nullptr;
}

// [SECTION] Glyph outlines in the TrueType record format

FT_Fixed ToFixed1616(const FIXED& f) { return static_cast<FT_Fixed>(f.value) * 65536 + f.fract; }

POINTFX ToPointFx(const FT_Vector& v)  // 26.6 to 16.16
{
    auto convert = [](FT_Pos p) {
        // 26.6 to 16.16 is a multiplication by 1024. For example, 64 (one pixel) gives 65536, that
        // is value 1, fract 0; -32 gives value -1 with fract 0x8000, which is -0.5.
        long long v16 = static_cast<long long>(p) * 1024;
        FIXED f;
        f.fract = static_cast<WORD>(v16 & 0xFFFF);
        f.value = static_cast<SHORT>(v16 >> 16);
        return f;
    };
    return POINTFX{convert(v.x), convert(v.y)};
}

// Builds the GGO_NATIVE byte stream. Each polygon header's byte count is patched in when the
// polygon closes, and each curve record's point count grows in place as points are added.
class RecordWriter {
public:
    void BeginPolygon(const FT_Vector& start)
    {
        // Starting a polygon closes the previous one, so its size is written first.
        Close();
        polygon_ = bytes_.size();
        TTPOLYGONHEADER header = {0, TT_POLYGON_TYPE, ToPointFx(start)};
        Append(&header, sizeof(header));
        open_ = true;
    }
    void LineTo(const FT_Vector& p)
    {
        // Consecutive line points share one TT_PRIM_LINE record.
        if (curveType_ != TT_PRIM_LINE)
            BeginCurve(TT_PRIM_LINE);
        AddPoint(p);
    }
    // Off-curve controls then the on-curve end point; consecutive controls imply midpoints.
    void QSpline(const std::vector<FT_Vector>& controls, const FT_Vector& end)
    {
        BeginCurve(TT_PRIM_QSPLINE);
        for (const FT_Vector& c : controls)
            AddPoint(c);
        AddPoint(end);
        // Resetting the type makes the next LineTo open a fresh line record, not extend an earlier
        // one.
        curveType_ = 0;  // a spline record ends at its on-curve point
    }
    std::vector<BYTE> Finish()
    {
        Close();
        return std::move(bytes_);
    }

private:
    void Append(const void* data, size_t size)
    {
        const BYTE* b = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), b, b + size);
    }
    void BeginCurve(WORD type)
    {
        curve_ = bytes_.size();
        WORD head[2] = {type, 0};
        Append(head, sizeof(head));
        curveType_ = type;
    }
    void AddPoint(const FT_Vector& p)
    {
        POINTFX fx = ToPointFx(p);
        Append(&fx, sizeof(fx));
        WORD count;
        // The count sits 2 bytes into the curve header; memcpy avoids an unaligned WORD access.
        std::memcpy(&count, &bytes_[curve_ + 2], sizeof(count));
        ++count;
        std::memcpy(&bytes_[curve_ + 2], &count, sizeof(count));
    }
    void Close()
    {
        if (!open_)
            return;
        // The size covers the header and all curve records of this polygon.
        DWORD cb = static_cast<DWORD>(bytes_.size() - polygon_);
        std::memcpy(&bytes_[polygon_], &cb, sizeof(cb));
        open_ = false;
        curveType_ = 0;
    }
    std::vector<BYTE> bytes_;
    size_t polygon_ = 0;
    size_t curve_ = 0;
    WORD curveType_ = 0;
    bool open_ = false;
};

FT_Vector Mid(const FT_Vector& a, const FT_Vector& b) { return FT_Vector{(a.x + b.x) / 2, (a.y + b.y) / 2}; }
FT_Vector Lerp(const FT_Vector& a, const FT_Vector& b, double t)
{
    return FT_Vector{static_cast<FT_Pos>(std::lround(a.x + (b.x - a.x) * t)),
                     static_cast<FT_Pos>(std::lround(a.y + (b.y - a.y) * t))};
}

// A cubic piece is replaced by quadratics, split until each is within a tenth of a pixel.
void CubicAsQuadratics(RecordWriter& out, const FT_Vector& p0, const FT_Vector& p1, const FT_Vector& p2,
                       const FT_Vector& p3)
{
    double dx = p3.x - 3.0 * p2.x + 3.0 * p1.x - p0.x;
    double dy = p3.y - 3.0 * p2.y + 3.0 * p1.y - p0.y;
    // Estimates the largest distance between the cubic and one quadratic, in 26.6 units.
    double error = std::sqrt(3.0) / 36.0 * std::hypot(dx, dy);  // 26.6 units, for one piece
    int pieces = 1;
    // The error falls with the cube of the piece count. Pieces are added until it is within 6.4
    // units (0.1 pixel), up to 16. For example, |d| = 1000 gives an error of about 48.1; two
    // pieces give about 6.01, so two are used.
    while (pieces < 16 && error / (pieces * pieces * pieces) > 6.4)
        ++pieces;
    for (int i = 0; i < pieces; ++i) {
        double t0 = static_cast<double>(i) / pieces, t1 = static_cast<double>(i + 1) / pieces;
        auto at = [&](double t) {  // de Casteljau on the whole cubic
            FT_Vector a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, p3, t);
            FT_Vector d = Lerp(a, b, t), e = Lerp(b, c, t);
            return Lerp(d, e, t);
        };
        auto derivative = [&](double t) {
            double u = 1 - t;
            return std::make_pair(3 * (u * u * (p1.x - p0.x) + 2 * u * t * (p2.x - p1.x) + t * t * (p3.x - p2.x)),
                                  3 * (u * u * (p1.y - p0.y) + 2 * u * t * (p2.y - p1.y) + t * t * (p3.y - p2.y)));
        };
        // Piece end points are evaluated on the whole cubic, so neighbouring pieces meet.
        FT_Vector q0 = at(t0), q3 = at(t1);
        auto d0 = derivative(t0), d1 = derivative(t1);
        // A sub-cubic's inner controls lie a third of its parameter span along the tangents at its
        // ends.
        double h = (t1 - t0) / 3;
        // Control points of the sub-cubic, then the quadratic control (3(q1 + q2) - q0 - q3) / 4.
        double q1x = q0.x + d0.first * h, q1y = q0.y + d0.second * h;
        double q2x = q3.x - d1.first * h, q2y = q3.y - d1.second * h;
        FT_Vector control{static_cast<FT_Pos>(std::lround((3 * (q1x + q2x) - q0.x - q3.x) / 4)),
                          static_cast<FT_Pos>(std::lround((3 * (q1y + q2y) - q0.y - q3.y) / 4))};
        // The last piece ends exactly on p3, so rounding cannot leave a gap before the next
        // segment.
        out.QSpline({control}, i + 1 == pieces ? p3 : q3);
    }
}

std::vector<BYTE> NativeRecords(const FT_Outline& outline)
{
    RecordWriter out;
    int first = 0;
    for (int c = 0; c < outline.n_contours; first = outline.contours[c] + 1, ++c) {
        const int n = outline.contours[c] - first + 1;
        // Contours with fewer than two points draw nothing and are skipped.
        if (n < 2)
            continue;
        const FT_Vector* p = outline.points + first;
        auto tag = [&](int k) { return FT_CURVE_TAG(outline.tags[first + k]); };
        int s = 0;
        while (s < n && tag(s) != FT_CURVE_TAG_ON)
            ++s;
        // A contour with only off-curve points starts at the implied on-curve midpoint between its
        // last and first points.
        FT_Vector start = s < n ? p[s] : Mid(p[n - 1], p[0]);
        out.BeginPolygon(start);
        FT_Vector current = start;
        std::vector<FT_Vector> conics;
        std::vector<FT_Vector> cubics;
        // Walk once round the contour and finish on the start point, closing it explicitly.
        const int begin = s < n ? s + 1 : 0;
        // With an on-curve start, the walk visits the other n-1 points and then the start; without
        // one, it visits all n points and then the midpoint.
        for (int step = 0; step <= n - (s < n ? 1 : 0); ++step) {
            const bool last = step == n - (s < n ? 1 : 0);
            const int k = (begin + step) % n;
            const FT_Vector point = last ? start : p[k];
            const int t = last ? FT_CURVE_TAG_ON : tag(k);
            if (t == FT_CURVE_TAG_CONIC) {
                conics.push_back(point);
            } else if (t == FT_CURVE_TAG_CUBIC) {
                cubics.push_back(point);
            } else if (cubics.size() == 2) {
                CubicAsQuadratics(out, current, cubics[0], cubics[1], point);
                cubics.clear();
                current = point;
            } else {
                // An on-curve point ends a straight line or the run of conic controls gathered
                // since the last one.
                if (conics.empty())
                    out.LineTo(point);
                else
                    out.QSpline(conics, point);
                conics.clear();
                cubics.clear();
                current = point;
            }
        }
    }
    return out.Finish();
}

}  // namespace

// [SECTION] Layer-internal services

namespace WinGdi {

Object* StockFont()
{
    // Made once on first use with a 16-pixel cell height; the stock flag marks it as the shared
    // stock font.
    static Object* font = [] {
        LOGFONTA lf = {};
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        Object* object = static_cast<Object*>(static_cast<void*>(CreateFontIndirectA(&lf)));
        if (object != nullptr)
            object->stock = true;
        return object;
    }();
    return font;
}

FontMetrics GetFontMetrics(Object* font)
{
    // Without a font, the metrics are all zero.
    return font != nullptr ? static_cast<Font*>(font)->metrics : FontMetrics{};
}

LOGFONTA LogFontOf(Object* font) { return static_cast<Font*>(font)->logFont; }

int LayoutText(Object* object, const WCHAR* text, int count, int* advances)
{
    if (object == nullptr || text == nullptr || count <= 0)
        return 0;
    Font& font = *static_cast<Font*>(object);
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    int total = 0;
    for (int i = 0, units = 1; i < count; i += units) {
        int advance = GlyphFor(e, font, DecodeUtf16(text, count, i, &units)).advance;
        if (advances != nullptr) {
            // Advances are indexed by UTF-16 unit; the second unit of a surrogate pair gets 0. For
            // example, "a" followed by one pair gives three entries, the last 0.
            advances[i] = advance;
            if (units == 2)
                advances[i + 1] = 0;
        }
        total += advance;
    }
    return total;
}

void ForEachGlyph(Object* object, const WCHAR* text, int count,
                  const std::function<void(FT_Outline& outline, int penX)>& visit)
{
    if (object == nullptr || text == nullptr || count <= 0)
        return;
    Font& font = *static_cast<Font*>(object);
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    // Pen positions are whole pixels from 0. A glyph without ink is not visited but still advances
    // the pen.
    int pen = 0;
    for (int i = 0, units = 1; i < count; i += units) {
        Glyph glyph = GlyphFor(e, font, DecodeUtf16(text, count, i, &units));
        FT_GlyphSlot slot = LoadGlyph(e, font, glyph, kRenderLoad);
        if (slot != nullptr && slot->outline.n_points > 0)
            visit(slot->outline, pen);
        pen += glyph.advance;
    }
}

bool ForEachGlyphMask(Object* object, const WCHAR* text, int count, double x, double baseline,
                      const std::function<void(const GlyphMask& mask, int column, int row)>& visit)
{
    // Empty input counts as drawn.
    if (object == nullptr || text == nullptr || count <= 0)
        return true;
    const double quarters = x * 4;
    // False tells the caller to draw from outlines instead. This happens when x is not a multiple
    // of a quarter pixel, the baseline is not whole, or either value is huge.
    if (!(std::fabs(quarters) < 1e9 && std::fabs(baseline) < 1e9) || quarters != std::floor(quarters) ||
        baseline != std::floor(baseline))
        return false;
    Font& font = *static_cast<Font*>(object);
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    // Also false when masks are off or the em is above 256 pixels.
    if (!e.masks.enabled || font.em > kMaxMaskEm)
        return false;
    const long long whole = static_cast<long long>(std::floor(x));
    // Splits x into a whole pixel and a quarter phase 0-3. For example, 10.75 gives 10 and 3, and
    // -0.25 gives -1 and 3.
    const int phase = static_cast<int>(static_cast<long long>(quarters) - whole * 4);
    const long long row = static_cast<long long>(baseline);
    long long pen = whole;
    for (int i = 0, units = 1; i < count; i += units) {
        Glyph glyph = GlyphFor(e, font, DecodeUtf16(text, count, i, &units));
        if (glyph.candidate >= 0) {
            const GlyphMask* mask = MaskFor(e, font, glyph, phase);
            // The mask's left and top place it relative to the pen and baseline; empty masks are
            // skipped.
            if (mask != nullptr && mask->width > 0)
                visit(*mask, static_cast<int>(pen + mask->left), static_cast<int>(row - mask->top));
        }
        pen += glyph.advance;
    }
    return true;
}

std::u16string Widen(LPCSTR text, int count)
{
    if (text == nullptr || count == 0)
        return std::u16string();
    // A negative count means the text ends at its terminator.
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    // The buffer is sized in bytes and then shrunk to the units written; a failed conversion
    // leaves it empty.
    std::u16string wide(static_cast<size_t>(count), u'\0');  // UTF-8 never needs more units than bytes
    int units = MultiByteToWideChar(CP_UTF8, 0, text, count, &wide[0], count);
    wide.resize(static_cast<size_t>(std::max(units, 0)));
    return wide;
}

void RasterizeOutline(FT_Outline& outline, const FT_BBox& box, FT_SpanFunc spans, void* user, FT_Vector* shift)
{
    FT_BBox c;
    FT_Outline_Get_CBox(&outline, &c);
    // The shift is the outline's top-left pixel; the outline is moved by it, and callers get it
    // back to place the spans.
    shift->x = c.xMin >> 6;
    shift->y = (c.yMax + 63) >> 6;
    // The outline is moved before the engine check, so the caller's outline is shifted even when
    // nothing is drawn.
    FT_Outline_Translate(&outline, -shift->x * 64, -shift->y * 64);
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    if (!Ready(e))
        return;
    FT_Raster_Params params = {};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = spans;
    params.user = user;
    // Span x is 16-bit: the clip keeps spans within it.
    params.clip_box = FT_BBox{box.xMin - shift->x, box.yMin - shift->y, std::min<FT_Pos>(box.xMax - shift->x, 32767),
                              box.yMax - shift->y};
    FT_Outline_Render(e.library, &outline, &params);
}

}  // namespace WinGdi

// [SECTION] Win32 functions

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (logFont == nullptr)
        return nullptr;
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    if (!Ready(e))
        return nullptr;
    auto font = std::make_unique<Font>();
    font->logFont = *logFont;
    // The face name is read up to LF_FACESIZE bytes without needing a terminator; the stored copy
    // is then terminated.
    std::string family(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    // A zero or negative weight means normal, and weights are capped at 1000.
    int weight = logFont->lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(logFont->lfWeight, 1000);
    font->resolution = Resolve(e, family, weight, logFont->lfItalic != 0);
    const std::vector<Candidate>& candidates = font->resolution->candidates;
    font->sizes.assign(candidates.size(), nullptr);
    font->primary = -1;
    // The primary is the first candidate that opens. If none does, creation fails and nothing is
    // returned.
    for (size_t i = 0; i < candidates.size() && font->primary < 0; ++i)
        if (OpenFace(e, font->resolution->candidates[i]) != nullptr)
            font->primary = static_cast<int>(i);
    if (font->primary < 0)
        return nullptr;
    // Metrics come only from the primary, even though other candidates may supply glyphs.
    SetMetrics(*font, candidates[font->primary].face);
    Font* raw = font.release();
    WinGdi::Track(raw);
    return reinterpret_cast<HFONT>(static_cast<Object*>(raw));
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    Font* font = FontOf(dc);
    if (font == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    size->cx = WinGdi::LayoutText(font, text, count, nullptr);
    // The height is the cell, ascent plus descent, whatever the text.
    size->cy = font->metrics.ascent + font->metrics.descent;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size)
{
    if (count < 0 || (text == nullptr && count > 0))
        return FALSE;
    // Narrow text is read as UTF-8.
    std::u16string wide = WinGdi::Widen(text, count);
    return GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), size);
}

DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                       LPVOID buffer, const MAT2* matrix)
{
    // The GGO_UNHINTED bit is accepted but changes nothing: outlines here are always loaded
    // unhinted.
    const UINT kind = format & ~static_cast<UINT>(GGO_UNHINTED);
    Font* font = FontOf(dc);
    if (font == nullptr || metrics == nullptr || matrix == nullptr || (kind != GGO_METRICS && kind != GGO_NATIVE))
        return GDI_ERROR;
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    Glyph glyph = GlyphFor(e, *font, character);
    // Maps the MAT2 fields to FreeType's xx, xy, yx, yy order, each in 16.16.
    FT_Matrix m = {ToFixed1616(matrix->eM11), ToFixed1616(matrix->eM21), ToFixed1616(matrix->eM12),
                   ToFixed1616(matrix->eM22)};
    // Only the advance is transformed for the cell increments; the outline is transformed
    // separately below.
    FT_Vector advance = {static_cast<FT_Pos>(glyph.advance) * 64, 0};
    FT_Vector_Transform(&advance, &m);
    *metrics = GLYPHMETRICS{1, 1, {0, 0}, static_cast<SHORT>((advance.x + 32) >> 6),
                            static_cast<SHORT>((advance.y + 32) >> 6)};
    FT_GlyphSlot slot = LoadGlyph(e, *font, glyph, kOutlineLoad);
    std::vector<BYTE> records;
    if (slot != nullptr && slot->outline.n_points > 0) {
        FT_Outline_Transform(&slot->outline, &m);
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // The origin is the transformed box's left edge and its top edge, rounded up.
        const FT_Pos left = box.xMin >> 6, top = (box.yMax + 63) >> 6;
        metrics->gmBlackBoxX = static_cast<UINT>(std::max<FT_Pos>(1, ((box.xMax + 63) >> 6) - left));
        metrics->gmBlackBoxY = static_cast<UINT>(std::max<FT_Pos>(1, top - (box.yMin >> 6)));
        metrics->gmptGlyphOrigin = POINT{static_cast<LONG>(left), static_cast<LONG>(top)};
        if (kind == GGO_NATIVE)
            records = NativeRecords(slot->outline);
    }
    // GGO_METRICS returns 0 once the metrics are filled in.
    if (kind == GGO_METRICS)
        return 0;
    // A null or zero-size buffer asks for the byte size the records need.
    if (buffer == nullptr || bufferSize == 0)
        return static_cast<DWORD>(records.size());
    if (bufferSize < records.size())
        return GDI_ERROR;
    if (!records.empty())
        std::memcpy(buffer, records.data(), records.size());
    return static_cast<DWORD>(records.size());
}

void Win32Test::SetGlyphCacheEnabled(bool enabled)
{
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    e.masks.enabled = enabled;
}

void Win32Test::SetGlyphCacheBytes(size_t bytes)
{
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    // Setting a budget also empties the cache, and 0 restores the default.
    e.masks.SetBudget(bytes);
}

size_t Win32Test::GlyphCacheBytes()
{
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    return e.masks.Bytes();
}

std::string Win32Test::FontFaceFor(HFONT handle, char32_t character)
{
    Font* font = static_cast<Font*>(WinGdi::Find(handle, WinGdi::Kind::Font));
    if (font == nullptr)
        return std::string();
    Engine& e = TheEngine();
    std::lock_guard<std::recursive_mutex> lock(e.mutex);
    Glyph glyph = GlyphFor(e, *font, character);
    // The family of the face that serves the character, or the primary's family when no face has
    // it; controls and unknown handles give an empty string.
    FT_Face face = glyph.candidate >= 0 ? font->resolution->candidates[glyph.candidate].face : nullptr;
    return face != nullptr && face->family_name != nullptr ? face->family_name : std::string();
}
