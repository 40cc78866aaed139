// List-box settings: a settings node (XML, or JSON read like XML) loaded into a list box, saved,
// loaded into a second list and saved again. Loading replaces the items; the second list holds
// the first one's items (count and names); a third list loaded from the second save holds the
// second's texts and saves the same document. (Kinds that keep nothing in the settings come
// back as text, so texts are compared from the second round on.)
#include "framework/CControlGC.h"
#include "function/XmlStorage.h"
#include "fuzz/FuzzCheck.h"
#include "uicontrol/CListBoxUI.h"
#include "uicontrol/CNodeData.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace TNC;

namespace {

struct Items {
    std::vector<std::string> names;
    std::vector<std::string> texts;
};

Items Read(CListBoxUI& list)
{
    Items items;
    for (int i = 0; i < list.GetCounts(); ++i) {
        items.names.push_back(list.GetListBoxItem(i)->Name().c_str());
        char buffer[64];
        BasicStringBufferA text(buffer, int(sizeof buffer));
        if (list.GetNodeData(i))
            list.GetNodeData(i)->GetPrintText(text);
        items.texts.push_back(text.c_str());
    }
    return items;
}

std::string Printed(XMLItemA* node)
{
    return FuzzPrinted([&](FILE* file) { node->Print(file, 1, 0); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: bit 0 JSON; the rest: the document, bounded by its length.
    if (size < 2)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    XmlStorageA document;
    const int failed = (data[0] & 1) ? document.LoadBufferJson(text.c_str(), int(text.size()), 1)
                                     : document.LoadBuffer(text.c_str(), int(text.size()), 1);
    XMLItemA* settings = failed ? nullptr : document.Root()->FirstChild();
    if (!settings)
        return 0;
    CControlGC registry;
    InstallGCManager(&registry);
    {
        XmlStorageA saved;
        XMLItemA* first = saved.Root()->AppendChild("first", "", XMLItemKind_Object, 1);
        XMLItemA* second = saved.Root()->AppendChild("second", "", XMLItemKind_Object, 1);
        XMLItemA* last = saved.Root()->AppendChild("third", "", XMLItemKind_Object, 1);
        CListBoxUI loaded, again, third;
        loaded.OnLoadConfigSetting(settings);
        loaded.OnSaveConfigSetting(first);
        again.AddItem(nullptr, "stale");
        again.OnLoadConfigSetting(first);
        const Items a = Read(loaded), b = Read(again);
        FUZZ_CHECK(a.names == b.names);
        again.OnSaveConfigSetting(second);
        third.OnLoadConfigSetting(second);
        FUZZ_CHECK(Read(third).texts == b.texts);
        third.OnSaveConfigSetting(last);
        FUZZ_CHECK(Printed(second->FirstChild()) == Printed(last->FirstChild()));
    }
    InstallGCManager(nullptr);
    return 0;
}
