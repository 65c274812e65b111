#pragma once

#include <QApplication>

#include "language/language_loading.h"
#include "language/language_table.h"

namespace norvia::testing_support {

/// Makes sure a QApplication exists (offscreen in the tests) and the built-in language table
/// is loaded.
inline void ensureQtApplication()
{
    static int argc = 1;
    static char name[] = "norvia_frame_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    loadStartupLanguage(languageTable(), "");
}

} // namespace norvia::testing_support
