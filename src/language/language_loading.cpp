/*
 * Fills a language table from a file or the compiled-in text.
 */
#include "language/language_loading.h"

#include "document/file_io.h"
#include "language/language_table.h"

namespace norvia {

bool loadLanguageFile(LanguageTable& table, const std::string& path)
{
    std::string text;
    if (readWholeFile(path, text) != FileError::None)
        return false;
    table.loadLanguageText(text);
    return true;
}

void loadStartupLanguage(LanguageTable& table, const std::string& languageFile)
{
    table.setBuiltInValues();
    if (languageFile.empty())
        table.loadLanguageText(builtInLanguageText());
    else
        loadLanguageFile(table, languageFile);
    // A successful load has emptied the table first, so the values set above survive only where
    // the file could not be read; hence the second call.
    table.setBuiltInValues();
}

} // namespace norvia
