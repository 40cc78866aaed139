#include "function/XmlWriter.h"

#include <cstring>

#include "function/DocumentText.h"

namespace TNC {

const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>\n";

namespace {

// Lines wrap before an attribute that would take the column past this.
constexpr int kWrapColumn = 151;

void WriteIndent(FILE* file, int depth)
{
    for (int i = 0; i < depth; ++i)
        fputs("    ", file);
}

void WriteEscaped(FILE* file, const char* text)
{
    for (; *text; ++text) {
        switch (*text) {
        case '&': fputs("&amp;", file); break;
        case '<': fputs("&lt;", file); break;
        case '>': fputs("&gt;", file); break;
        case '"': fputs("&quot;", file); break;
        case '\'': fputs("&apos;", file); break;
        default: fputc(*text, file);
        }
    }
}

// Element text. The reader drops text made only of white space, so such a text starts with
// a character reference, which it keeps.
void WriteText(FILE* file, const TnStringA& text)
{
    const char* p = text.c_str();
    if (*p && p[strspn(p, " \t\r\n")] == 0) {
        fprintf(file, "&#%d;", *p);
        ++p;
    }
    WriteEscaped(file, p);
}

// The node's own tag or text (first: tag), else with inheritLabels its nearest ancestor's.
template <typename C>
TnStringA LabelOf(const XMLItemBasic<C>* node, bool tag, bool inheritLabels)
{
    for (; node; node = inheritLabels ? node->Parent() : nullptr) {
        const TnStringBasic<C>& label = tag ? node->LabelPair().first : node->LabelPair().second;
        if (!label.is_empty())
            return DocumentText::Utf8(label);
    }
    return TnStringA();
}

}  // namespace

template <typename C>
void WriteXmlElement(FILE* file, const XMLItemBasic<C>* node, int depth, bool inheritLabels, const XMLItemBasic<C>* extra)
{
    TnStringA tag = LabelOf(node, true, inheritLabels);
    bool hasChildren = node->FirstChild() != nullptr;
    if (tag.is_empty()) {
        // Only reachable with inheritLabels: a node no ancestor names stands for its children.
        for (const XMLItemBasic<C>* child = node->FirstChild(); child; child = child->NextSibling())
            WriteXmlElement<C>(file, child, depth, inheritLabels, nullptr);
        if (extra && hasChildren)
            WriteXmlElement<C>(file, extra, depth, inheritLabels, nullptr);
        return;
    }
    TnStringA text = LabelOf(node, false, inheritLabels);

    // Pass 1: the start tag, its attributes wrapped at the column limit.
    WriteIndent(file, depth);
    fprintf(file, "<%s", tag.c_str());
    int column = 4 * depth;
    if (node->AttrbuteCount() > 0)
        column += tag.length() + 1;
    for (uint32_t i = 0; i < node->AttrbuteCount(); ++i) {
        TnStringA name = DocumentText::Utf8(node->AttrbuteTextPair(i).first);
        TnStringA value = DocumentText::Utf8(node->AttrbuteTextPair(i).second);
        int width = name.length() + value.length() + 4;
        column += width;
        if (column > kWrapColumn) {
            fputc('\n', file);
            WriteIndent(file, depth);
            column = 4 * depth + width;
        }
        fprintf(file, " %s=\"", name.c_str());
        WriteEscaped(file, value.c_str());
        fputc('"', file);
    }

    // Pass 2: the text and the children, or the short forms.
    if (!hasChildren) {
        if (text.is_empty()) {
            fputs("/>\n", file);
        } else {
            fputc('>', file);
            WriteText(file, text);
            fprintf(file, "</%s>\n", tag.c_str());
        }
        return;
    }
    fputc('>', file);
    WriteText(file, text);
    fputc('\n', file);
    for (const XMLItemBasic<C>* child = node->FirstChild(); child; child = child->NextSibling())
        WriteXmlElement<C>(file, child, depth + 1, inheritLabels, nullptr);
    if (extra)
        WriteXmlElement<C>(file, extra, depth, inheritLabels, nullptr);
    WriteIndent(file, depth);
    fprintf(file, "</%s>\n", tag.c_str());
}

template void WriteXmlElement<char>(FILE*, const XMLItemA*, int, bool, const XMLItemA*);
template void WriteXmlElement<char16_t>(FILE*, const XMLItemW*, int, bool, const XMLItemW*);

}  // namespace TNC
