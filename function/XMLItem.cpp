/*
 * Implements a tree node over char or char16_t text. Each node holds a label pair (tag, text), a
 * kind, a list of attribute pairs, and links to its parent, first and last child and both
 * siblings. Nodes are created by AppendChild, FindChildByName or FindObjectByKeyPath and placed by
 * LinkAfter. Unlink and BreakAway detach them, and ReleaseChild deletes a subtree without
 * recursion. PrintItem writes a subtree as JSON. The trim functions return pooled memory after
 * frees are spaced out in time. ParseLayoutModel reads width and height entries from a layout
 * text.
 */
#include "function/XMLItem.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/StrtodC.h"
#include "function/DocumentText.h"
#include "win32/WinRuntime.h"

namespace TNC {

// Construction and links

template <typename C>
XMLItemBasic<C>::~XMLItemBasic()
{
    // This deletes the whole subtree and clears this node's own links, but the parent and siblings
    // still point here; callers unlink first, as StandardizationItem does.
    BreakAway(1);
}

#if TNC_BLOCK_POOL
// A class derived from the node, of another size, takes the C library's heap.
template <typename C>
void* XMLItemBasic<C>::operator new(size_t size)
{
    // Only objects of exactly the node's size use the pool; operator delete below must route by
    // the same size test.
    return size == sizeof(XMLItemBasic) ? BlockPool<sizeof(XMLItemBasic)>::Allocate() : ::operator new(size);
}

template <typename C>
void XMLItemBasic<C>::operator delete(void* node, size_t size)
{
    if (size == sizeof(XMLItemBasic))
        BlockPool<sizeof(XMLItemBasic)>::Free(node);
    else
        ::operator delete(node);
}
#endif

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::AllocXmlNode(int kind)
{
    XMLItemBasic* node = new XMLItemBasic;
    node->m_kind = kind;
    return node;
}

// Refused when it would break the tree: no node, a node under itself, or an anchor that is
// not a child of parent.
template <typename C>
void XMLItemBasic<C>::LinkAfter(XMLItemBasic* parent, XMLItemBasic* after)
{
    // The node's earlier links are overwritten, not undone, so a node already in a list must be
    // unlinked first. A null anchor puts the node in front of the first child.
    if (parent == nullptr || parent == this || (after && after->m_parent != parent))
        return;
    m_parent = parent;
    m_prevSibling = after;
    m_nextSibling = after ? after->m_nextSibling : parent->m_firstChild;
    if (after)
        after->m_nextSibling = this;
    else
        parent->m_firstChild = this;
    if (m_nextSibling)
        m_nextSibling->m_prevSibling = this;
    else
        parent->m_lastChild = this;
}

// Leaves this node's own link fields as they were.
template <typename C>
void XMLItemBasic<C>::Unlink()
{
    // Neighbours and the parent's first and last pointers are fixed, so a middle, first or only
    // child all leave a consistent list.
    if (m_prevSibling)
        m_prevSibling->m_nextSibling = m_nextSibling;
    if (m_nextSibling)
        m_nextSibling->m_prevSibling = m_prevSibling;
    if (m_parent) {
        if (m_parent->m_firstChild == this)
            m_parent->m_firstChild = m_nextSibling;
        if (m_parent->m_lastChild == this)
            m_parent->m_lastChild = m_prevSibling;
    }
}

template <typename C>
uint64_t XMLItemBasic<C>::GetChildCounts() const
{
    uint64_t count = 0;
    for (XMLItemBasic* child = m_firstChild; child; child = child->m_nextSibling)
        ++count;
    return count;
}

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::GetChildObject(int index) const
{
    // A negative index yields the first child, and an index past the end yields null.
    XMLItemBasic* child = m_firstChild;
    for (int i = 0; i < index && child; ++i)
        child = child->m_nextSibling;
    return child;
}

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::NextItem(const XMLItemBasic* node)
{
    // This is a pre-order step that climbs through every ancestor, so a walk started inside a
    // subtree continues past that subtree's root into the rest of the tree.
    if (node == nullptr)
        return nullptr;
    if (node->m_firstChild)
        return node->m_firstChild;
    for (; node; node = node->m_parent)
        if (node->m_nextSibling)
            return node->m_nextSibling;
    return nullptr;
}

template <typename C>
void XMLItemBasic<C>::ReleaseChild()
{
    XMLItemBasic* node = m_firstChild;
    if (node == nullptr)
        return;
    m_firstChild = m_lastChild = nullptr;
    // Every string of each node is handed to drops before its node is deleted.
    TnStringDropBatch drops;
    // One list through the whole subtree: each node's children go in front of its next
    // sibling before it is deleted, so that no node is deleted with children of its own.
    while (node) {
        if (XMLItemBasic* first = node->m_firstChild) {
            // For node A with children a1, a2 and next sibling B, the list becomes A, a1, a2, B.
            // Deleting A then follows on with a1.
            node->m_lastChild->m_nextSibling = node->m_nextSibling;
            node->m_nextSibling = first;
            node->m_firstChild = node->m_lastChild = nullptr;
        }
        XMLItemBasic* next = node->m_nextSibling;
        node->m_label.first.drop_into(drops);
        node->m_label.second.drop_into(drops);
        for (Pair& pair : node->m_attributes) {
            pair.first.drop_into(drops);
            pair.second.drop_into(drops);
        }
        delete node;
        node = next;
    }
}

template <typename C>
void XMLItemBasic<C>::BreakAway(int destroyChildren)
{
    if (destroyChildren) {
        ReleaseChild();
        m_firstChild = m_lastChild = nullptr;
    }
    // Only this node's own fields are cleared; anything still pointing at it is left alone.
    m_parent = m_prevSibling = m_nextSibling = nullptr;
}

// Attributes

template <typename C>
const typename XMLItemBasic<C>::Pair* XMLItemBasic<C>::FindPair(const C* name) const
{
    // Matching ignores case and returns the first hit, so duplicate names added by AppendAttrbute
    // hide every hit after the first.
    if (name == nullptr)
        return nullptr;
    for (const Pair& pair : m_attributes)
        if (DocumentText::SameNoCase(pair.first.c_str(), name))
            return &pair;
    return nullptr;
}

template <typename C>
int XMLItemBasic<C>::FindAttribute(const C* name, String& value) const
{
    const Pair* pair = FindPair(name);
    if (pair == nullptr)
        return 0;
    value = pair->second;
    return 1;
}

template <typename C>
int32_t XMLItemBasic<C>::FindAttributeInt(const C* name, int32_t defaultValue) const
{
    const Pair* pair = FindPair(name);
    return pair ? pair->second.toInt(true) : defaultValue;
}

template <typename C>
double XMLItemBasic<C>::FindAttributeFloat(const C* name, double defaultValue) const
{
    const Pair* pair = FindPair(name);
    if (pair == nullptr)
        return defaultValue;
    double value = pair->second.tofloat(true);
    // Any value containing '%' is divided by 100: if "50%" reads as 50, the result is 0.5.
    return pair->second.find(C('%')) >= 0 ? value / 100 : value;
}

template <typename C>
int XMLItemBasic<C>::SetAttribute(const C* name, const String& value)
{
    // An existing match keeps its stored name's spelling and only takes the new value; otherwise a
    // pair is appended. The result is always 1.
    Pair* pair = const_cast<Pair*>(FindPair(name));
    if (pair)
        pair->second = value;
    else
        m_attributes.emplace_back(String(name), value);
    return 1;
}

template <typename C>
void XMLItemBasic<C>::AppendAttrbute(String name, String value)
{
    // Unlike SetAttribute, this does not check for an existing name, so duplicates can be added.
    if (name.is_empty())
        return;
    // Nodes read from documents mostly carry a few attributes: start with room for some.
    if (m_attributes.capacity() == 0)
        m_attributes.reserve(4);
    m_attributes.emplace_back(std::move(name), std::move(value));
}

template <typename C>
void XMLItemBasic<C>::RemoveAttrbute(const C* name)
{
    // The pointer difference converts the found pair back to its index in the vector.
    if (const Pair* pair = FindPair(name))
        m_attributes.erase(m_attributes.begin() + (pair - m_attributes.data()));
}

// Children

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::AppendChild(const C* tag, const C* text, int kind, int atEnd)
{
    // A negative kind means an object. An empty tag or text stays unset. atEnd links after the
    // last child; otherwise the node goes in front.
    XMLItemBasic* node = AllocXmlNode(kind < 0 ? XMLItemKind_Object : kind);
    if (tag && *tag)
        node->m_label.first = tag;
    if (text && *text)
        node->m_label.second = text;
    node->LinkAfter(this, atEnd ? m_lastChild : nullptr);
    return node;
}

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::AppendChildWith(String tag, String text, int kind)
{
    XMLItemBasic* node = new XMLItemBasic(std::move(tag), std::move(text), kind);
    node->LinkLast(this);
    return node;
}

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::FindChildByName(const C* tag, int create)
{
    if (tag == nullptr || *tag == 0)
        return nullptr;
    for (XMLItemBasic* child = m_firstChild; child; child = child->m_nextSibling)
        if (child->m_label.first == tag)
            return child;
    // A created child is appended last with the object kind.
    return create ? AppendChild(tag, nullptr, -1, 1) : nullptr;
}

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::FindObjectByKeyPath(const C* path, int create)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    size_t pathLength = DocumentText::Length(path);
    for (XMLItemBasic* child = m_firstChild; child; child = child->m_nextSibling) {
        const String& tag = child->m_label.first;
        size_t tagLength = size_t(tag.length());
        // The tag must be a prefix of the path. The recursion then skips the one character that
        // follows the prefix, the separator in "a.b".
        if (tagLength == 0 || tagLength > pathLength || memcmp(path, tag.c_str(), tagLength * sizeof(C)) != 0)
            continue;
        if (tagLength == pathLength)
            return child;
        // Searching below with the caller's create flag makes a missing last segment inside
        // the matching child instead of beside it.
        if (XMLItemBasic* found = child->FindObjectByKeyPath(path + tagLength + 1, create))
            return found;
    }
    if (!create)
        return nullptr;

