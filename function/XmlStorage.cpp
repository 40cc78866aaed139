#include "function/XmlStorage.h"

#include <algorithm>
#include <cJSON.h>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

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

// The first c at or after p, or the terminator. Spans between tags and quoted values are short:
// a plain loop beats a call into the C library for each.
const char* SkipTo(const char* p, char c)
{
    while (*p && *p != c)
        ++p;
    return p;
}

// Elements nested within the limit, counted roughly: comments, declarations, CDATA sections
// and quoted attribute values are stepped over.
bool NestingWithinLimit(const char* p)
{
    int depth = 0;
    while (*(p = SkipTo(p, '<')) != 0) {
        if (p[1] == '!' && strncmp(p, "<!--", 4) == 0) {
            p = SkipPast(p + 4, "-->");
        } else if (p[1] == '!' && strncmp(p, "<![CDATA[", 9) == 0) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '!' || p[1] == '?') {
            p = SkipPast(p + 1, ">");
        } else if (p[1] == '/') {
            --depth;
            ++p;
        } else {
            // To the tag's '>' (or the end), over quoted values; the character before it
            // tells an empty element.
            for (++p; *p && *p != '>'; ++p)
                if ((*p == '"' || *p == '\'') && *(p = SkipTo(p + 1, *p)) == 0)
                    break;
            if (p[-1] != '/' && ++depth > kMaxNesting)
                return false;
        }
    }
    return true;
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
    XMLItemBasic<C>* node = parent->AppendChild(nullptr, nullptr, XMLItemKind_Null, 1);
    node->LabelPair().first = storage.AddShareLabel(element->name(), int(element->name_size()), 1);
    node->LabelPair().second = storage.AddShareLabel(element->value(), int(element->value_size()), 0);
    for (const rapidxml::xml_attribute<char>* a = element->first_attribute(); a; a = a->next_attribute())
        node->AppendAttrbute(storage.AddShareLabel(a->name(), int(a->name_size()), 1),
                             storage.AddShareLabel(a->value(), int(a->value_size()), 0));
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

template <typename C>
void ConvertTyped(const cJSON* value, XMLItemBasic<C>* parent, LabelTable<C>& texts)
{
    XMLItemBasic<C>* node = parent->AppendChild(nullptr, nullptr, XMLItemKind_Null, 1);
    if (value->string)
        node->LabelPair().first = TypedText(texts, value->string);
    TnStringBasic<C>& text = node->LabelPair().second;
    if (cJSON_IsFalse(value)) {
        node->SetKind(XMLItemKind_False);
        text = TypedText(texts, "False");
    } else if (cJSON_IsTrue(value)) {
        node->SetKind(XMLItemKind_True);
        text = TypedText(texts, "True");
    } else if (cJSON_IsNumber(value)) {
        node->SetKind(XMLItemKind_Number);
        char number[400];
        TypedNumberText(value->valuedouble, number);
        text = TypedText(texts, number);
    } else if (cJSON_IsString(value)) {
        node->SetKind(XMLItemKind_String);
        text = TypedText(texts, value->valuestring);
    } else if (cJSON_IsArray(value) || cJSON_IsObject(value)) {
        node->SetKind(cJSON_IsArray(value) ? XMLItemKind_Array : XMLItemKind_Object);
        // In list order: cJSON finds an item by index from the list's head.
        for (const cJSON* item = value->child; item; item = item->next)
            ConvertTyped(item, node, texts);
    }
}

template <typename C>
void ConvertAttributes(XmlStorageBasic<C>& storage, const cJSON* value, XMLItemBasic<C>* current, const TnStringBasic<C>& context)
{
    using String = TnStringBasic<C>;
    String name = value->string ? storage.AddShareLabel(value->string, -1, 1) : context;
    if (cJSON_IsObject(value)) {
        if (value->string) {
            current = current->AppendChild(nullptr, nullptr, XMLItemKind_Null, 1);
            current->LabelPair().first = name;
        }
        for (const cJSON* item = value->child; item; item = item->next)
            ConvertAttributes(storage, item, current, value->string ? name : context);
    } else if (cJSON_IsArray(value)) {
        // Items are walked in list order: cJSON finds an item by index from the list's head.
        for (const cJSON* item = value->child; item; item = item->next) {
            XMLItemBasic<C>* node = current->AppendChild(nullptr, nullptr, XMLItemKind_Null, 1);
            node->LabelPair().first = name;
            ConvertAttributes(storage, item, node, name);
        }
    } else {
        String text;
        if (cJSON_IsString(value)) {
            text = storage.AddShareLabel(value->valuestring, -1, 0);
        } else if (cJSON_IsBool(value)) {
            text = storage.AddShareLabel(cJSON_IsTrue(value) ? "True" : "False", -1, 1);
        } else if (cJSON_IsNumber(value)) {
            char number[400];
            TypedNumberText(value->valuedouble, number);
            text = DocumentText::FromUtf8<C>(number, int(FloatLastZeroLength(number, strlen(number))));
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
}

// Labels

template <typename C>
typename XmlStorageBasic<C>::String XmlStorageBasic<C>::AddShareLabel(const char* text, int length, int noCallback)
{
    if (text == nullptr || *text == 0 || length == 0)
        return String();
    size_t n = length < 0 ? strlen(text) : strnlen(text, size_t(length));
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
    cJSON* json = cJSON_ParseWithLength(text, length < 0 ? strlen(text) : size_t(length));
    if (json == nullptr)
        return 1;
    if (attributeMode) {
        Node* top = m_root.AppendChild(nullptr, nullptr, XMLItemKind_Null, 1);
        ConvertAttributes(*this, json, top, String());
    } else {
        LabelTable<C> texts;
        ConvertTyped(json, &m_root, texts);
    }
    cJSON_Delete(json);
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
