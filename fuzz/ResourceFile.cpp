// Resource and theme documents: up to four XML or JSON files that may include one another or
// name one another as global style files, applied into fresh registries.
#include "function/CLanguageTranslator.h"
#include "fuzz/FuzzFiles.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "xmldesigner/XmlBuilder.h"

using namespace TNC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (FuzzCountWord(text, "include") + FuzzCountWord(text, "GlobalStyleFile") > 8)
        return 0;
    const bool json = size > 0 && (data[0] == '{' || data[0] == '[');
    FuzzWriteFiles(data, size, json ? ".json" : ".xml");

    CResourceGraphics resources;
    CResourceFont fonts;
    CLanguageTranslator translator;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    InstallLanguageTranslator(&translator);
    const int applied = XmlBuilder::ApplyResourceWithFile(json ? "a.json" : "a.xml", Format_Auto);
    XmlBuilder::ApplyResourceWithData(text.c_str(), Format_Auto);
    XmlStorageA document;
    if (document.LoadBuffer(text.c_str(), -1, 1) == 0) {
        FUZZ_CHECK(json || applied == 1 || text.find("\n==\n") != std::string::npos);
        XmlBuilder::ApplyThemeColors(document.Root()->FirstChild());
        XmlBuilder::ApplyDefaultFonts(document.Root()->FirstChild());
    }
    InstallLanguageTranslator(nullptr);
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return 0;
}
