// Real starts of the built program: a later start hands its file names to the first and
// ends; the first opens them, which its recent file list shows after it has closed. Later
// starts never wait for the first instance's messages, and the first instance outlives every
// sender that goes away at any moment.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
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
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(socketPath())) {
            if (clock.elapsed() > 20000 || first.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    QString socketPath() const { return QDir(dir.filePath("tmp")).filePath(SingleInstance::serverName()); }

    QString makeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("text");
        return path;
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

TEST_F(HandOff, LaterStartsEndWhileTheFirstShowsAMessageAboutTheirName)
{
    start(first, {});
    ASSERT_TRUE(waitForSocket());

    // "The file does not exist." stays up in the first instance: nobody closes it here.
    QProcess second;
    start(second, {dir.filePath("missing.txt")});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the later start waits for a message to be closed";
    EXPECT_EQ(second.exitCode(), 0);

    // Names handed over meanwhile are taken at once too, and wait for their turn to open.
    QProcess third;
    start(third, {makeFile("next.txt")});
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(HandOff, FirstInstanceOutlivesSendersThatVanishAtAnyMoment)
{
    const QString ownFile = makeFile("own.txt");
    const QString vanished = makeFile("vanished.txt");
    const QString last = makeFile("last.txt");
    start(first, {ownFile});
    ASSERT_TRUE(waitForSocket());

    // A sender that goes away after connecting, inside the header, inside the name, and
    // after the whole name without waiting for the answer.
    QByteArray message = QByteArray::fromHex("00000000") + QByteArray(4, '\0');
    const QString name = vanished + QChar(0);
    message[4] = char(name.size() * 2);
    message[5] = char((name.size() * 2) >> 8);
    for (const QChar c : name) {
        message.append(char(c.unicode() & 0xFF));
        message.append(char(c.unicode() >> 8));
    }
    for (const qsizetype sent : {qsizetype(0), qsizetype(5), message.size() - 3, message.size()}) {
        QLocalSocket sender;
        sender.connectToServer(socketPath());
        ASSERT_TRUE(sender.waitForConnected(5000));
        sender.write(message.left(sent));
        sender.waitForBytesWritten(5000);
        sender.abort();
    }
    // A later start killed while it runs.
    QProcess killed;
    start(killed, {vanished});
    killed.kill();
    killed.waitForFinished(5000);

    QProcess second;
    start(second, {last});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(recentFile(1), QFileInfo(last).canonicalFilePath());
    EXPECT_EQ(recentFile(2), QFileInfo(vanished).canonicalFilePath());
    EXPECT_EQ(recentFile(3), QFileInfo(ownFile).canonicalFilePath());
}

} // namespace
} // namespace norvia
