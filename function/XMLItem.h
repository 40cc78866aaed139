// A node of the document tree that XML and JSON files are read into: a tag, a text, ordered
// name/value attributes, ordered children and the kind of JSON value it stands for.
// XMLItemA holds UTF-8 strings, XMLItemW UTF-16 ones.
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "foundation/BlockPool.h"
#include "foundation/TnString.h"
#include "foundation/TnStringPair.h"

namespace TNC {

enum XMLItemKind {
    XMLItemKind_Null = 0,  // also every node read from XML
    XMLItemKind_False = 1,
    XMLItemKind_True = 2,
    XMLItemKind_Object = 3,
    XMLItemKind_Array = 4,
    XMLItemKind_String = 5,
    XMLItemKind_Number = 6,
};

template <typename C>
class XMLItemBasic {
public:
    using String = TnStringBasic<C>;
    using Pair = TnStringPairBasic<String>;

    XMLItemBasic() = default;
    XMLItemBasic(String tag, String text, int kind) : m_label(std::move(tag), std::move(text)), m_kind(kind) {}
    // Destroys the subtree; the node is not unlinked from a parent.
    ~XMLItemBasic();
    // A member-wise copy would share the children; Clone is the deep copy.
    XMLItemBasic(const XMLItemBasic&) = delete;
    XMLItemBasic& operator=(const XMLItemBasic&) = delete;
#if TNC_BLOCK_POOL
    // Nodes come from a pool of fixed-size blocks (BlockPool.h), each still deleted on its own.
    static void* operator new(size_t size);
    static void operator delete(void* node, size_t size);
#endif

    XMLItemBasic* Parent() const { return m_parent; }
    XMLItemBasic* FirstChild() const { return m_firstChild; }
    XMLItemBasic* LastChild() const { return m_lastChild; }
    XMLItemBasic* PrevSibling() const { return m_prevSibling; }
    XMLItemBasic* NextSibling() const { return m_nextSibling; }
    uint64_t GetChildCounts() const;
    // index <= 0 gives the first child, an index past the end null.
    XMLItemBasic* GetChildObject(int index) const;
    // The successor in document order over the whole tree, not only below the start node.
    static XMLItemBasic* NextItem(const XMLItemBasic* node);

    // first: the tag, second: the text.
    Pair& LabelPair() { return m_label; }
    const Pair& LabelPair() const { return m_label; }
    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

    uint32_t AttrbuteCount() const { return uint32_t(m_attributes.size()); }
    // index must be below AttrbuteCount.
    Pair& AttrbuteTextPair(unsigned index) { return m_attributes[index]; }
    const Pair& AttrbuteTextPair(unsigned index) const { return m_attributes[index]; }
    // Names are compared ignoring ASCII case; value is untouched when nothing matches.
    int FindAttribute(const C* name, String& value) const;
    // Values may be arithmetic expressions.
    int32_t FindAttributeInt(const C* name, int32_t defaultValue) const;
    // "50%" gives 0.5.
    double FindAttributeFloat(const C* name, double defaultValue) const;
    // Replaces the first match in place, else appends; always 1.
    int SetAttribute(const C* name, const String& value);
    // Appends without looking for the name; an empty name appends nothing.
    void AppendAttrbute(String name, String value);
    void RemoveAttrbute(const C* name);
    void RemoveAllAttrbute() { m_attributes.clear(); }
    // Room for count attributes, for readers that know how many come.
    void ReserveAttrbutes(size_t count) { m_attributes.reserve(count); }

    // A negative kind gives an object; tag and text are set only when not empty.
    XMLItemBasic* AppendChild(const C* tag, const C* text, int kind, int atEnd);
    // Appends a last child of kind that takes tag and text over: the readers' way, which
    // neither copies nor locks a string.
    XMLItemBasic* AppendChildWith(String tag, String text, int kind);
    // Case-sensitive; with create, a missing child is made as the last child.
    XMLItemBasic* FindChildByName(const C* tag, int create);
    // "a.b" or "a/b": any single character after a tag separates it from the rest.
    XMLItemBasic* FindObjectByKeyPath(const C* path, int create);
    // As FindObjectByKeyPath with each node's attribute attributeName in place of the tag,
    // the path starting at any depth.
    XMLItemBasic* FindObjectByAttributePath(const C* attributeName, const C* path);
    // Appends a deep copy of source's children behind this node's own; source must not be
    // this node or one of its ancestors.
    void Clone(const XMLItemBasic* source);
    // Destroys every descendant, without recursion; the labels' blocks are given back in a
    // batch (one atomic step per block and run, not per label).
    void ReleaseChild();
    // Clears the links without telling the former parent or siblings: unlink first.
    void BreakAway(int destroyChildren);
    // Folds leaf children into attributes, recursively. release, when given, takes ownership
    // of each folded child.
    void StandardizationItem(void (*release)(XMLItemBasic*));
    // Writes the subtree as JSON text (UTF-8): one value, without a separator behind it.
    void Print(FILE* file, int formatted, int depth) const;

protected:
    static XMLItemBasic* AllocXmlNode(int kind);

private:
    void LinkAfter(XMLItemBasic* parent, XMLItemBasic* after);
    void LinkLast(XMLItemBasic* parent) { LinkAfter(parent, parent ? parent->m_lastChild : nullptr); }
    void Unlink();
    const Pair* FindPair(const C* name) const;
    void PrintItem(FILE* file, int formatted, int depth, bool separated) const;

    XMLItemBasic* m_parent = nullptr;
    XMLItemBasic* m_firstChild = nullptr;
    XMLItemBasic* m_lastChild = nullptr;
    XMLItemBasic* m_prevSibling = nullptr;
    XMLItemBasic* m_nextSibling = nullptr;
    Pair m_label;
    std::vector<Pair, BlockPoolAllocator<Pair>> m_attributes;
    int32_t m_kind = XMLItemKind_Null;
};

using XMLItemA = XMLItemBasic<char>;
using XMLItemW = XMLItemBasic<char16_t>;

extern template class XMLItemBasic<char>;
extern template class XMLItemBasic<char16_t>;

// Gives the memory of freed nodes and attributes back to the system once a good deal of it is
// free (see BlockPool.h). Returns the bytes.
size_t TrimDocumentMemory();
// What documents call when they are freed or emptied: TrimDocumentMemory, unless the previous
// free came less than two seconds before, so a program that loads and frees documents one after
// another does not give the memory back and take it again each time (a load stays as fast as
// with the memory kept); its memory goes back at the next free that comes on its own.
size_t TrimDocumentMemoryAfterFree();

enum SizeMode {
    SizeMode_Adapt = 0,
    SizeMode_Fill = 1,
    SizeMode_Fixed = 2,
    SizeMode_Percent = 3,
};

// Reads up to two layout sizes ("adapt", "fill-20", "100", "50%"), width first.
void ParseLayoutModel(const char* text, int* width, int* height, SizeMode* widthMode, SizeMode* heightMode);

}  // namespace TNC
