#include "function/XmlStorage.h"

#include <algorithm>
#include <cJSON.h>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "foundation/StrtodC.h"
#include "foundation/TextRules.h"
#include "foundation/UtilsString.h"
#include "function/DebugLoger.h"
#include "function/DocumentText.h"
#include "function/FileReader.h"
#include "function/RapidXml.h"
#include "function/XmlWriter.h"

namespace TNC {

namespace {

// The XML parser descends once per open element; text nested deeper than this (a run of
// unclosed tags, say) is refused before it can exhaust the stack. The JSON parser has the
// same limit built in.
constexpr int kMaxNesting = 1000;

const char* SkipPast(const char* p, const char* end)
{
    const char* hit = strstr(p, end);
    return hit ? hit + strlen(end) : p + strlen(p);
}

// Bit i set where s[i] (i < n <= 16) is one of the characters that move the nesting scan:
// '<', '>' and the quotes. Sixteen bytes a step where the machine has SSE2.
unsigned ScanEvents(const char* s, size_t n)
{
#ifdef __SSE2__
    if (n == 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('<')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('>'))),
                                    _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\''))));
        return unsigned(_mm_movemask_epi8(hits));
    }
#endif
    unsigned mask = 0;
    for (size_t i = 0; i < n; ++i)
        if (s[i] == '<' || s[i] == '>' || s[i] == '"' || s[i] == '\'')
            mask |= 1u << i;
    return mask;
}

// Elements nested within the limit, counted roughly: comments, declarations, CDATA sections
// and quoted attribute values are stepped over. The text ends at its first terminator, as
// it does for the parser. The scan passes over every byte of the document, so it takes the
// characters that matter sixteen at a time as a bit mask: looking for each one in turn cost
// about as long as the parse itself, since a tag has a quote every few bytes.
bool NestingWithinLimit(const char* text)
{
    const char* end = text + strlen(text);
    int depth = 0;
    bool inTag = false;  // between an element's '<' and its '>'
    char quote = 0;      // the open quote of an attribute value in the tag
    for (const char* s = text; s < end;) {
        size_t n = std::min<size_t>(16, size_t(end - s));
        const char* next = s + n;
        for (unsigned mask = ScanEvents(s, n); mask; mask &= mask - 1) {
            const char* p = s + __builtin_ctz(mask);
            if (inTag) {
                if (quote) {
                    quote = *p == quote ? 0 : quote;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '>') {
                    // The character before tells an empty element.
                    inTag = false;
                    if (p[-1] != '/' && ++depth > kMaxNesting)
                        return false;
                }
            } else if (*p == '<') {
                if (p[1] == '!' && strncmp(p, "<!--", 4) == 0) {
                    next = SkipPast(p + 4, "-->");
                } else if (p[1] == '!' && strncmp(p, "<![CDATA[", 9) == 0) {
                    next = SkipPast(p + 9, "]]>");
                } else if (p[1] == '!' || p[1] == '?') {
                    next = SkipPast(p + 1, ">");
                } else if (p[1] == '/') {
                    --depth;
                    continue;
                } else {
                    inTag = true;
                    continue;
                }
                break;  // the scan goes on behind what was skipped
            }
        }
        s = next;
    }
    // A tag left open at the end counts as it would had it ended there.
    return !(inTag && end[-1] != '/' && ++depth > kMaxNesting);
}

// "%f" of value in text, unless that would not read back as the same value (0.0000001 would
// become 0): then "%.17g".
void TypedNumberText(double value, char (&text)[400])
{
    // Most numbers of a document have a few decimals: when value is the double nearest to
    // some integer over 10^6 and below 2^30 in size (so that it lies within 1.2e-7 of that
    // quotient), "%f" writes exactly that quotient, and it reads back as value. Integer digits
    // make the text without the C library's formatter and reader.
    double scaled = value * 1e6;
    if (std::fabs(value) < 1e9 && scaled == std::trunc(scaled) && scaled / 1e6 == value) {
        uint64_t units = uint64_t(std::fabs(scaled));
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        // Six decimals, the point, and at least one integer digit.
        for (int i = 0; i < 7 || units; ++i, units /= 10) {
            if (i == 6)
                *--p = '.';
            *--p = char('0' + units % 10);
        }
        char* out = text;
        if (std::signbit(value))
            *out++ = '-';
        memcpy(out, p, size_t(end - p));
        out[end - p] = 0;
        return;
    }
    FormatDoubleC(text, sizeof text, "%f", value);
    if (StrtodC(text, nullptr) != value && value == value)
        FormatDoubleC(text, sizeof text, "%.17g", value);
}

