// The pages of the demo gallery for tests that build them as the demo does: the layout files of
// demo/gallery/, the registries a page is built under, and a test name for each page.
#pragma once

#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/CToastBox.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

namespace TNC {

inline const std::filesystem::path& GalleryFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::path(TNC_TEST_DATA_DIR) / ".." / ".." / "demo" / "gallery";
    return folder;
}

// Every layout file of the folder is a page; the theme is not.
inline std::vector<std::string> GalleryPageNames()
{
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(GalleryFolder()))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && entry.path().stem() != "theme")
            pages.push_back(entry.path().stem().string());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// A page's name as a test name ("rich-edits" is rich_edits).
inline std::string GalleryTestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The resource, font and control registries of one page's life.
struct GalleryRegistries {
    GalleryRegistries()
    {
        InstallResourceGraphics(&resources);
        InstallResourceFont(&fonts);
        InstallGCManager(&controls);
    }
    ~GalleryRegistries()
    {
        InstallGCManager(nullptr);
        InstallResourceFont(nullptr);
        InstallResourceGraphics(nullptr);
    }
    CResourceGraphics resources;
    CResourceFont fonts;
    CControlGC controls;
};

// One page as the demo builds it, at the point scale 1, under registries of its own. The notice
// box outlives the page's manager, as a process's does.
struct GalleryPage {
    // The theme, then the page; the page's own size (640 x 480 where it sets none).
    testing::AssertionResult Load(const std::string& name)
    {
        if (XmlBuilder::ApplyResourceWithFile((GalleryFolder() / "theme.xml").string().c_str(), Format_Auto) <= 0)
            return testing::AssertionFailure() << "theme.xml applies nothing";
        const std::string file = (GalleryFolder() / (name + ".xml")).string();
        if (builder.ParseUiFile(file.c_str(), &manager, nullptr, nullptr, nullptr) != 1)
            return testing::AssertionFailure() << file << " does not build";
        width = builder.UIWidth() > 0 ? builder.UIWidth() : 640;
        height = builder.UIHeight() > 0 ? builder.UIHeight() : 480;
        return testing::AssertionSuccess();
    }
    ~GalleryPage() { manager.DestoryManger(); }

    ScopedPointScale scale{1.0};
    GalleryRegistries registries;
    CToastBox toast;
    UIManager manager;
    XmlBuilder builder;
    int width = 0, height = 0;
};

// A control's class, without the namespace.
inline std::string ClassOf(const CControlUI* control)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*control).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*control).name();
    std::free(name);
    return out.rfind("TNC::", 0) == 0 ? out.substr(5) : out;
}

// Shown on the page: the control and every control above it.
inline bool Shown(const CControlUI* control)
{
    for (; control; control = control->GetParent())
        if (!control->IsVisible())
            return false;
    return true;
}

// Every control of the page, each root before its descendants.
inline std::vector<CControlUI*> AllControls(UIManager& manager)
{
    std::vector<CControlUI*> all;
    for (CControlUI* root : manager.Roots()) {
        all.push_back(root);
        root->FindAllControl(all, 1);
    }
    return all;
}

}  // namespace TNC
