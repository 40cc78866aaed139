// Skin files: named "style" and "skin" entries, each a list of attribute pairs that the
// control framework applies to controls, kept per module (the file's base name).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/TnStringPair.h"

namespace TNC {

using SkinPairList = std::vector<TnStringPairA>;

class CSkinStyle {
public:
    // Adds the file's entries to those already loaded; an entry named twice collects the
    // pairs of both elements.
    void LoadSkinFile(const char* path);
    // Null for an empty or unknown name.
    SkinPairList* FindStyle(const TnStringA& name);
    SkinPairList* FindSkin(const TnStringA& name);
    uint64_t SkinCount() const { return m_skins.size(); }
    TnStringA ModuleName() const { return m_moduleName; }

private:
    std::map<TnStringA, SkinPairList> m_styles;
    std::map<TnStringA, SkinPairList> m_skins;
    TnStringA m_moduleName;
};

class CManagerSkin {
public:
    // Keeps the file under its module name, replacing one loaded before, when it has at
    // least one "skin" entry.
    void LoadSkinFile(const char* path);
    // Null for a null or unknown name.
    CSkinStyle* GetSkinFile(const char* moduleName);
    uint64_t Size() const { return m_skinFiles.size(); }

private:
    std::map<TnStringA, CSkinStyle> m_skinFiles;
};

}  // namespace TNC
