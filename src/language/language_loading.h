#pragma once

#include <string>
#include <string_view>

namespace norvia {

class LanguageTable;

/// The built-in table: the bytes of the English language file compiled into the program.
std::string_view builtInLanguageText();

/// Loads the language file at `path` (UTF-8) into `table`. A file that cannot be read is
/// skipped without a message and leaves the table as it was; answers whether it was loaded.
bool loadLanguageFile(LanguageTable& table, const std::string& path);

/// Fills `table` as start-up does: the built-in values, then the built-in table when
/// `languageFile` is empty or else the file it names, then the built-in values again, which
/// win over entries of the same keys.
void loadStartupLanguage(LanguageTable& table, const std::string& languageFile);

} // namespace norvia
