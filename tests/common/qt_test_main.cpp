// The main() of the widget tests: one QApplication for the whole program (offscreen) and the
// English language table. gtest_main's main() is not used (this one is found first by the linker).

#include <QApplication>
#include <gtest/gtest.h>

#include "language/language_loading.h"
#include "language/language_table.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    norvia::loadStartupLanguage(norvia::languageTable(), "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