    // The first segment ends at the first '.', else at the first '/'.
    const C* end = DocumentText::Find(path, C('.'));
    if (end == nullptr)
        end = DocumentText::Find(path, C('/'));
    XMLItemBasic* node = AllocXmlNode(XMLItemKind_Object);
    node->m_label.first = String(path, end ? int(end - path) : -1);
    node->LinkLast(this);
    if (end == nullptr || end[1] == 0)
        return node;
    return node->FindObjectByKeyPath(end + 1, create);
}

template <typename C>
XMLItemBasic<C>* XMLItemBasic<C>::FindObjectByAttributePath(const C* attributeName, const C* path)
{
    if (path == nullptr || *path == 0 || attributeName == nullptr)
        return nullptr;
    size_t pathLength = DocumentText::Length(path);
    for (XMLItemBasic* child = m_firstChild; child; child = child->m_nextSibling) {
        // Here the attribute's value, not the tag, serves as the path segment.
        const Pair* pair = child->FindPair(attributeName);
        size_t valueLength = pair ? size_t(pair->second.length()) : 0;
        if (valueLength > 0 && valueLength <= pathLength && memcmp(path, pair->second.c_str(), valueLength * sizeof(C)) == 0) {
            if (valueLength == pathLength)
                return child;
            if (XMLItemBasic* found = child->FindObjectByAttributePath(attributeName, path + valueLength + 1))
                return found;
        }
        // The path may start at any depth.
        if (XMLItemBasic* found = child->FindObjectByAttributePath(attributeName, path))
            return found;
    }
    return nullptr;
}

