// Resource and theme documents: style sheets, fonts, colour sets, colour ramps, gradient
// brushes, images, icon sets and chart styles, handed to the process-wide registries by name.
#include "xmldesigner/XmlBuilder.h"

#include "foundation/UtilsString.h"
#include "function/CLanguageTranslator.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/ChartStyles.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GFont.h"
#include "graphics/GImage.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GradientColors.h"
#include "graphics/ThemeColor.h"
#include "graphics/UtilsColor.h"
#include "xmldesigner/LayoutFiles.h"
#include "xmldesigner/XmlBuilderInternal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace TNC {

namespace {

// Returns an empty text when the attribute is absent.
TnStringA Attribute(const XMLItemA* element, const char* name)
{
    TnStringA value;
    element->FindAttribute(name, value);
    return value;
}

// A number, or a percentage ("50%") as a fraction.
double ReadShare(const TnStringA& text)
{
    const double value = StrtodC(text.c_str(), nullptr);
    return std::strchr(text.c_str(), '%') ? value / 100 : value;
}

uint32_t ReadColour(const TnStringA& text, uint32_t fallback)
{
    // The fallback is the value handed to the parser, and whatever the parser leaves in it is
    // returned.
    uint32_t colour = fallback;
    UtilsColor::ParseStringToColor(text.c_str(), &colour);
    return colour;
}

// Style bits of a "font-style" text.
unsigned FontStyleBits(const TnStringA& style)
{
    // Each word is a substring search, so "Bold Italic" sets both bits, and text with none of the
    // words gives 0.
    unsigned bits = 0;
    const char* text = style.c_str();
    if (stristr(text, "Bold", 0))
        bits |= GFont::kBold;
    if (stristr(text, "Italic", 0))
        bits |= GFont::kItalic;
    if (stristr(text, "Underline", 0))
        bits |= GFont::kUnderline;
    if (stristr(text, "StrikeOut", 0))
        bits |= GFont::kStrikeOut;
    return bits;
}

void ApplyStopColors(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    // The size defaults to 0 when absent. It is given to whichever ramp is built.
    const int size = element->FindAttributeInt("size", 0);
    // A later stop at the same position replaces the earlier one.
    std::map<double, GColor> stops;
    // Only <stop> children whose colour parses are used, and any other child is skipped.
    for (XMLItemA* stop = element->FirstChild(); stop; stop = stop->NextSibling()) {
        TnStringA colourText;
        uint32_t packed = 0;
        if (!SameName(stop->LabelPair().first, "stop") || !stop->FindAttribute("color", colourText) ||
            !UtilsColor::ParseStringToColor(colourText.c_str(), &packed))
            continue;
        double opacity = ReadShare(Attribute(stop, "opacity"));
        // Opacity is held to [0,1]. NaN fails the >= test and becomes 0. For example "50%" gives
        // 0.5 and an alpha of 127.
        opacity = opacity >= 0 ? (opacity > 1 ? 1 : opacity) : 0;  // NaN too
        const double offset = ReadShare(Attribute(stop, "offset"));
        // Offset is kept only when it is not NaN, because NaN compares unequal to itself.
        if (offset == offset)
            stops[offset] = GColor(packed, uint8_t(opacity * 255));
    }
    // Fewer than two distinct offsets register nothing under the id.
    if (stops.size() < 2)
        return;
    const GColor first = stops.begin()->second;
    bool varies = false;
    for (const auto& stop : stops)
        varies = varies || stop.second != first;
    GradientColors* ramp = nullptr;
    // Exactly two stops at 0 and 1 make a plain linear ramp. Otherwise varying colours build a
    // lookup table, and all-equal colours make a flat ramp of the first colour.
    if (stops.size() == 2 && stops.begin()->first == 0 && stops.rbegin()->first == 1) {
        ramp = new GradientLinearColors(first, stops.rbegin()->second);
    } else if (varies) {
        auto* table = new GradientStopsColors();
        table->SetColorsSize(size);
        table->SetProfilePoint(stops);
        table->BuildLutColorBuffer();
        ramp = table;
    } else {
        ramp = new GradientLinearColors(first, first);
    }
    // The size is set again on every ramp, including the table, which already had it before
    // BuildLutColorBuffer.
    ramp->SetColorsSize(size);
    registry.AddGradientColors(id, ramp);
}

void ApplyLinearColors(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    const TnStringA c1 = Attribute(element, "c1"), c2 = Attribute(element, "c2");
    // Both end colours must be present, or no ramp is registered.
    if (c1.is_empty() || c2.is_empty())
        return;
    GradientColors* ramp = nullptr;
    // model="rgb", in any case, reads packed colours defaulting to 0. Any other or missing model
    // reads the ends as HSV.
    if (SameName(Attribute(element, "model"), "rgb")) {
        ramp = new GradientLinearColors(GColor(ReadColour(c1, 0)), GColor(ReadColour(c2, 0)));
    } else {
        float h[2] = {0, 0}, s[2] = {0, 0}, v[2] = {0, 0}, a[2] = {0, 0};
        UtilsColor::ParseHSVColor(c1.c_str(), &h[0], &s[0], &v[0], &a[0]);
        UtilsColor::ParseHSVColor(c2.c_str(), &h[1], &s[1], &v[1], &a[1]);
        // Alpha is truncated and clamped to 0-255, so 300 gives 255 and NaN gives 0.
        auto alpha = [](float value) { return uint8_t(std::clamp(ClampToInt(value), 0, 255)); };
        ramp = new GradientLinearPhaseColors(GColorHSV(h[0], s[0], v[0], alpha(a[0])),
                                             GColorHSV(h[1], s[1], v[1], alpha(a[1])));
    }
    ramp->SetColorsSize(element->FindAttributeInt("size", 0));
    registry.AddGradientColors(id, ramp);
}

void ApplyGradientBrush(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    // The brush's colours are a ramp registered earlier under this name. Without the attribute, no
    // brush is made.
    const TnStringA rampName = Attribute(element, "color");
    if (rampName.is_empty())
        return;
    // Each geometry attribute that is absent reads as 0.
    auto number = [element](const char* name) { return element->FindAttributeFloat(name, 0); };
    GBrushGradient* brush = nullptr;
    const TnStringA& tag = element->LabelPair().first;
    if (SameName(tag, "linearGradient")) {
        brush = new GBrushGradientLinear(number("x1"), number("y1"), number("x2"), number("y2"));
    } else {
        // The start angle in degrees becomes radians, so 90 gives about 1.5708. Both the radial
        // and the conic brush use it.
        const double angle = float(number("angle-start") * M_PI / 180);
        if (SameName(tag, "radialGradient"))
            brush =
                new GBrushGradientRadial(number("cx"), number("cy"), number("r"), number("fx"), number("fy"), angle);
        else
            brush = new GBrushGradientConic(number("cx"), number("cy"), angle);
    }
    // The brush is registered whatever GetGradientColors returns for the name.
    brush->SetGradientColors(registry.GetGradientColors(rampName));
    registry.AddGradientBrush(id, brush);
}

void ApplyIconSet(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    // The unique_ptr discards an icon set that stays empty. release hands a non-empty one to the
    // registry.
    std::unique_ptr<GImageIconInfo> icons;
    if (SameName(element->LabelPair().first, "GImageIconSingle"))
        icons = std::make_unique<GImageIconSingle>();
    else
        icons = std::make_unique<GImageIconMulti>();
    for (const TnStringPairA& attribute : AttributeList(element))
        icons->ShellImageAttribute(attribute.first, attribute.second);
    // Only a set that holds something after all attributes are applied is registered.
    if (!icons->IsEmpty())
        registry.AddSGImageIconInfo(id, icons.release());
}

void ApplyChartStyle(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    // Any tag other than CandlesStyle is built as a box-plot style. An absent colour attribute
    // leaves the style's default.
    if (SameName(element->LabelPair().first, "CandlesStyle")) {
        auto style = std::make_shared<CandlesStyle>();
        style->lineColor = ReadColour(Attribute(element, "color-line"), style->lineColor);
        style->upColor = ReadColour(Attribute(element, "color-up"), style->upColor);
        style->downColor = ReadColour(Attribute(element, "color-down"), style->downColor);
        style->textColor = ReadColour(Attribute(element, "color-text"), style->textColor);
        // kType is 1 only for ktype="kline_usa", in any case, and 0 otherwise.
        style->kType = SameName(Attribute(element, "ktype"), "kline_usa") ? 1 : 0;
        registry.AddCandlesStyle(id, style);
        return;
    }
    auto style = std::make_shared<BoxPlotStyle>();
    style->lineColor = ReadColour(Attribute(element, "color-line"), style->lineColor);
    style->backColor = ReadColour(Attribute(element, "color-bk"), style->backColor);
    registry.AddBoxPlotStyle(id, style);
}

// All attributes except id form the sheet, and a sheet with none of them is not registered.
void ApplyStyleSheet(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    std::vector<TnStringPairA> pairs;
    for (const TnStringPairA& attribute : AttributeList(element))
        if (!SameName(attribute.first, "id"))
            pairs.push_back(attribute);
    if (!pairs.empty())
        registry.AddStyleSheet(id, pairs);
}

void ApplyColourSet(XMLItemA* element, const TnStringA& id, CResourceGraphics& registry)
{
    std::map<TnStringA, uint32_t> colours;
    for (const TnStringPairA& attribute : AttributeList(element)) {
        uint32_t colour = 0;
        // Attributes whose values do not parse as colours are dropped. The set is registered even
        // when it ends up empty.
        if (!SameName(attribute.first, "id") && UtilsColor::ParseStringToColor(attribute.second.c_str(), &colour))
            colours[attribute.first] = colour;
    }
    registry.AddColors(id, colours);
}

// A resource file that an element names: beside the document's own file first.
std::string FileBeside(const TnStringA& name, const char* documentPath)
{
    // The name is resolved against the directory of the document that named it.
    return LayoutFiles::Resolve(name.c_str(), LayoutFiles::DirectoryOf(documentPath).c_str());
}

// The suffix is compared ignoring case. Anything other than xml or json returns the given
// fallback.
DataTextFormat FormatOfSuffix(const char* path, DataTextFormat otherwise)
{
    TnStringShortA64 suffix;
    UtilsString::GetFileSuffixA(path, suffix, 0);
    if (_stricmp(suffix.c_str(), "xml") == 0)
        return Format_XML;
    if (_stricmp(suffix.c_str(), "json") == 0)
        return Format_JSON;
    return otherwise;
}

// Parses text into the document as the format says; false when it gave no element.
bool LoadDocument(XmlStorageA& document, const char* text, int length, DataTextFormat format, const char* path)
{
    if (format == Format_XML) {
        // A nonzero result is an XML parse failure, which is logged with the file, the text and
        // the error offset.
        if (document.LoadBuffer(text, length, 1) != 0) {
            LayoutFiles::LogParseError(path, text, document.ParseErrorOffset());
            return false;
        }
        return true;
    }
    if (format == Format_JSON)
        // Attribute mode: objects read like elements with attributes, as the XML form is written.
        return document.LoadBufferJson(text, length, 1) == 0 && document.Root()->FirstChild();
    // Format_Auto and unknown formats load nothing here.
    return false;
}

// Applies every top-level element; 1 when there was one.
int ApplyDocument(XmlStorageA& document, const char* path)
{
    XMLItemA* first = document.Root()->FirstChild();
    for (XMLItemA* element = first; element; element = element->NextSibling())
        XmlBuilder::ApplyResourceNode(element, path);
    return first ? 1 : 0;
}

// Auto tries XML first, without logging a failure. If that fails, it retries the text as JSON
// through LoadDocument, so only a JSON failure is reported, as 0.
int ApplyText(const char* text, int length, DataTextFormat format, const char* path)
{
    XmlStorageA document(LangTranslate);
    if (format == Format_Auto) {
        if (document.LoadBuffer(text, length, 1) == 0)
            return ApplyDocument(document, path);
        format = Format_JSON;
    }
    if (!LoadDocument(document, text, length, format, path))
        return 0;
    return ApplyDocument(document, path);
}

}  // namespace

