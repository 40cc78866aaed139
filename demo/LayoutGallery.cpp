#include "LayoutGallery.h"

#include "tarnic.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace TNC;

int WriteLayoutGallery(const char* galleryFolder)
{
    CResourceGraphics resources;
    CResourceFont fonts;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    const std::filesystem::path folder(galleryFolder);
    XmlBuilder::ApplyResourceWithFile((folder / "theme.xml").string().c_str(), Format_Auto);
    // Every layout file of the folder is a page; the theme is not.
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && entry.path().stem() != "theme")
            pages.push_back(entry.path().stem().string());
    std::sort(pages.begin(), pages.end());
    int written = 0;
    for (const std::string& name : pages) {
        const std::string png = "gallery-" + name + ".png";
        const bool ok = SaveLayoutAsPNG((folder / (name + ".xml")).string().c_str(), png.c_str());
        std::printf("gallery: %s %s\n", png.c_str(), ok ? "written" : "not written");
        written += ok;
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
    return written;
}