// A label read as UTF-8, interned in table: narrow ones are looked up in place, wide ones
// too when they are short and plain ASCII, so that a hit makes no string.
template <typename C>
TnStringBasic<C> InternUtf8(LabelTable<C>& table, const char* text, size_t n)
{
    if constexpr (std::is_same_v<C, char>) {
        return table.Intern(text, n);
    } else {
        char16_t wide[128];
        if (n <= std::size(wide) && IsAsciiText(text, int(n))) {
            std::copy(text, text + n, wide);
            return table.Intern(wide, n);
        }
        TnStringW label = DocumentText::FromUtf8<C>(text, int(n));
        return table.Intern(label.c_str(), size_t(label.length()), &label);
    }
}

// Converts the parsed XML tree; elements only, since data nodes are not made.
template <typename C>
void ConvertElement(XmlStorageBasic<C>& storage, const rapidxml::xml_node<char>* element, XMLItemBasic<C>* parent)
{
    TnStringBasic<C> tag = storage.AddShareLabel(element->name(), int(element->name_size()), 1);
    TnStringBasic<C> text = storage.AddShareLabel(element->value(), int(element->value_size()), 0);
    XMLItemBasic<C>* node = parent->AppendChildWith(std::move(tag), std::move(text), XMLItemKind_Null);
    size_t attributes = 0;
    for (const rapidxml::xml_attribute<char>* a = element->first_attribute(); a; a = a->next_attribute())
        ++attributes;
    node->ReserveAttrbutes(attributes);
    for (const rapidxml::xml_attribute<char>* a = element->first_attribute(); a; a = a->next_attribute()) {
        TnStringBasic<C> name = storage.AddShareLabel(a->name(), int(a->name_size()), 1);
        node->AppendAttrbute(std::move(name), storage.AddShareLabel(a->value(), int(a->value_size()), 0));
    }
    for (const rapidxml::xml_node<char>* child = element->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            ConvertElement(storage, child, node);
}

// Keys, the words True and False, and short values (numbers, names, flags) repeat throughout
// a typed document: equal ones share one block through a table that lives for one load only
// (the storage's own table is not used). A long text is seldom repeated and gets its own.
template <typename C>
TnStringBasic<C> TypedText(LabelTable<C>& texts, const char* text)
{
    constexpr size_t kLongText = 64;
    size_t n = strlen(text);
    return n <= kLongText ? InternUtf8(texts, text, n) : DocumentText::FromUtf8<C>(text, int(n));
}

// cJSON's values and texts are blocks of their own, wherever the heap put them: the walk asks
// for what the next value points to while it works on this one (the next value itself having
// been asked for one step before), or it waits for memory at every step.
void PrefetchJson(const cJSON* value)
{
    if (value == nullptr)
        return;
    __builtin_prefetch(value->next);
    __builtin_prefetch(value->child);
    __builtin_prefetch(value->string);
    __builtin_prefetch(value->valuestring);
}

// Converts the items of parent in order, ahead of memory as above. With release, each item is
// freed as soon as it is converted (its own items went before it), while it is still in the
// cache, so the heap hands its blocks on to the next nodes: a large document's tree, freed
// whole afterwards, is walked again from memory and held beside the new one meanwhile. A small
// one is left whole for its owner to free: there, the early frees fill the heap's fast lists,
// which the label table's growing arrays then make it sort through. The rest of a list stays
// linked for the top's owner to free if a conversion throws.
template <typename Convert>
void ConsumeJsonItems(cJSON* parent, bool release, Convert convert)
{
    PrefetchJson(parent->child);
    if (!release) {
        for (cJSON* item = parent->child; item; item = item->next) {
            PrefetchJson(item->next);
            convert(item);
        }
        return;
    }
    while (cJSON* item = parent->child) {
        PrefetchJson(item->next);
        convert(item);
        parent->child = item->next;
        item->next = nullptr;
        cJSON_Delete(item);
    }
}

// Documents from this size on free cJSON's tree as they convert it.
constexpr size_t kReleasingJson = 256 << 10;

// The kind of a cJSON value, read from its type bits: the library's tests are calls each.
int JsonType(const cJSON* value) { return value->type & 0xFF; }

template <typename C>
void ConvertTyped(cJSON* value, XMLItemBasic<C>* parent, LabelTable<C>& texts, bool release)
{
    TnStringBasic<C> key = value->string ? TypedText(texts, value->string) : TnStringBasic<C>();
    TnStringBasic<C> text;
    int kind = XMLItemKind_Null;
    switch (JsonType(value)) {
    case cJSON_False:
        kind = XMLItemKind_False;
        text = TypedText(texts, "False");
        break;
    case cJSON_True:
        kind = XMLItemKind_True;
        text = TypedText(texts, "True");
        break;
    case cJSON_Number: {
        kind = XMLItemKind_Number;
        char number[400];
        TypedNumberText(value->valuedouble, number);
        text = TypedText(texts, number);
        break;
    }
    case cJSON_String:
        kind = XMLItemKind_String;
        text = TypedText(texts, value->valuestring);
        break;
    case cJSON_Array: kind = XMLItemKind_Array; break;
    case cJSON_Object: kind = XMLItemKind_Object; break;
    default: break;
    }
    XMLItemBasic<C>* node = parent->AppendChildWith(std::move(key), std::move(text), kind);
    // In list order: cJSON finds an item by index from the list's head.
    if (kind == XMLItemKind_Array || kind == XMLItemKind_Object)
        ConsumeJsonItems(value, release, [&](cJSON* item) { ConvertTyped(item, node, texts, release); });
}

// Strings here are the converter's own locals, which no other thread can reach: copies of
// them need no lock.
template <typename C>
void ConvertAttributes(XmlStorageBasic<C>& storage, cJSON* value, XMLItemBasic<C>* current, const TnStringBasic<C>& context,
                       bool release)
{
    using String = TnStringBasic<C>;
    String name = value->string ? storage.AddShareLabel(value->string, -1, 1) : context.share_unlocked();
    int type = JsonType(value);
    if (type == cJSON_Object) {
        if (value->string)
            current = current->AppendChildWith(name.share_unlocked(), String(), XMLItemKind_Null);
        ConsumeJsonItems(value, release, [&](cJSON* item) { ConvertAttributes(storage, item, current, name, release); });
    } else if (type == cJSON_Array) {
        // Items are walked in list order: cJSON finds an item by index from the list's head.
        ConsumeJsonItems(value, release, [&](cJSON* item) {
            XMLItemBasic<C>* node = current->AppendChildWith(name.share_unlocked(), String(), XMLItemKind_Null);
            ConvertAttributes(storage, item, node, name, release);
        });
    } else {
        String text;
        if (type == cJSON_String) {
            text = storage.AddShareLabel(value->valuestring, -1, 0);
        } else if (type == cJSON_True || type == cJSON_False) {
            text = storage.AddShareLabel(type == cJSON_True ? "True" : "False", -1, 1);
        } else if (type == cJSON_Number) {
            // Numbers repeat like labels; they are not offered to the callback.
            char number[400];
            TypedNumberText(value->valuedouble, number);
            text = storage.AddShareLabel(number, int(FloatLastZeroLength(number, strlen(number))), 1);
        }
        current->AppendAttrbute(std::move(name), std::move(text));
    }
}

TnStringA FileBaseNameOf(const char* path)
{
    TnStringShortA260 name;
    UtilsString::GetFileBaseName(path, name, 0);
    return TnStringA(name.c_str());
}

}  // namespace

