/*
 * Skin XML files are read into maps from each "style" or "skin" element's name to its remaining
 * attribute pairs, and CManagerSkin keeps one such set per file base name. Lookups return null for
 * an empty or unknown name.
 */
#include "function/CSkinStyle.h"

#include "foundation/UtilsString.h"
#include "function/XmlStorage.h"
#include "win32/WinRuntime.h"

namespace TNC {

namespace {

SkinPairList* FindEntry(std::map<TnStringA, SkinPairList>& entries, const TnStringA& name)
{
    if (name.is_empty())
        return nullptr;
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

void CSkinStyle::LoadSkinFile(const char* path)
{
    XmlStorageA document(path, nullptr);
    // An empty document returns before the module name is changed.
    if (document.Root()->FirstChild() == nullptr)
        return;
    TnStringShortA260 baseName;
    UtilsString::GetFileBaseName(path, baseName, 0);
    m_moduleName = baseName.c_str();

    for (XMLItemA* node = document.Root()->FirstChild(); node; node = XMLItemA::NextItem(node)) {
        const char* tag = node->LabelPair().first.c_str();
        bool isStyle = _stricmp(tag, "style") == 0;
        TnStringA name;
        // An element needs a name and at least one other attribute; a second element with the same
        // name appends its pairs to the existing list.
        if ((!isStyle && _stricmp(tag, "skin") != 0) || !node->FindAttribute("name", name) || node->AttrbuteCount() < 2)
            continue;
        SkinPairList& pairs = (isStyle ? m_styles : m_skins)[name];
        for (uint32_t i = 0; i < node->AttrbuteCount(); ++i)
            if (_stricmp(node->AttrbuteTextPair(i).first.c_str(), "name") != 0)
                pairs.push_back(node->AttrbuteTextPair(i));
    }
}

SkinPairList* CSkinStyle::FindStyle(const TnStringA& name) { return FindEntry(m_styles, name); }

SkinPairList* CSkinStyle::FindSkin(const TnStringA& name) { return FindEntry(m_skins, name); }

void CManagerSkin::LoadSkinFile(const char* path)
{
    CSkinStyle skin;
    skin.LoadSkinFile(path);
    // A file whose SkinCount() is 0 is not kept, and a file with the same base name replaces the
    // earlier set.
    if (skin.SkinCount() > 0)
        m_skinFiles[skin.ModuleName()] = skin;
}

CSkinStyle* CManagerSkin::GetSkinFile(const char* moduleName)
{
    if (moduleName == nullptr)
        return nullptr;
    auto found = m_skinFiles.find(TnStringA(moduleName));
    return found == m_skinFiles.end() ? nullptr : &found->second;
}

}  // namespace TNC
