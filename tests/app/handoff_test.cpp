// Two real starts of the built program: the second start hands its file name to the first
// and ends; the first opens it, which its recent file list shows after it has closed.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "app/single_instance.h"

namespace norvia {
namespace {

class HandOff : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("config");
        QDir(dir.path()).mkpath("tmp");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", dir.filePath("tmp"));
        environment.insert("XDG_RUNTIME_DIR", dir.filePath("tmp"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    void start(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(NORVIA_PROGRAM_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    /// Waits until the first instance listens.
    bool waitForSocket()
    {
        const QString socket = QDir(dir.filePath("tmp")).filePath(SingleInstance::serverName());
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(socket)) {
            if (clock.elapsed() > 20000 || first.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    QString recentFile(int number) const
    {
        QSettings settings(dir.filePath("config/Ombrel Software/Norvia.conf"), QSettings::IniFormat);
        return settings.value(QStringLiteral("MRU/%1").arg(number)).toString();
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess first;
};

TEST_F(HandOff, SecondStartOpensItsFileInTheFirstAndEnds)
{
    const QString ownFile = dir.filePath("own.txt");
    const QString handed = dir.filePath("handed over.txt");
    for (const QString& path : {ownFile, handed}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    start(first, {ownFile});
    ASSERT_TRUE(waitForSocket());

    // Started in another folder with a relative name: the name means that folder's file.
    QProcess second;
    second.setWorkingDirectory(dir.path());
    start(second, {QFileInfo(handed).fileName()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A start without names only brings the first window forward.
    QProcess third;
    start(third, {});
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitCode(), 0);

    first.terminate(); // closes the main window as File > Exit does
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(recentFile(1), QFileInfo(handed).canonicalFilePath());
    EXPECT_EQ(recentFile(2), QFileInfo(ownFile).canonicalFilePath());
}

} // namespace
} // namespace norvia
