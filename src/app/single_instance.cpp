#include "app/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/handoff_message.h"

namespace norvia {

namespace {

/// Fixed for this program; no other program uses it.
constexpr char kProgramGuid[] = "{6B1E3F52-9A0C-4D77-8E15-2C4F0B9D7A31}";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kRetryPauseMs = 100;

std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

/// The lock that elects the first instance, beside the socket: open and locked by this
/// process alone (a file of another user, or a link, is refused). -1 when another process
/// holds it or it cannot be had.
int takeLock(const QString& lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != getuid() || !S_ISREG(status.st_mode) ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: a start that then takes the lock finds no live socket.
    server_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString SingleInstance::serverName()
{
    return QStringLiteral("Norvia-%1-%2").arg(QLatin1String(kProgramGuid)).arg(getuid());
}

QString SingleInstance::serverPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir()
                               ? QString::fromLocal8Bit(runtime)
                               : QDir::tempPath();
    return QDir(folder).filePath(serverName());
}

bool SingleInstance::connectToFirst()
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path_);
    if (!socket->waitForConnected(kConnectTimeoutMs))
        return false;
    socket_ = std::move(socket);
    return true;
}

SingleInstance::Role SingleInstance::claim(int patienceMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (connectToFirst()) {
            // Another user's socket under our name gets nothing; this process runs alone.
            if (!peerIsThisUser(*socket_)) {
                socket_.reset();
                return Role::Failed;
            }
            return Role::Second;
        }
        // The first instance holds the lock as long as it runs; only the holder may remove a
        // socket left behind and listen, so that a live socket is never replaced.
        lockFd_ = takeLock(path_ + QStringLiteral(".lock"));
        if (lockFd_ >= 0) {
            if (connectToFirst()) {
                // One that listens without the lock (an older program) stays the first.
                ::close(std::exchange(lockFd_, -1));
                return peerIsThisUser(*socket_) ? Role::Second : Role::Failed;
            }
            QLocalServer::removeServer(path_);
            auto server = std::make_unique<QLocalServer>();
            server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!server->listen(path_)) {
                ::close(std::exchange(lockFd_, -1));
                return Role::Failed;
            }
            server_ = std::move(server);
            connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
            return Role::First;
        }
        // Another start holds the lock and does not answer yet: it is starting. One that
        // never answers leaves this process to run alone.
        if (waited.elapsed() >= patienceMs)
            return Role::Failed;
        QThread::msleep(kRetryPauseMs);
    }
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // What has arrived of a message that is still on its way.
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, pending] { readMessages(socket, *pending); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            // After the names this start handed over have had their turn to open.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (onSecondStartDone)
                        onSecondStartDone();
                },
                Qt::QueuedConnection);
        });
        readMessages(socket, *pending);
    }
}

void SingleInstance::readMessages(QLocalSocket* socket, QByteArray& pending)
{
    pending += socket->readAll();
    const handoff::Received received = handoff::readMessages(viewOf(pending));
    for (const handoff::Message& message : received.messages) {
        // Only file names are taken; they open once this handler has returned.
        const bool taken = message.type == handoff::kFileNameType;
        if (taken) {
            taken_.append(QString::fromStdU16String(message.text));
            QMetaObject::invokeMethod(this, &SingleInstance::openTakenNames, Qt::QueuedConnection);
        }
        socket->write(taken ? "\1" : "\0", 1);
    }
    socket->flush();
    if (received.malformed) {
        socket->abort();
        pending.clear();
        return;
    }
    pending.remove(0, qsizetype(received.used));
}

void SingleInstance::openTakenNames()
{
    // A message shown while a name opens runs the event loop, which can take more names:
    // they wait for this loop, so that names open one at a time and in order.
    if (opening_)
        return;
    opening_ = true;
    // An open that fails with an exception is reported where the event is handled; the
    // names after it still get their turn.
    const auto done = qScopeGuard([this] {
        opening_ = false;
        if (!taken_.isEmpty())
            QMetaObject::invokeMethod(this, &SingleInstance::openTakenNames, Qt::QueuedConnection);
    });
    while (!taken_.isEmpty()) {
        const QString name = taken_.takeFirst();
        if (onFileName)
            onFileName(name);
    }
}

bool SingleInstance::sendMessage(quint32 type, const QString& text)
{
    if (!socket_)
        return false;
    const std::string message = handoff::encodeMessage(type, text.toStdU16String());
    socket_->write(message.data(), qint64(message.size()));
    if (!socket_->waitForBytesWritten(-1) && socket_->bytesToWrite() > 0)
        return false;
    // The first instance answers as soon as it has read the name.
    while (socket_->bytesAvailable() < 1) {
        if (!socket_->waitForReadyRead(-1))
            return false;
    }
    char answer = 0;
    socket_->getChar(&answer);
    return answer == 1;
}

bool SingleInstance::sendFileName(const QString& name) { return sendMessage(0, name); }

void SingleInstance::finish()
{
    if (!socket_)
        return;
    socket_->disconnectFromServer();
    if (socket_->state() != QLocalSocket::UnconnectedState)
        socket_->waitForDisconnected(kConnectTimeoutMs);
    socket_.reset();
}

} // namespace norvia