template <typename C>
void XMLItemBasic<C>::Clone(const XMLItemBasic* source)
{
    if (source == nullptr)
        return;
    // Copies label, kind and attributes. Copies of the source's children are appended after any
    // children this node already has, which are kept.
    m_label = source->m_label;
    if (source != this)
        m_attributes = source->m_attributes;
    m_kind = source->m_kind;
    for (const XMLItemBasic* child = source->m_firstChild; child; child = child->m_nextSibling) {
        // The placeholder kind is overwritten when the copy's Clone runs.
        XMLItemBasic* copy = AllocXmlNode(XMLItemKind_Null);
        copy->LinkLast(this);
        copy->Clone(child);
    }
}

template <typename C>
void XMLItemBasic<C>::StandardizationItem(void (*release)(XMLItemBasic*))
{
    XMLItemBasic* child = m_firstChild;
    while (child) {
        // The next sibling is saved before the child is unlinked and freed.
        XMLItemBasic* next = child->m_nextSibling;
        // A childless, attribute-free child whose tag differs from this node's becomes an
        // attribute. With a node "a" holding child "b" whose text is "1", "a" gains b="1" and "b"
        // is removed. Same-tagged leaves stay as children.
        if (child->m_firstChild == nullptr && child->m_attributes.empty() && child->m_label.first != m_label.first) {
            m_attributes.push_back(child->m_label);
            child->Unlink();
            if (release)
                release(child);
            else
                delete child;
        } else {
            child->StandardizationItem(release);
        }
        child = next;
    }
}

