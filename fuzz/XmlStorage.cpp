// XML documents: reading into narrow or wide trees, walking them, writing them back.
#include "function/XmlStorage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTranslate.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace TNC;

namespace {

// Links agree in both directions; returns the count of nodes below node.
template <typename C>
size_t CheckLinks(const XMLItemBasic<C>* node)
{
    size_t count = 0;
    const XMLItemBasic<C>* previous = nullptr;
    for (const XMLItemBasic<C>* child = node->FirstChild(); child; child = child->NextSibling()) {
        FUZZ_CHECK(child->Parent() == node && child->PrevSibling() == previous);
        count += 1 + CheckLinks(child);
        previous = child;
    }
    FUZZ_CHECK(node->LastChild() == previous);
    return count;
}

// Same tags, attributes and children; texts only of leaves, since the writer indents the
// children of an element after its text.
template <typename C>
bool SameTree(const XMLItemBasic<C>* a, const XMLItemBasic<C>* b)
{
    if (a->LabelPair().first != b->LabelPair().first || a->AttrbuteCount() != b->AttrbuteCount())
        return false;
    if (a->FirstChild() == nullptr && a->LabelPair().second != b->LabelPair().second)
        return false;
    for (unsigned i = 0; i < a->AttrbuteCount(); ++i)
        if (a->AttrbuteTextPair(i).first != b->AttrbuteTextPair(i).first ||
            a->AttrbuteTextPair(i).second != b->AttrbuteTextPair(i).second)
            return false;
    const XMLItemBasic<C>* x = a->FirstChild();
    const XMLItemBasic<C>* y = b->FirstChild();
    for (; x && y; x = x->NextSibling(), y = y->NextSibling())
        if (!SameTree(x, y))
            return false;
    return x == nullptr && y == nullptr;
}

template <typename C>
void Run(char* text, int length, bool translate, bool inPlace)
{
    XmlStorageBasic<C> storage(translate ? FuzzTranslate<C> : nullptr);
    if (storage.LoadBuffer(text, length, inPlace ? 0 : 1) != 0) {
        FUZZ_CHECK(storage.Root()->FirstChild() == nullptr);
        return;
    }
    XMLItemBasic<C>* root = storage.Root();
    size_t count = CheckLinks(root);
    FUZZ_CHECK(count > 0);
    size_t walked = 0;
    for (XMLItemBasic<C>* node = XMLItemBasic<C>::NextItem(root); node; node = XMLItemBasic<C>::NextItem(node))
        ++walked;
    FUZZ_CHECK(walked == count);

    // Lookups by the first element's own tag and attribute find something.
    XMLItemBasic<C>* first = root->FirstChild();
    FUZZ_CHECK(root->FindObjectByKeyPath(first->LabelPair().first.c_str(), 0) != nullptr);
    if (first->AttrbuteCount() > 0) {
        const auto& attribute = first->AttrbuteTextPair(0);
        TnStringBasic<C> value;
        FUZZ_CHECK(first->FindAttribute(attribute.first.c_str(), value) == 1);
        first->FindAttributeInt(attribute.first.c_str(), 0);
        first->FindAttributeFloat(attribute.first.c_str(), 0);
    }

    // Written and read again, the tree comes back the same (a translator would change it).
    const char* path = FuzzScratchPath().c_str();
    XmlStorageBasic<C>::SaveAsXmlFile(root, path);
    if (!translate) {
        XmlStorageBasic<C> again(path, nullptr);
        FUZZ_CHECK(SameTree<C>(root, again.Root()));
    }

    XMLItemBasic<C> copy;
    copy.Clone(root);
    FUZZ_CHECK(SameTree<C>(root, &copy));
    copy.StandardizationItem(nullptr);
    CheckLinks(&copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: bit 0 wide tree, bit 1 translator, bit 2 parsed in place; the rest: the text.
    if (size < 2)
        return 0;
    std::vector<char> text(data + 1, data + size);
    text.push_back(0);
    int length = int(text.size() - 1);
    bool translate = data[0] & 2, inPlace = data[0] & 4;
    if (data[0] & 1)
        Run<char16_t>(text.data(), length, translate, inPlace);
    else
        Run<char>(text.data(), length, translate, inPlace);
    return 0;
}