// [SECTION] Fonts and images, shared with layout documents

GFont* XmlBuilder::MakeFont(XMLItemA* element)
{
    // The point size comes from "font-Weight". Absent, zero or negative gives nullptr. The caller
    // takes the new font.
    const int size = IntAttribute(element, "font-Weight", 0, "TNC::XmlBuilder::MakeFont");
    if (size <= 0)
        return nullptr;
    auto* font = new GFont();
    font->CreateFontObject(Attribute(element, "font-family").c_str(), size,
                           FontStyleBits(Attribute(element, "font-style")));
    return font;
}

void XmlBuilder::ApplyImageElement(XMLItemA* element, const char* directory)
{
    // A plain "Image" tag returns at once, so only GImage and SVGIMG elements load a file.
    CResourceGraphics* registry = ResourceGraphics();
    const TnStringA& tag = element->LabelPair().first;
    const TnStringA id = Attribute(element, "id"), url = Attribute(element, "url");
    if (!registry || SameName(tag, "Image") || id.is_empty() || url.is_empty())
        return;
    std::string path = LayoutFiles::Resolve(url.c_str(), directory);
    std::vector<char> bytes;
    if (!LayoutFiles::ReadFile(path.empty() ? url.c_str() : path.c_str(), bytes))
        return;
    // The last byte of the read buffer is left out of the data handed to the loaders.
    const int size = int(bytes.size()) - 1;
    if (SameName(tag, "SVGIMG")) {
        registry->LoadSVGFromBuffer(id, bytes.data(), size);
        return;
    }
    // The url's last extension, matched ignoring case, chooses the GIF loader over the general
    // one.
    const char* dot = std::strrchr(url.c_str(), '.');
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    GImage* image = dot && _strnicmp(dot, ".gif", 4) == 0 ? registry->LoadSGImageGIFFromBuffer(id, data, size)
                                                          : registry->LoadSGImageFromBuffer(id, data, size);
    uint32_t transparent = 0;
    // The parsed colour is split low byte first. For example 0x00332211 passes 0x11, 0x22 and 0x33
    // as the three components.
    if (image && UtilsColor::ParseStringToColor(Attribute(element, "remove-bgcolor").c_str(), &transparent) &&
        !Attribute(element, "remove-bgcolor").is_empty())
        image->RemoveBackColor(transparent & 0xFF, (transparent >> 8) & 0xFF, (transparent >> 16) & 0xFF);
}