// JSON output

namespace {

const char kIndent[] = "    ";

void WriteIndent(FILE* file, int depth)
{
    for (int i = 0; i < depth; ++i)
        fputs(kIndent, file);
}

void WriteJsonString(FILE* file, const char* text)
{
    fputc('"', file);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
        case '"': fputs("\\\"", file); break;
        case '\\': fputs("\\\\", file); break;
        case '\b': fputs("\\b", file); break;
        case '\f': fputs("\\f", file); break;
        case '\n': fputs("\\n", file); break;
        case '\r': fputs("\\r", file); break;
        case '\t': fputs("\\t", file); break;
        default:
            if (*p < 0x20)
                fprintf(file, "\\u%04x", *p);
            else
                fputc(*p, file);
        }
    }
    fputc('"', file);
}

// The shortest of the usual forms, or 17 digits when that form would not read back as value
// (tiny values would otherwise be written as 0). JSON has no infinity or NaN: those (a number
// too large for a double, say) are written as null, so the text stays readable.
void WriteJsonNumber(FILE* file, double value, int integer)
{
    if (!std::isfinite(value)) {
        fputs("null", file);
        return;
    }
    // This is the gap between 1 and the next larger double.
    const double epsilon = 2.220446049250313e-16;
    char text[400];
    // The int form needs the integer reading to equal the value and to fit an int: 3.0 read with
    // integer 3 gives "3".
    if (std::fabs(integer - value) <= epsilon && value >= -2147483648.0 && value <= 2147483647.0)
        snprintf(text, sizeof text, "%d", integer);
    else if (std::fabs(std::floor(value) - value) <= epsilon && std::fabs(value) < 1e60)
        FormatDoubleC(text, sizeof text, "%.0f", value);
    else
        FormatDoubleC(text, sizeof text, std::fabs(value) < 1e-6 || std::fabs(value) > 1e9 ? "%e" : "%f", value);
    // Round-trip check: 1/3 as "0.333333" does not read back equal, so it is rewritten with 17
    // significant digits.
    if (StrtodC(text, nullptr) != value)
        FormatDoubleC(text, sizeof text, "%.17g", value);
    fputs(text, file);
}

}  // namespace

// A node printed on its own is a whole value: the separator towards a next sibling would
// leave a file that does not parse.
template <typename C>
void XMLItemBasic<C>::Print(FILE* file, int formatted, int depth) const
{
    if (file)
        PrintItem(file, formatted, depth, false);
}