// Construction

template <typename C>
XmlStorageBasic<C>::XmlStorageBasic(const char* path, ValueCallback callback) : m_callback(callback)
{
    constexpr bool narrow = std::is_same_v<C, char>;
    // The wide storage reads an empty path too, so that it is reported.
    if (narrow && (path == nullptr || *path == 0))
        return;
    if (path && *path)
        m_fileBaseName = DocumentText::FromUtf8<C>(FileBaseNameOf(path).c_str());
    FileReader reader;
    reader.LoadFileA(path);
    DataBuffer data = reader.GetDataBuffer(0);
    if (LoadBuffer(data.data, data.size, 0) == 0)
        return;
    if (narrow)
        DebugLoger(__FILE__, 91, "TNC::XmlStorageA::XmlStorageA", true).printA("[FORMAT ERROR] %s", path);
    else
        DebugLoger(__FILE__, 85, "TNC::XmlStorageW::XmlStorageW", true).printA("[FORMAT ERROR] %s", path ? path : "");
}

template <typename C>
XmlStorageBasic<C>::XmlStorageBasic(const char16_t* path, ValueCallback callback) : m_callback(callback)
{
    if (path == nullptr || *path == 0)
        return;
    m_fileBaseName = DocumentText::FromUtf8<C>(FileBaseNameOf(TnStringA(path, -1, CP_UTF8).c_str()).c_str());
    FileReader reader;
    reader.LoadFileW(path);
    DataBuffer data = reader.GetDataBuffer(0);
    LoadBuffer(data.data, data.size, 0);
}