// [SECTION] Documents

int XmlBuilder::ApplyResourceWithFile(const char* path, DataTextFormat format)
{
    // Returns 0 for an empty path, or when a suffix that is neither xml nor json leaves the format
    // undecided.
    if (!path || !*path)
        return 0;
    if (format == Format_Auto)
        format = FormatOfSuffix(path, Format_Auto);
    if (format != Format_XML && format != Format_JSON)
        return 0;
    // The scope is held for the whole apply, so nested files named by this document are applied
    // inside it. A scope that is not entered returns 0.
    LayoutFiles::FileScope scope(path);
    std::vector<char> bytes;
    if (!scope.Entered() || !LayoutFiles::ReadFile(path, bytes))
        return 0;
    return ApplyText(bytes.data(), int(bytes.size()) - 1, format, path);
}

int XmlBuilder::ApplyResourceWithFile(const char16_t* path, DataTextFormat format)
{
    if (!path || !*path)
        return 0;
    // The UTF-16 path is converted to UTF-8 and applied through the narrow overload.
    return ApplyResourceWithFile(TnStringA(path, -1, CP_UTF8).c_str(), format);
}

int XmlBuilder::ApplyResourceWithData(const char* text, DataTextFormat format)
{
    // Only formats from Format_Auto to Format_XML are accepted. The text is applied without a
    // path.
    if (!text || !*text || format < Format_Auto || format > Format_XML)
        return 0;
    return ApplyText(text, int(std::strlen(text)), format, nullptr);
}

