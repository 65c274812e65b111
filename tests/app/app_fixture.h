#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "app/norvia_app.h"
#include "frame/qt_test_app.h"
#include "language/language_table.h"

namespace norvia::testing_support {

/// An application in this process, not started yet, with its settings and the instance
/// socket in a temporary folder of its own.
class AppFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
    void SetUp() override
    {
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        qputenv("XDG_STATE_HOME", dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
        // The tests that restore the files of the last close ask for it; the others restart
        // with the files they name only.
        storedSettings()->setValue(QStringLiteral("restoresession"), 0);
        languageTable().loadLanguageText(""); // as in a new process
        app = std::make_unique<CNorviaApp>();
    }
    void TearDown() override
    {
        app.reset();
        ensureQtApplication(); // the built-in language table again
    }

    /// The settings the application reads and writes.
    static std::unique_ptr<QSettings> storedSettings()
    {
        languageTable().setBuiltInValues();
        return std::make_unique<QSettings>(QString::fromStdU16String(languageText("APP_COMPANY_REGKEY")),
                                           QString::fromStdU16String(languageText("APP_TITLE")));
    }

    QTemporaryDir dir;
    std::unique_ptr<CNorviaApp> app;
};

} // namespace norvia::testing_support