template <typename C>
void XmlStorageBasic<C>::Clear()
{
    m_root.BreakAway(1);
    m_labels.Clear();
    TrimDocumentMemoryAfterFree();
}

// Labels

template <typename C>
typename XmlStorageBasic<C>::String XmlStorageBasic<C>::AddShareLabel(const char* text, int length, int noCallback)
{
    if (text == nullptr || *text == 0 || length == 0)
        return String();
    // Labels are short: a loop is cheaper than a call into the C library for each.
    size_t n = 0;
    if (length < 0)
        n = strlen(text);
    else
        while (n < size_t(length) && text[n])
            ++n;
    if (!m_callback || noCallback)
        return InternUtf8(m_labels, text, n);
    String label = DocumentText::FromUtf8<C>(text, int(n));
    String out;
    if (m_callback(out, label.c_str()))
        return out;
    return m_labels.Intern(label.c_str(), size_t(label.length()), &label);
}

// Reading

template <typename C>
int XmlStorageBasic<C>::ParseXml(char* text)
{
    m_errorOffset = -1;
    if (!NestingWithinLimit(text))
        return 1;
    // The document keeps its first pool inside itself; it lives on the heap so deep call
    // chains keep their stack.
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    try {
        document->parse<rapidxml::parse_no_data_nodes>(text);
    } catch (const rapidxml::parse_error& error) {
        // The tree stays; the position is kept for the caller's message.
        const char* where = error.where<char>();
        m_errorOffset = where && where >= text ? int(where - text) : -1;
        return 1;
    } catch (...) {
        // No memory: the tree stays.
        return 1;
    }
    if (document->first_node() == nullptr)
        return 1;
    typename LabelTable<C>::Batch batch(m_labels);
    for (const rapidxml::xml_node<char>* element = document->first_node(); element; element = element->next_sibling())
        ConvertElement(*this, element, &m_root);
    return 0;
}

template <typename C>
int XmlStorageBasic<C>::LoadBuffer(const char* text, int length, int copy)
{
    bool lengthMatters = std::is_same_v<C, char>;
    if (text == nullptr || *text == 0 || (lengthMatters && length == 0))
        return 1;
    if (copy == 0)
        return ParseXml(const_cast<char*>(text));
    char inlineBuffer[1024];
    BasicStringBufferA buffer(inlineBuffer, int(sizeof inlineBuffer));
    buffer.init(text);
    return ParseXml(buffer.buffer());
}

template <typename C>
int XmlStorageBasic<C>::LoadBufferJson(const char* text, int length, int attributeMode)
{
    if (text == nullptr || *text == 0 || length == 0)
        return 1;
    const size_t size = length < 0 ? strlen(text) : size_t(length);
    std::unique_ptr<cJSON, void (*)(cJSON*)> parsed(cJSON_ParseWithLength(text, size), cJSON_Delete);
    cJSON* json = parsed.get();
    if (json == nullptr)
        return 1;
    const bool release = size >= kReleasingJson;
    if (attributeMode) {
        typename LabelTable<C>::Batch batch(m_labels);
        Node* top = m_root.AppendChild(nullptr, nullptr, XMLItemKind_Null, 1);
        ConvertAttributes(*this, json, top, String(), release);
    } else {
        LabelTable<C> texts;
        typename LabelTable<C>::Batch batch(texts);
        ConvertTyped(json, &m_root, texts, release);
    }
    return 0;
}

// Writing

template <typename C>
void XmlStorageBasic<C>::SaveAsXmlFile(const Node* node, const char* path)
{
    if (node == nullptr || path == nullptr || *path == 0)
        return;
    FILE* file = fopen(path, "w");
    if (file == nullptr)
        return;
    fputs(kXmlDeclaration, file);
    if (node->LabelPair().first.is_empty()) {
        for (const Node* child = node->FirstChild(); child; child = child->NextSibling())
            WriteXmlElement<C>(file, child, 0, false, nullptr);
    } else {
        WriteXmlElement<C>(file, node, 0, false, nullptr);
    }
    fclose(file);
}

template class XmlStorageBasic<char>;
template class XmlStorageBasic<char16_t>;

}  // namespace TNC