void XmlBuilder::ApplyResourceNode(XMLItemA* element, const char* path)
{
    if (!element)
        return;
    CResourceGraphics* registry = ResourceGraphics();
    const TnStringA& tag = element->LabelPair().first;
    const TnStringA id = Attribute(element, "id");
    // ResZip and FontFile elements are ignored here, along with their children.
    if (SameName(tag, "ResZip") || SameName(tag, "FontFile"))
        return;
    if (SameName(tag, "LangFile")) {
        const TnStringA url = Attribute(element, "url");
        // A relative language file is looked up beside the document. An empty resolution falls
        // back to the raw url.
        std::string file = url.is_empty() ? std::string() : FileBeside(url, path);
        if (!url.is_empty() && LanguageTranslator())
            LanguageTranslator()->LoadLanguageFile(file.empty() ? url.c_str() : file.c_str(), 1);
        return;
    }
    if (SameName(tag, "GlobalStyleFile")) {
        const TnStringA url = Attribute(element, "url");
        std::vector<TnStringPairA> existing;
        // A sheet already registered under the url means the file was applied, or is being
        // applied, so it is not read again.
        if (url.is_empty() || !registry || registry->GetStyleSheet(url, existing))
            return;
        // The empty sheet marks the file as applied, also while it is being applied.
        registry->AddStyleSheet(url, existing);
        std::string file = FileBeside(url, path);
        ApplyResourceWithFile(file.empty() ? url.c_str() : file.c_str(), Format_Auto);
        return;
    }
    if (SameName(tag, "include")) {
        const TnStringA name = Attribute(element, "file");
        const std::string file = name.is_empty() ? std::string() : FileBeside(name, path);
        // An include with no file attribute, or one that resolves to nothing, is skipped.
        if (file.empty())
            return;
        LayoutFiles::FileScope scope(file.c_str());
        std::vector<char> bytes;
        // The included file keeps its own path, so the files it names are found beside it.
        if (scope.Entered() && LayoutFiles::ReadFile(file.c_str(), bytes))
            ApplyText(bytes.data(), int(bytes.size()) - 1, FormatOfSuffix(file.c_str(), Format_Auto), file.c_str());
        return;
    }
    // Tags served by a function that receives the id and the registry. Each one needs both, or the
    // element is ignored.
    struct Kind {
        const char* tag;
        void (*apply)(XMLItemA*, const TnStringA&, CResourceGraphics&);
    };
    static const Kind kNeedId[] = {
        {"Style", &ApplyStyleSheet},
        {"Color", &ApplyColourSet},
        {"StopColors", &ApplyStopColors},
        {"linearColors", &ApplyLinearColors},
        {"linearGradient", &ApplyGradientBrush},
        {"radialGradient", &ApplyGradientBrush},
        {"conicGradient", &ApplyGradientBrush},
        {"GImageIconSingle", &ApplyIconSet},
        {"GImageIconMulti", &ApplyIconSet},
        {"CandlesStyle", &ApplyChartStyle},
        {"BoxPlotStyle", &ApplyChartStyle},
    };
    if (SameName(tag, "Font")) {
        // A font needs an id and a font cache. MakeFont's result is handed to UtilsFont::AddFont.
        GFont* font = id.is_empty() || !ResourceFont() ? nullptr : MakeFont(element);
        if (font)
            UtilsFont::AddFont(id.c_str(), font);
        return;
    }
    if (SameName(tag, "Image") || SameName(tag, "GImage") || SameName(tag, "SVGIMG")) {
        ApplyImageElement(element, LayoutFiles::DirectoryOf(path).c_str());
        return;
    }
    // A matched tag that lacks an id or a registry is dropped without visiting its children.
    for (const Kind& kind : kNeedId) {
        if (!SameName(tag, kind.tag))
            continue;
        if (!id.is_empty() && registry)
            kind.apply(element, id, *registry);
        return;
    }
    // Any unrecognised tag is treated as a container, and its children are applied with the same
    // document path.
    for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling())
        ApplyResourceNode(child, path);
}