template <typename C>
void XMLItemBasic<C>::PrintItem(FILE* file, int formatted, int depth, bool separated) const
{
    // A member of an object writes its key even when it is empty, or the object would not parse.
    bool hasTag = !m_label.first.is_empty() || (m_parent && m_parent->m_kind == XMLItemKind_Object);
    if (hasTag) {
        if (formatted)
            WriteIndent(file, depth);
        WriteJsonString(file, DocumentText::Utf8(m_label.first).c_str());
        fputs(": ", file);
    }
    int inner = depth + 1;
    switch (m_kind) {
    case XMLItemKind_Null: fputs("null", file); break;
    case XMLItemKind_False: fputs("false", file); break;
    case XMLItemKind_True: fputs("true", file); break;
    case XMLItemKind_String: WriteJsonString(file, DocumentText::Utf8(m_label.second).c_str()); break;
    case XMLItemKind_Number: {
        // Read through UTF-8: the wide reader sees only the first 63 characters, and "%f" texts
        // of large numbers are longer.
        const TnStringA& number = DocumentText::Utf8(m_label.second);
        // Both readings come from the same text; WriteJsonNumber picks between them.
        WriteJsonNumber(file, number.tofloat(true), number.toInt(true));
        break;
    }
    case XMLItemKind_Object:
        if (formatted && !hasTag)
            WriteIndent(file, depth);
        // An empty object is still a value, so the text stays readable.
        if (m_attributes.empty() && m_firstChild == nullptr) {
            fputs("{}", file);
            break;
        }
        fputs(formatted ? "{\n" : "{", file);
        // Attributes come first as string members, then children as members that follow them.
        for (size_t i = 0; i < m_attributes.size(); ++i) {
            if (formatted)
                WriteIndent(file, inner);
            WriteJsonString(file, DocumentText::Utf8(m_attributes[i].first).c_str());
            fputs(": ", file);
            WriteJsonString(file, DocumentText::Utf8(m_attributes[i].second).c_str());
            // The comma goes out when another attribute or any child follows.
            bool more = i + 1 < m_attributes.size() || m_firstChild;
            if (formatted)
                fputs(more ? ",\n" : "\n", file);
            else if (more)
                fputc(',', file);
        }
        for (const XMLItemBasic* child = m_firstChild; child; child = child->m_nextSibling)
            child->PrintItem(file, formatted, inner, true);
        if (formatted) {
            fputc('\n', file);
            WriteIndent(file, depth);
        }
        fputc('}', file);
        break;
    case XMLItemKind_Array: {
        if (m_firstChild == nullptr) {
            if (formatted && !hasTag)
                WriteIndent(file, depth);
            fputs("[]", file);
            break;
        }
        // Only the first child decides the layout: if it is an object or array, elements go on
        // their own lines.
        bool nested = m_firstChild->m_kind == XMLItemKind_Object || m_firstChild->m_kind == XMLItemKind_Array;
        if (formatted && (!nested || !hasTag))
            WriteIndent(file, depth);
        // Scalar arrays stay on one line, as in "[ 1, 2 ]".
        fputs(formatted && nested ? "[\n" : "[ ", file);
        for (const XMLItemBasic* child = m_firstChild; child; child = child->m_nextSibling)
            child->PrintItem(file, formatted, inner, true);
        if (formatted && nested) {
            fputc('\n', file);
            WriteIndent(file, depth);
            fputc(']', file);
        } else {
            fputs(" ]", file);
        }
        break;
    }
    default: break;
    }
    if (separated && m_nextSibling) {
        fputs(", ", file);
        // Scalars inside an array get no newline after their comma, which keeps "[ 1, 2 ]" on one
        // line.
        bool scalarInArray = m_parent && m_parent->m_kind == XMLItemKind_Array && m_kind != XMLItemKind_Object && m_kind != XMLItemKind_Array;
        if (formatted && !scalarInArray)
            fputc('\n', file);
    }
}

// The template bodies live only in this file, so these two character types are the only ones that
// link.
template class XMLItemBasic<char>;
template class XMLItemBasic<char16_t>;

size_t TrimDocumentMemory()
{
    size_t released = 0;
#if TNC_BLOCK_POOL
    released += BlockPool<sizeof(XMLItemBasic<char>)>::Trim();
    // The second pool is trimmed only when its size differs, so the same pool is not trimmed
    // twice.
    if (sizeof(XMLItemBasic<char16_t>) != sizeof(XMLItemBasic<char>))
        released += BlockPool<sizeof(XMLItemBasic<char16_t>)>::Trim();
    released += BlockPoolTrimAll();
#endif
    // The runtime heap is compacted only when some pool reported a release.
    if (released)
        _heapmin();
    return released;
}

