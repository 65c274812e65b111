/*
 * Builds a main frame for each test whose hooks for talking to the user are wired to plain members
 * of the fixture. A test sets an answer member first, runs a command, then looks at the matching
 * list to see what was asked or reported. The window factory and the recent file list outlive a
 * single frame and are lent to each new one. Calling `makeFrame` again within a test stands for a
 * second start of the program on the same settings file.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "frame/fake_document_windows.h"
#include "frame/main_frame.h"
#include "frame/qt_test_app.h"
#include "frame/recent_file_list.h"

namespace norvia::testing_support {

/// A main frame with fake document windows, its settings in a temporary folder, and every
/// question to the user answered by the test.
class MainFrameTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
    void SetUp() override { makeFrame(); }
    // The hooks write to members declared after `frame`, which are destroyed before it, so the
    // frame has to end here while they still exist.
    void TearDown() override { frame.reset(); }

    void makeFrame()
    {
        // Without this reset the assignment below would build the new frame while the old one was
        // still alive.
        frame.reset();
        factory.created.clear();
        frame = std::make_unique<CMainFrame>(
            std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat), factory, recent);
        frame->askSaveChanges = [this](const QString& title) {
            prompts << title;
            return int(answer);
        };
        frame->askSavePath = [this](const QString&) { return savePath; };
        frame->showFileError = [this](const QString& path, const QString& message) {
            errors << path + QStringLiteral(": ") + message;
        };
        frame->askReplaceChangedFile = [this](const QString& title) {
            replacePrompts << title;
            return replaceAnswer;
        };
        frame->showFileChangedOnDisk = [this](const QString& title) {
            changeNotices << title;
            return reloadAnswer;
        };
        frame->askAboutLostBytes = [this](const QString& title, const MappedLoss& loss) {
            lossPrompts << title + (loss.change == MappedChange::Cut ? QStringLiteral(" (cut)") : QStringLiteral(" (changed)"));
            return lossAnswer;
        };
        frame->askCreateMissingFile = [this](const QString& path) {
            createQuestions << path;
            return createAnswer;
        };
        frame->openUrl = [this](const QString& url) { urls << url; };
        // With no `dialogAction` set, a dialog counts as refused at once and is not run, so no
        // test waits for input.
        frame->runDialog = [this](QDialog& dialog) { return dialogAction ? dialogAction(dialog) : false; };
        frame->recoveryFolder = dir.filePath(QStringLiteral("recovery")).toStdString();
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.ini")); }
    std::unique_ptr<QSettings> readSettings() const
    {
        return std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // A failed open marks the test as failed but does not stop it: the path is still returned.
        if (!file.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    FakeWindowFactory factory;
    RecentFileList recent;
    std::unique_ptr<CMainFrame> frame;

    QStringList prompts;
    // The preset answers are the refusing ones, so a test must opt in to anything that goes
    // further.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QString savePath;
    QStringList errors;
    QStringList replacePrompts;
    bool replaceAnswer = false;
    QStringList changeNotices;
    bool reloadAnswer = false;
    QStringList lossPrompts;
    CMainFrame::LostBytesAnswer lossAnswer = CMainFrame::LostBytesAnswer::Cancel;
    QStringList createQuestions;
    bool createAnswer = false;
    QStringList urls;
    std::function<bool(QDialog&)> dialogAction;
};

} // namespace norvia::testing_support