// [SECTION] Themes

int XmlBuilder::ApplyDefaultFonts(XMLItemA* first)
{
    // Returns 1 whenever a first element is given, even if the font cache is missing and nothing
    // is applied.
    if (!first)
        return 0;
    CResourceFont* cache = ResourceFont();
    for (XMLItemA* theme = first; theme; theme = theme->NextSibling()) {
        if (!SameName(theme->LabelPair().first, "theme"))
            continue;
        for (XMLItemA* item = theme->FirstChild(); item && cache; item = item->NextSibling()) {
            TnStringA index;
            if (!SameName(item->LabelPair().first, "Font") || !item->FindAttribute("index", index))
                continue;
            // The cache keeps indices 0-11 and would not take (nor free) a font for another.
            const int level = index.toInt(false);
            // The level must be within the cache's range before a font is made.
            GFont* font = level >= 0 && level < CResourceFont::kLevels ? MakeFont(item) : nullptr;
            if (!font)
                continue;
            const TnStringA style = Attribute(item, "font-style");
            // The first word found wins: Bold, then Italic, then Underline. So "Bold Italic" goes
            // to slot 1, and text with none of these goes to slot 0.
            const int slot = stristr(style.c_str(), "Bold", 0)        ? 1
                             : stristr(style.c_str(), "Italic", 0)    ? 2
                             : stristr(style.c_str(), "Underline", 0) ? 4
                                                                      : 0;
            cache->UpdateDefaultFont(slot, unsigned(level), font);
        }
    }
    return 1;
}

