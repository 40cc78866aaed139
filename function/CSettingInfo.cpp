/*
 * One XML-tree storage is filled from JSON or XML text and written back in the format the target
 * path's suffix picks; InstallSetingInfo sets the process-wide pointer to it. LoadFile records the
 * path that later serves as the fallback save target, SaveAsFile writes through a temporary file,
 * and UpdateWithDom merges trees recursively by tag and id.
 */
#include "function/CSettingInfo.h"

#include <cstdio>

#include "foundation/Char16String.h"
#include "foundation/UtilsString.h"
#include "function/DebugLoger.h"
#include "function/FileReader.h"
#include "function/XmlWriter.h"
#include "win32/WinFileSystem.h"
#include "win32/WinRuntime.h"

namespace TNC {

namespace {

CSettingInfo* g_settingInfo = nullptr;

// The suffix runs from the first '.' of the file name, so "data.json.xml" is JSON.
bool IsXmlPath(const char* path)
{
    TnStringShortA64 suffix;
    UtilsString::GetFileSuffix(path, suffix, 1);
    // For example "ui.xml" reads as XML, while "ui.cfg" or a name without a dot reads as JSON.
    return stristr(suffix.c_str(), "xml", 0) && !stristr(suffix.c_str(), "json", 0);
}

TnStringA IdOf(const XMLItemA* node)
{
    TnStringA id;
    node->FindAttribute("id", id);
    return id;
}

}  // namespace

void CSettingInfo::LoadFile(const char* path)
{
    if (path == nullptr || *path == 0)
        return;
    FileReader reader;
    reader.LoadFile(path);
    m_filePath = path;
    LoadBuffer(reader.GetDataBuffer(0).data, 0, IsXmlPath(path) ? 1 : 0);
}

void CSettingInfo::LoadBuffer(const char* text, int copy, unsigned int format)
{
    if (text == nullptr || *text == 0)
        return;
    // Any format other than 1 or 0 loads nothing.
    if (format == 1)
        m_storage.LoadBuffer(text, -1, copy);
    else if (format == 0)
        m_storage.LoadBufferJson(text, -1, 0);
}

bool CSettingInfo::SaveAsFile(const char* path, int formatted, XMLItemA* extra)
{
    // The explicit path comes first, then the default save path, then the path LoadFile last
    // recorded.
    TnStringA target = path && *path ? TnStringA(path) : m_defaultSavePath.is_empty() ? m_filePath : m_defaultSavePath;
    const XMLItemA* top = m_storage.Root()->FirstChild();
    // An empty tree or no target path returns true without creating any file.
    if (top == nullptr || target.is_empty())
        return true;

    // Written beside the old file and renamed over it, so a crash while saving leaves the
    // old settings whole.
    TnStringA temporary = target + ".saving";
    FILE* file = fopen(temporary.c_str(), "w");
    auto failed = [&target] {
        DebugLoger(__FILE__, __LINE__, "TNC::CSettingInfo::SaveAsFile", true).printA("[FAIL] %s", target.c_str());
    };
    if (file == nullptr) {
        failed();
        return false;
    }
    // The output format follows the target's suffix, not the format the settings were loaded from;
    // formatted only affects the non-XML branch.
    if (IsXmlPath(target.c_str())) {
        fputs(kXmlDeclaration, file);
        WriteXmlElement<char>(file, top, 0, true, extra);
    } else {
        top->Print(file, formatted, 0);
    }
    // The stream error is sampled before fclose; any failure in writing, closing or renaming
    // deletes the temporary file, so no ".saving" file remains behind.
    bool written = !ferror(file);
    if (fclose(file) != 0 || !written || !MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        failed();
        return false;
    }
    return true;
}

void CSettingInfo::UpdateWithDom(XMLItemA* target, XMLItemA* source, int add)
{
    if (target == nullptr || source == nullptr)
        return;
    if (_stricmp(target->LabelPair().first.c_str(), source->LabelPair().first.c_str()) == 0) {
        target->LabelPair().second = source->LabelPair().second;
        // Two empty ids count as equal, so id-less elements of the same tag update each other's
        // attributes.
        bool sameId = IdOf(target).compare_no_case(IdOf(source)) == 0;
        std::vector<TnStringPairA> added;
        // Example: with target <a id="1" x="1"/>, source <a id="1" x="2" y="3"/> and add 1, x
        // becomes 2 and y is appended after the loop.
        for (uint32_t i = 0; i < source->AttrbuteCount(); ++i) {
            const TnStringPairA& pair = source->AttrbuteTextPair(i);
            TnStringA existing;
            if (sameId && target->FindAttribute(pair.first.c_str(), existing))
                target->SetAttribute(pair.first.c_str(), pair.second);
            else if (add)
                added.push_back(pair);
        }
        for (const TnStringPairA& pair : added)
            target->AppendAttrbute(pair.first, pair.second);
    }

    std::vector<XMLItemA*> addedChildren;
    for (XMLItemA* child = source->FirstChild(); child; child = child->NextSibling()) {
        TnStringA childId = IdOf(child);
        XMLItemA* match = target->FirstChild();
        // The first child with the same tag and id, both compared without case, receives the
        // recursive merge; later duplicates in the target stay untouched.
        while (match && (match->LabelPair().first.compare_no_case(child->LabelPair().first) != 0 ||
                         IdOf(match).compare_no_case(childId) != 0))
            match = match->NextSibling();
        if (match)
            UpdateWithDom(match, child, add);
        else if (add)
            addedChildren.push_back(child);
    }
    // Each added child goes in front, so they end up before the older children in reverse.
    for (XMLItemA* child : addedChildren)
        target->AppendChild(nullptr, nullptr, XMLItemKind_Object, 0)->Clone(child);
}

CSettingInfo::~CSettingInfo()
{
    if (g_settingInfo == this)
        g_settingInfo = nullptr;
    Clear();
}

void InstallSetingInfo(CSettingInfo* settings)
{
    // A null argument is ignored, so this cannot uninstall; the installed object's destructor does
    // that.
    if (settings)
        g_settingInfo = settings;
}

CSettingInfo* GetCSettingInfo() { return g_settingInfo; }

}  // namespace TNC
