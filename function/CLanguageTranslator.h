// Translation of texts marked "tr:" plus a key into the current language. A control that
// holds the previous language's text finds its key again through the reverse map.
#pragma once

#include <map>

#include "foundation/TnString.h"

namespace TNC {

class CLanguageTranslator {
public:
    CLanguageTranslator() = default;
    // Uninstalls itself when it is the installed translator.
    ~CLanguageTranslator();

    void ClearFromLanguages() { m_reverse.clear(); }
    // Reads the "lang" and "string" elements (name, value) of an XML file. The reverse map is
    // rebuilt from the dictionary held before; clear 1 replaces the dictionary and the cache,
    // any other value merges into them.
    void LoadLanguageFile(const char* path, int clear);
    // 1 when out received a translation; otherwise, with keepSource, out gets the text
    // without its "tr:" mark.
    int TranslateToTnString(TnStringA& out, const char* text, int keepSource);

private:
    int FindFromLanguagesKey(TnStringA& key, const char* text) const;

    std::map<TnStringA, TnStringA> m_reverse;     // previous language's text -> key
    std::map<TnStringA, TnStringA> m_dictionary;  // key -> text
    std::map<TnStringA, TnStringA> m_cache;       // key -> translation found through m_reverse
};

// The borrowed process-wide translator; a null argument keeps the installed one.
void InstallLanguageTranslator(CLanguageTranslator* translator);
CLanguageTranslator* LanguageTranslator();

// The value callback of documents: a translation, else a "tr:" text without its mark, else 0
// with out untouched.
int LangTranslate(TnStringA& out, const char* text);
int LangTranslateToTnString(TnStringA& out, const char* text, int keepSource);

}  // namespace TNC
