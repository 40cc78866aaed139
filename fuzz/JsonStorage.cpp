// JSON documents: reading into typed or attribute trees, narrow or wide, and writing them back.
#include "function/XmlStorage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTranslate.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// The JSON text a node prints, read back typed, prints the same text again.
template <typename C>
void CheckPrintReadsBack(const XMLItemBasic<C>* node, int formatted)
{
    std::string printed = FuzzPrinted([&](FILE* file) { node->Print(file, formatted, 0); });
    XmlStorageBasic<C> again;
    FUZZ_CHECK(again.LoadBufferJson(printed.c_str(), int(printed.size()), 0) == 0);
    const XMLItemBasic<C>* reread = again.Root()->FirstChild();
    FUZZ_CHECK(printed == FuzzPrinted([&](FILE* file) { reread->Print(file, formatted, 0); }));
}

template <typename C>
void Run(const char* text, int length, bool attributeMode, bool translate)
{
    XmlStorageBasic<C> storage(translate ? FuzzTranslate<C> : nullptr);
    if (storage.LoadBufferJson(text, length, attributeMode) != 0) {
        FUZZ_CHECK(storage.Root()->FirstChild() == nullptr);
        return;
    }
    const XMLItemBasic<C>* top = storage.Root()->FirstChild();
    FUZZ_CHECK(top != nullptr && top->NextSibling() == nullptr);
    if (!attributeMode) {
        CheckPrintReadsBack(top, 0);
        CheckPrintReadsBack(top, 1);
    } else {
        FuzzPrinted([&](FILE* file) { top->Print(file, 1, 0); });
    }
    XmlStorageBasic<C>::SaveAsXmlFile(storage.Root(), FuzzScratchPath().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: bit 0 wide tree, bit 1 attribute mode, bit 2 translator; the rest: the text,
    // bounded by its length and not terminated.
    if (size < 2)
        return 0;
    std::vector<char> text(data + 1, data + size);
    bool attributeMode = data[0] & 2, translate = data[0] & 4;
    if (data[0] & 1)
        Run<char16_t>(text.data(), int(text.size()), attributeMode, translate);
    else
        Run<char>(text.data(), int(text.size()), attributeMode, translate);
    return 0;
}