int XmlBuilder::ApplyThemeColors(XMLItemA* first)
{
    // Returns 1 whenever a first element is given, whether or not any colours are set.
    if (!first)
        return 0;
    for (XMLItemA* theme = first; theme; theme = theme->NextSibling()) {
        if (!SameName(theme->LabelPair().first, "theme"))
            continue;
        for (XMLItemA* item = theme->FirstChild(); item; item = item->NextSibling()) {
            TnStringA index;
            if (!SameName(item->LabelPair().first, "colors") || !item->FindAttribute("index", index))
                continue;
            COLORSTYLE colours;
            bool given = false;
            for (const TnStringPairA& attribute : AttributeList(item)) {
                // "light" is another name for highlight. A later attribute for the same slot
                // overwrites the earlier one.
                uint32_t* slot = SameName(attribute.first, "normal")      ? &colours.normal
                                 : SameName(attribute.first, "highlight") ? &colours.highlight
                                 : SameName(attribute.first, "light")     ? &colours.highlight
                                 : SameName(attribute.first, "selected")  ? &colours.selected
                                                                          : nullptr;
                if (!slot)
                    continue;
                given = true;
                UtilsColor::ParseStringToColor(attribute.second.c_str(), slot);
            }
            // The style is set only when at least one known attribute appeared. Slots no attribute
            // named keep COLORSTYLE's defaults.
            if (given)
                SetThemeColorStyle(index.toInt(false), colours);
        }
    }
    return 1;
}

}  // namespace TNC