size_t TrimDocumentMemoryAfterFree()
{
    // Frees that come back to back belong to loads that take the memory again at once: giving it
    // back would make each of them take its pages afresh, as a process's first load does, at
    // several times the cost of a load that reuses them.
    static std::atomic<int64_t> lastFree{0};
    // The +1 keeps the stamp from being 0, which marks that no free has been recorded.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count() + 1;
    // Each call records its time even when it skips, so frees spaced under 2000 ms apart keep
    // skipping until a 2-second gap occurs.
    const int64_t previous = lastFree.exchange(now, std::memory_order_relaxed);
    if (previous != 0 && now - previous < 2000)
        return 0;
    return TrimDocumentMemory();
}

// Layout sizes

namespace {

const char* SkipSpace(const char* p)
{
    while (*p && isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

const char* EntryEnd(const char* p, const char* stops)
{
    while (*p && !strchr(stops, *p))
        ++p;
    return p;
}

int TruncatedNumber(const char* p, const char** end)
{
    char* stop = nullptr;
    double value = StrtodC(p, &stop);
    *end = stop == p ? p + 1 : stop;
    // Sizes from files: held to the int range (and NaN to 0) rather than converted out of it.
    if (!(value == value))
        return 0;
    return value >= 2147483647.0 ? 2147483647 : value <= -2147483648.0 ? -2147483647 - 1 : int(value);
}

}  // namespace

void ParseLayoutModel(const char* text, int* width, int* height, SizeMode* widthMode, SizeMode* heightMode)
{
    // Missing entries default to fill with 0, and null outputs are skipped. With "50%, 100", "50"
    // reads as 50 and the '%' makes it percent; the ',' is skipped, then 100 reads as fixed.
    int values[2] = {0, 0};
    SizeMode modes[2] = {SizeMode_Fill, SizeMode_Fill};
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    int slot = 0;
    const char* p = text ? SkipSpace(text) : "";
    // Entries beyond the second are not read.
    while (*p && slot < 2) {
        // The keyword test ignores case; OR-ing in 0x20 makes 'A' and 'a' both mean adapt.
        if (_strnicmp(p, "adapt", 5) == 0 || _strnicmp(p, "fill", 4) == 0) {
            bool adapt = (*p | 0x20) == 'a';
            modes[slot] = adapt ? SizeMode_Adapt : SizeMode_Fill;
            values[slot] = 0;
            const char* end = EntryEnd(p, ",");
            const char* start = p + (adapt ? 5 : 4);
            // For adapt the number starts at the first digit, so "adapt-5" gives 5. For fill only
            // '-' starts it, so "fill 5" gives 0 and "fill-5" gives -5.
            while (start < end && !(adapt ? isdigit(static_cast<unsigned char>(*start)) : *start == '-'))
                ++start;
            if (start < end)
                values[slot] = TruncatedNumber(start, &p);
            // With no number, the cursor jumps to the end of the entry.
            p = start < end ? p : start;
        } else if (*p == '+' || *p == '-' || isdigit(static_cast<unsigned char>(*p))) {
            values[slot] = TruncatedNumber(p, &p);
            p = SkipSpace(p);
            modes[slot] = *p == '%' ? SizeMode_Percent : SizeMode_Fixed;
        } else {
            // Unknown bytes, including the ',' or ';' left by the step below, are skipped one at a
            // time.
            ++p;
            continue;
        }
        // This stops on the separator without passing it; the skip branch above consumes it on the
        // next pass.
        p = EntryEnd(SkipSpace(p), ",;");
        ++slot;
    }
    if (width)
        *width = values[0];
    if (height)
        *height = values[1];
    if (widthMode)
        *widthMode = modes[0];
    if (heightMode)
        *heightMode = modes[1];
}

}  // namespace TNC
