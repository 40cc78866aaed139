// The process-wide settings document: read from a JSON or XML file chosen by its suffix,
// filled by the controls while the UI runs and written back when the UI system ends.
#pragma once

#include "function/XmlStorage.h"

namespace TNC {

class CSettingInfo {
public:
    CSettingInfo() = default;
    // Uninstalls itself when it is the installed document.
    ~CSettingInfo();
    CSettingInfo(const CSettingInfo&) = delete;
    CSettingInfo& operator=(const CSettingInfo&) = delete;

    // Empties the tree; the paths stay.
    void Clear() { m_storage.Clear(); }
    XMLItemA* Root() { return m_storage.Root(); }
    TnStringA FilePath() const { return m_filePath; }
    void SetSaveDefalutPath(const char* path) { m_defaultSavePath = path; }

    // Adds the file's document behind what is loaded; the path is kept even when the file
    // cannot be read.
    void LoadFile(const char* path);
    // format 1 reads XML, 0 JSON; the text is parsed in place unless copy is non-zero.
    void LoadBuffer(const char* text, int copy, unsigned int format);
    // Writes the root's first node; an empty path means the default save path, else the
    // loaded file's. The old file is replaced only by a completely written one. False when the
    // file could not be written; true also when there was nothing to write.
    bool SaveAsFile(const char* path, int formatted, XMLItemA* extra);
    // Merges source into target by tag and "id"; with add, missing attributes and children
    // are added.
    static void UpdateWithDom(XMLItemA* target, XMLItemA* source, int add);

private:
    XmlStorageA m_storage;
    TnStringA m_filePath;
    TnStringA m_defaultSavePath;
};

// The borrowed process-wide object; a null argument keeps the installed one.
void InstallSetingInfo(CSettingInfo* settings);
CSettingInfo* GetCSettingInfo();

}  // namespace TNC
