/*
 * Translation state (dictionary, reverse map and cache) lives in one translator, and the free
 * functions reach it through a process-wide pointer. A lookup strips a case-insensitive "tr:"
 * mark, then tries the cache, then the reverse map of the previous language, then the dictionary.
 * The reverse map is built at load time from the dictionary about to be replaced, so it matches
 * the texts controls still show.
 */
#include "function/CLanguageTranslator.h"

#include "function/XmlStorage.h"
#include "win32/WinRuntime.h"

namespace TNC {

namespace {

CLanguageTranslator* g_translator = nullptr;

// The mark is matched without case, so "TR:Save" yields "Save"; unmarked text comes back
// unchanged.
const char* WithoutMark(const char* text) { return _strnicmp(text, "tr:", 3) == 0 ? text + 3 : text; }

TnStringA AttributeOf(const XMLItemA* node, const char* name)
{
    TnStringA value;
    node->FindAttribute(name, value);
    return value;
}

}  // namespace

int CLanguageTranslator::FindFromLanguagesKey(TnStringA& key, const char* text) const
{
    auto found = m_reverse.find(TnStringA(text));
    if (found == m_reverse.end())
        return 0;
    key = found->second;
    return 1;
}

void CLanguageTranslator::LoadLanguageFile(const char* path, int clear)
{
    XmlStorageA document(path, nullptr);
    // An empty dictionary leaves the previous reverse map in place; when two keys share a text,
    // the later key in sorted order wins.
    if (!m_dictionary.empty()) {
        m_reverse.clear();
        for (const auto& [key, text] : m_dictionary)
            m_reverse[text] = key;
    }
    if (clear == 1) {
        m_cache.clear();
        m_dictionary.clear();
    }
    for (XMLItemA* node = document.Root()->FirstChild(); node; node = XMLItemA::NextItem(node)) {
        const char* tag = node->LabelPair().first.c_str();
        if (_stricmp(tag, "lang") != 0 && _stricmp(tag, "string") != 0)
            continue;
        TnStringA name = AttributeOf(node, "name"), value = AttributeOf(node, "value");
        // A duplicate name overwrites the earlier value; only elements with both attributes empty
        // are dropped.
        if (!name.is_empty() || !value.is_empty())
            m_dictionary[name] = value;
    }
}

int CLanguageTranslator::TranslateToTnString(TnStringA& out, const char* text, int keepSource)
{
    if (text == nullptr || *text == 0)
        return 0;
    TnStringA key(WithoutMark(text));
    int result = 0;
    if (!key.is_empty()) {
        TnStringA previousKey;
        if (auto cached = m_cache.find(key); cached != m_cache.end()) {
            out = cached->second;
            result = 1;
        } else if (FindFromLanguagesKey(previousKey, key.c_str())) {
            auto entry = m_dictionary.find(previousKey);
            if (entry != m_dictionary.end() && !entry->second.is_empty()) {
                out = entry->second;
                m_cache[previousKey] = entry->second;
                result = 1;
            }
        } else if (auto entry = m_dictionary.find(key); entry != m_dictionary.end() && !entry->second.is_empty()) {
            out = entry->second;
            result = 1;
        }
    }
    // With keepSource the unmarked text is handed back; for example "tr:Close" with no entry gives
    // "Close" and still returns 0.
    if (result == 0 && keepSource)
        out = key;
    return result;
}

CLanguageTranslator::~CLanguageTranslator()
{
    if (g_translator == this)
        g_translator = nullptr;
}

void InstallLanguageTranslator(CLanguageTranslator* translator)
{
    if (translator)
        g_translator = translator;
}

CLanguageTranslator* LanguageTranslator() { return g_translator; }

int LangTranslate(TnStringA& out, const char* text)
{
    if (text == nullptr)
        return 0;
    // Empty text skips the translator; "tr:OK" with no translation falls through and yields "OK"
    // with 1.
    if (*text && g_translator && g_translator->TranslateToTnString(out, text, 0))
        return 1;
    if (_strnicmp(text, "tr:", 3) != 0)
        return 0;
    out = text + 3;
    return 1;
}

int LangTranslateToTnString(TnStringA& out, const char* text, int keepSource)
{
    if (text && *text && g_translator)
        return g_translator->TranslateToTnString(out, text, keepSource);
    if (keepSource)
        out = text ? WithoutMark(text) : "";
    return 0;
}

}  // namespace TNC
