// A document read from XML or JSON text into a tree, and the XML file writer. Equal labels of
// one document share one string block through its label table; element texts and attribute
// values may first be offered to a value callback (the language translator). XmlStorageA holds
// UTF-8 strings, XmlStorageW UTF-16 ones; both read UTF-8 text.
#pragma once

#include "function/LabelTable.h"
#include "function/XMLItem.h"

namespace TNC {

template <typename C>
class XmlStorageBasic {
public:
    using String = TnStringBasic<C>;
    using Node = XMLItemBasic<C>;
    // Fills out and returns non-zero when it took the text over.
    using ValueCallback = int (*)(String& out, const C* text);

    explicit XmlStorageBasic(ValueCallback callback = nullptr) : m_callback(callback) {}
    // Read the file as XML; the narrow path writes a debugger line when that fails.
    XmlStorageBasic(const char* path, ValueCallback callback);
    XmlStorageBasic(const char16_t* path, ValueCallback callback);
    // Frees the tree and trims the memory of freed documents (TrimDocumentMemoryAfterFree).
    ~XmlStorageBasic() = default;
    XmlStorageBasic(const XmlStorageBasic&) = delete;
    XmlStorageBasic& operator=(const XmlStorageBasic&) = delete;

    // 0 when at least one element was read, else 1 with the tree unchanged. With copy 0 the
    // terminated text is parsed in place and changed; the length is only tested for 0.
    int LoadBuffer(const char* text, int length, int copy);
    // 0, or 1 for text that is not JSON (the tree is then unchanged). attributeMode 0 gives one
    // typed node per value; otherwise the text reads like the equivalent XML. A negative
    // length reads up to the terminator.
    int LoadBufferJson(const char* text, int length, int attributeMode);
    // The interning step of the readers: a negative length takes the whole text.
    String AddShareLabel(const char* text, int length, int noCallback);

    Node* Root() { return &m_root; }
    const Node* Root() const { return &m_root; }
    String FileBaseName() const { return m_fileBaseName; }
    // The byte offset at which the last XML parse failed, from the start of the text it was
    // given; -1 when it did not fail or the failure has no position (nesting too deep).
    int ParseErrorOffset() const { return m_errorOffset; }
    // Empties the tree and the label table; the root's own labels and the base name stay. The
    // memory of freed documents is trimmed (TrimDocumentMemory).
    void Clear();

    // A node with an empty tag (a storage root) writes its children. Nothing is reported.
    static void SaveAsXmlFile(const Node* node, const char* path);

private:
    int ParseXml(char* text);

    // The first member, so destroyed last: the storage trims once its tree and labels are freed.
    struct TrimWhenFreed {
        ~TrimWhenFreed() { TrimDocumentMemoryAfterFree(); }
    } m_trimWhenFreed;
    ValueCallback m_callback = nullptr;
    Node m_root;
    String m_fileBaseName;
    LabelTable<C> m_labels;
    int m_errorOffset = -1;
};

using XmlStorageA = XmlStorageBasic<char>;
using XmlStorageW = XmlStorageBasic<char16_t>;

extern template class XmlStorageBasic<char>;
extern template class XmlStorageBasic<char16_t>;

}  // namespace TNC
