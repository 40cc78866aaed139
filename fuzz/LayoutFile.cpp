// Layout files: up to four documents that may include one another, built under a headless
// UI manager, then laid out. Nested "repeat"s, styles naming styles and files including files
// multiply; the build's budget bounds the product, so all of them are fuzzed as written, under
// smaller limits that a build reaches in well under a second.
#include "framework/CControlGC.h"
#include "framework/CLayoutBox.h"
#include "framework/UIManager.h"
#include "fuzz/FuzzFiles.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "uicontrol/CControlUI.h"
#include "xmldesigner/BuildBudget.h"
#include "xmldesigner/XmlBuilder.h"

using namespace TNC;

// A container as the builder sees one: a control with its own box.
class FuzzBox : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(FuzzBox)
    ILayout* BoxLayoutMgr() override { return &box; }
    CLayoutBox box{LayoutBox_Vertical};
};
UI_IMPLEMENT_RUNTIME_CLASS(FuzzBox)

namespace {

// Pop-up windows are built and then refused, so the builder deletes them.
int RefusePopWindow(const TnStringA&, const TnStringA&, UIManager*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    static const TNC::BuildBudget::Limits limits =
        TNC::BuildBudget::InstallLimits({TNC::BuildBudget::kMaxNesting, 5000, 100000});
    (void)limits;
    FuzzWriteFiles(reinterpret_cast<const uint8_t*>(text.data()), text.size(), ".xml");

    CResourceGraphics resources;
    CResourceFont fonts;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    InstallPopWindowRegistrar(&RefusePopWindow);
    {
        CControlGC registry;
        InstallGCManager(&registry);
        {
            UIManager manager;
            XmlBuilder builder;
            builder.ParseUiFile("a.xml", &manager, nullptr, nullptr, nullptr);
            manager.LayoutBox()->Layout(0, 0, 800, 600, 0);
            // The same text again from memory, into the first root control when there is one.
            if (!manager.Roots().empty())
                XmlBuilder::LoadControlUIString(text.c_str(), manager.Roots().front(), nullptr, 1);
        }
        InstallGCManager(nullptr);
    }
    InstallPopWindowRegistrar(nullptr);
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return 0;
}
