#include "LayoutGallery.h"

#include "framework/UIManager.h"
#include "tarnic.h"

#include <cstdio>
#include <string>

using namespace TNC;

namespace {

CTreeModelNode* ChildByText(CTreeModelNode* parent, const char* text)
{
    for (CTreeModelNode* node = parent ? parent->FirstChild() : nullptr; node; node = node->NextSibling()) {
        TnStringA content;
        if (CNodeSpanCell* cell = node->RowCells().GetSubCell(0))
            if (cell->GetNodeData())
                cell->GetNodeData()->NodeDataToEditor(content);
        if (content.compare_no_case(text) == 0)
            return node;
    }
    return nullptr;
}

// What a user would have done on the lists page before the picture is taken: a few checks (a
// whole folder, one file of another) and a folded branch; layout files hold no check states.
void PrepareListsPage(UIManager& manager)
{
    CControlGC* registry = GCManager();
    if (!registry)
        return;
    if (auto* days = dynamic_cast<CListBoxUI*>(registry->FindControl("days", &manager))) {
        days->SetCheckedState(0, SelectState_Checked);
        days->SetCheckedState(4, SelectState_Checked);
    }
    auto* tree = dynamic_cast<CTreeListUI*>(registry->FindControl("tree", &manager));
    CTreeModelNode* project = tree ? ChildByText(tree->RootNode(), "Project") : nullptr;
    if (project) {
        auto check = [tree](CTreeModelNode* node) {
            if (!node)
                return;
            node->SetCheckState(SelectState_Checked);
            tree->SetTreeItemCheckBox(node, SelectState_Checked);
        };
        check(ChildByText(project, "src"));
        check(ChildByText(ChildByText(project, "tests"), "tree_test.cpp"));
        tree->Expand(ChildByText(project, "docs"), 1);
    }
}

// One layout file built into a manager of its own, laid out at the size its UI element asks
// for and painted off screen.
bool RenderLayout(const std::string& file, const std::string& png)
{
    CControlGC registry;
    InstallGCManager(&registry);
    bool written = false;
    {
        UIManager manager;
        XmlBuilder builder;
        if (builder.ParseUiFile(file.c_str(), &manager, nullptr, nullptr, nullptr)) {
            // The size the UI element asks for (a window would be resized to it).
            const int width = builder.UIWidth() > 0 ? builder.UIWidth() : 640;
            const int height = builder.UIHeight() > 0 ? builder.UIHeight() : 480;
            manager.LayoutBox()->Layout(0, 0, width, height, 0);
            if (file.size() >= 9 && file.compare(file.size() - 9, 9, "lists.xml") == 0)
                PrepareListsPage(manager);
            GMemorySurface surface(width, height);
            surface.FillRect(RECT{0, 0, width, height}, GColor(243, 244, 248, 255));
            RECT all{0, 0, width, height};
            manager.OnDrawControls(&surface, &all);
            written = surface.SaveAsPNG(png.c_str());
        }
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
    return written;
}

}  // namespace

int WriteLayoutGallery(const char* galleryFolder)
{
    CResourceGraphics resources;
    CResourceFont fonts;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    const std::string folder = std::string(galleryFolder) + "/";
    XmlBuilder::ApplyResourceWithFile((folder + "theme.xml").c_str(), Format_Auto);
    int written = 0;
    for (const char* name : {"base-control", "layouts", "containers", "cells", "lists"}) {
        const std::string png = std::string("gallery-") + name + ".png";
        const bool ok = RenderLayout(folder + name + ".xml", png);
        std::printf("gallery: %s %s\n", png.c_str(), ok ? "written" : "not written");
        written += ok;
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return written;
}
