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
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "app/single_instance.h"
#include "frame/path_names.h"
#include "frame/recent_file_list.h"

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

    /// Starts the program with one argument that holds `bytes` exactly, through the shell
    /// (QProcess would pass the arguments as UTF-8 text).
    void startWithBytes(QProcess& process, const std::string& bytes)
    {
        QString escaped;
        for (const char c : bytes)
            escaped += QStringLiteral("\\0%1").arg(uint(static_cast<unsigned char>(c)), 3, 8, QLatin1Char('0'));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf %b \"$1\")\""),
                                                  QStringLiteral(NORVIA_PROGRAM_PATH), escaped});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    /// A file whose name is `name` in the test's folder, as the system's bytes.
    std::string makeFileOfBytes(const std::string& name)
    {
        const std::string path = pathFromQString(dir.path()) + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            [[maybe_unused]] const auto written = ::write(fd, "text", 4);
            ::close(fd);
        }
        char* real = ::realpath(path.c_str(), nullptr);
        const std::string canonical = real ? real : path;
        std::free(real);
        return canonical;
    }

    QString recentFile(int number) const
    {
        QSettings settings(dir.filePath("config/Ombrel Software/Norvia.conf"), QSettings::IniFormat);
        return settings.value(QStringLiteral("MRU/%1").arg(number)).toString();
    }
    /// The bytes of a recent file as the program reads them back.
    std::string recentPath(int number) const
    {
        QSettings settings(dir.filePath("config/Ombrel Software/Norvia.conf"), QSettings::IniFormat);
        RecentFileList list;
        list.read(settings);
        return pathFromQString(list.entries().value(number - 1));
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

    // The question whether to create the missing file stays up in the first instance: nobody
    // answers it here.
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

TEST_F(HandOff, NamesThatAreNotUtf8OpenFromTheCommandLineAndTheHandOff)
{
    const std::string own = makeFileOfBytes("bad\xFF\xFE.txt");
    const std::string handed = makeFileOfBytes("caf\xE9.txt");
    // The temporary folder cannot remove what Qt cannot name.
    const auto removed = qScopeGuard([&] {
        ::unlink(own.c_str());
        ::unlink(handed.c_str());
    });
    startWithBytes(first, own);
    ASSERT_TRUE(waitForSocket());
    QProcess second;
    startWithBytes(second, handed);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(recentPath(1), handed);
    EXPECT_EQ(recentPath(2), own);

    // The next start reads the list and writes it back as it was.
    start(first, {});
    ASSERT_TRUE(waitForSocket());
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(recentPath(1), handed);
    EXPECT_EQ(recentPath(2), own);
}

} // namespace
} // namespace norvia
