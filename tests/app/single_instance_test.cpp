// The single-instance socket: who is first, the messages of a later start and their answers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "app/single_instance.h"
#include "frame/qt_test_app.h"

namespace norvia {
namespace {

// Runs the first instance and its later starts inside one test process, each test with a temporary
// folder of its own for the socket. The main thread plays the first instance, which answers and
// opens names only while that thread's event loop runs. A later start blocks on its answers, so it
// runs on a second thread through whileServing. Tests claim the first role before serving, then
// pump events until the callbacks have recorded what they expect. Two tests bypass the sending
// class and write raw bytes to the socket.
class SingleInstanceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::ensureQtApplication(); }
    void SetUp() override
    {
        // Both variables must be set before a test asks for the server path or claims it, or the
        // test would meet the socket of a program really running for this user.
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir.filePath("runtime").toLocal8Bit());
        QDir(dir.path()).mkdir("runtime");
    }

    /// Runs `later` on another thread (a later start) while this thread serves the first
    /// instance, until `later` is done.
    template <typename Later>
    void whileServing(Later later)
    {
        // Atomic because the worker thread writes it while this thread polls it.
        std::atomic<bool> done = false;
        std::thread thread([&] {
            // A return inside the passed function leaves only that function, so the flag is set on
            // early exits too.
            later();
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        // The limit ends only the serving; the join below still waits until the later start has
        // returned.
        while (!done && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        thread.join();
        // One more pass handles what the later start sent just before it finished, such as its
        // disconnect.
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheSocketIsInTheTemporaryFolder)
{
    // Later tests are not affected, since SetUp sets the variable again before each one.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::serverPath(), QDir(dir.path()).filePath(SingleInstance::serverName()));
}

TEST_F(SingleInstanceTest, NameIsFixedForTheProgramAndTheUser)
{
    const QString name = SingleInstance::serverName();
    EXPECT_EQ(name, SingleInstance::serverName());
    EXPECT_TRUE(name.startsWith(QStringLiteral("Norvia-{")));
    EXPECT_TRUE(name.endsWith(QStringLiteral("}-%1").arg(getuid())));
}

TEST_F(SingleInstanceTest, FirstListensOnlyForItsUserAndLaterStartsConnect)
{
    SingleInstance first;
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    EXPECT_EQ(SingleInstance::serverPath(), dir.filePath("runtime/" + SingleInstance::serverName()));
    const QFile::Permissions permissions = QFile::permissions(SingleInstance::serverPath());
    // The mask is nonzero as soon as one group or other bit is set, so this demands that all four
    // are clear.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // Begins as Failed so that a claim that never ran cannot pass for Second.
    SingleInstance::Role secondRole = SingleInstance::Role::Failed;
    whileServing([&] {
        SingleInstance second;
        secondRole = second.claim();
    });
    EXPECT_EQ(secondRole, SingleInstance::Role::Second);
}

TEST_F(SingleInstanceTest, EveryNameIsTakenAtOnceAndOpensInOrderAfterwards)
{
    SingleInstance first;
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    QStringList opened;
    int done = 0;
    first.onFileName = [&](const QString& name) { opened << name; };
    first.onSecondStartDone = [&] {
        ++done;
        // Three and not four: of the four messages sent below, the one of type 7 is refused and
        // never opens.
        EXPECT_EQ(opened.size(), 3) << "the window comes forward after the names have opened";
    };

    // Filled by the worker and read only after whileServing has joined it, so it needs no lock.
    std::vector<bool> answers;
    whileServing([&] {
        SingleInstance second;
        if (second.claim() != SingleInstance::Role::Second)
            return;
        answers.push_back(second.sendFileName(QStringLiteral("/tmp/a b.txt")));
        // The name holds characters of two, three and four UTF-8 bytes; the last, U+1F600, travels
        // as the surrogate pair D83D DE00.
        answers.push_back(second.sendFileName(QString::fromUtf8("/tmp/\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80.txt")));
        // The refusal must not end the exchange: the name sent next is still accepted.
        answers.push_back(second.sendMessage(7, QStringLiteral("/tmp/other type")));
        answers.push_back(second.sendFileName(QStringLiteral("/tmp/missing")));
        second.finish();
    });
    QElapsedTimer clock;
    clock.start();
    // Answers come before opening, so the later start may have ended while names still wait; keep
    // pumping until the last callback.
    while (done == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Only type 0 is a file name; every name is answered before it is opened.
    EXPECT_EQ(answers, std::vector<bool>({true, true, false, true}));
    EXPECT_EQ(opened, QStringList({"/tmp/a b.txt", QString::fromUtf8("/tmp/\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80.txt"),
                                   "/tmp/missing"}));
    EXPECT_EQ(done, 1);
}

TEST_F(SingleInstanceTest, SenderMayVanishWhileItsNameShowsAMessage)
{
    SingleInstance first;
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    // Opening the first name shows a "message": an event loop of its own, during which the
    // sender ends and another start hands over a name of its own.
    QStringList opened;
    bool answered = false;
    QLocalSocket sender;
    first.onFileName = [&](const QString& name) {
        opened << name;
        if (opened.size() > 1)
            return;
        // Waiting on this socket does not run the event loop, so the answer byte 1 must have been
        // sent before this callback was entered.
        answered = sender.waitForReadyRead(2000) && sender.read(1) == QByteArray("\1", 1);
        sender.abort();
        // Serving from within the callback nests an event loop, as a message box would. The later
        // start gets its answer here, but its name has to stay queued until this callback returns.
        whileServing([&] {
            SingleInstance later;
            if (later.claim() == SingleInstance::Role::Second && later.sendFileName(QStringLiteral("/tmp/later")))
                later.finish();
        });
        EXPECT_EQ(opened.size(), 1) << "a name never opens while another is opening";
    };
    sender.connectToServer(SingleInstance::serverPath());
    ASSERT_TRUE(sender.waitForConnected(2000));
    // Little-endian fields: type 0 in four bytes, the byte count 4 in four more, then 'x' and a
    // closing zero as two UTF-16 units.
    const char message[] = {0, 0, 0, 0, 4, 0, 0, 0, 'x', 0, 0, 0};
    sender.write(message, sizeof message);
    ASSERT_TRUE(sender.waitForBytesWritten(2000));
    QElapsedTimer clock;
    clock.start();
    while (opened.size() < 2 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(answered);
    EXPECT_EQ(opened, QStringList({"x", "/tmp/later"}));
}

TEST_F(SingleInstanceTest, MalformedMessageDropsTheConnectionWithoutOpening)
{
    SingleInstance first;
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    int messages = 0;
    first.onFileName = [&](const QString&) { ++messages; };
    bool dropped = false;
    whileServing([&] {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::serverPath());
        if (!socket.waitForConnected(2000))
            return;
        // An odd byte count cannot be UTF-16.
        const char message[] = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
        socket.write(message, sizeof message);
        socket.waitForBytesWritten(2000);
        // The wait also fails on a mere timeout, so the socket state is checked too: only a closed
        // connection counts as dropped.
        dropped = !socket.waitForReadyRead(2000) && socket.state() != QLocalSocket::ConnectedState;
    });
    EXPECT_TRUE(dropped);
    EXPECT_EQ(messages, 0);
}

TEST_F(SingleInstanceTest, OfManyStartsAtOnceExactlyOneIsFirst)
{
    constexpr int kStarts = 20;
    for (int round = 0; round < 5; ++round) {
        std::atomic<int> firsts = 0;
        std::atomic<int> seconds = 0;
        // Every start claims at the same moment and keeps what it claimed until all have.
        std::latch ready(kStarts);
        std::latch claimed(kStarts);
        std::vector<std::unique_ptr<QThread>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.emplace_back(QThread::create([&] {
                SingleInstance start;
                ready.arrive_and_wait();
                const SingleInstance::Role role = start.claim();
                ++(role == SingleInstance::Role::First ? firsts : seconds);
                claimed.arrive_and_wait();
            }));
            starts.back()->start();
        }
        for (const auto& start : starts)
            start->wait();
        EXPECT_EQ(firsts, 1) << "round " << round;
        EXPECT_EQ(seconds, kStarts - 1) << "round " << round;
    }
    // The lock lies beside the socket and only its user may open it.
    const QFile::Permissions permissions = QFile::permissions(SingleInstance::serverPath() + ".lock");
    EXPECT_TRUE(permissions & QFile::WriteOwner);
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(SingleInstanceTest, WhileTheFirstHoldsTheLockNoOtherStartListens)
{
    // A first instance that is still starting (it holds the lock and does not answer yet):
    // a later start waits, then runs alone, and leaves the first one's socket in place.
    SingleInstance first;
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    const QString lockPath = SingleInstance::serverPath() + ".lock";
    QFile::remove(SingleInstance::serverPath());
    SingleInstance later;
    EXPECT_EQ(later.claim(200), SingleInstance::Role::Failed);
    EXPECT_FALSE(QFile::exists(SingleInstance::serverPath()));
    EXPECT_TRUE(QFile::exists(lockPath));
}

TEST_F(SingleInstanceTest, SocketLeftByAnEndedInstanceIsTakenOver)
{
    // A plain file where the socket should be: nobody answers and the name is in use.
    QFile stale(SingleInstance::serverPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance first;
    EXPECT_EQ(first.claim(200), SingleInstance::Role::First);
    SingleInstance::Role secondRole = SingleInstance::Role::Failed;
    // A second claim shows that the first really listens at that path now and did not just report
    // the role.
    whileServing([&] {
        SingleInstance second;
        secondRole = second.claim(200);
    });
    EXPECT_EQ(secondRole, SingleInstance::Role::Second);
}

} // namespace
} // namespace norvia
