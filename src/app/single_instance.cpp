#include "app/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace norvia {

namespace {

/// Fixed for this program; no other program uses it.
constexpr char kProgramGuid[] = "{6B1E3F52-9A0C-4D77-8E15-2C4F0B9D7A31}";
constexpr int kHeaderSize = 8;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kRetryPauseMs = 100;
/// A file name longer than this is no file name; the connection is dropped.
constexpr quint32 kMaxMessageBytes = 1u << 20;

QByteArray encodeMessage(quint32 type, const QString& text)
{
    QByteArray body(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    body.append(2, '\0'); // the terminating zero
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (qsizetype i = 0; i + 1 < body.size(); i += 2)
            std::swap(body[i], body[i + 1]);
    }
    QByteArray message(kHeaderSize, '\0');
    qToLittleEndian<quint32>(type, message.data());
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), message.data() + 4);
    return message + body;
}

QString decodeName(const QByteArray& body)
{
    QString name(body.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        name[i] = QChar(qFromLittleEndian<quint16>(body.constData() + 2 * i));
    // Up to the first zero: the sender includes the terminator.
    const qsizetype end = name.indexOf(QChar(0));
    return end < 0 ? name : name.left(end);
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

SingleInstance::~SingleInstance() = default;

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

SingleInstance::Role SingleInstance::claim(int patienceMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path_);
        if (socket->waitForConnected(kConnectTimeoutMs)) {
            // Another user's socket under our name gets nothing; this process runs alone.
            if (!peerIsThisUser(*socket))
                return Role::Failed;
            socket_ = std::move(socket);
            return Role::Second;
        }
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(path_)) {
            server_ = std::move(server);
            connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
            return Role::First;
        }
        if (server->serverError() != QAbstractSocket::AddressInUseError)
            return Role::Failed;
        if (waited.elapsed() >= patienceMs) {
            // Nobody has answered for a while: the socket was left by an instance that ended.
            QLocalServer::removeServer(path_);
            if (server->listen(path_)) {
                server_ = std::move(server);
                connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
                return Role::First;
            }
            return Role::Failed;
        }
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessages(socket); });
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
        readMessages(socket);
    }
}

void SingleInstance::readMessages(QLocalSocket* socket)
{
    while (socket->bytesAvailable() >= kHeaderSize) {
        char header[kHeaderSize];
        socket->peek(header, kHeaderSize);
        const quint32 type = qFromLittleEndian<quint32>(header);
        const quint32 size = qFromLittleEndian<quint32>(header + 4);
        if (size > kMaxMessageBytes || size % 2 != 0) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < kHeaderSize + qint64(size))
            return; // the rest is on its way
        socket->skip(kHeaderSize);
        const QByteArray body = socket->read(size);
        // Only file names are taken; they open once this handler has returned.
        const bool taken = type == 0;
        if (taken) {
            taken_.append(decodeName(body));
            QMetaObject::invokeMethod(this, &SingleInstance::openTakenNames, Qt::QueuedConnection);
        }
        socket->write(taken ? "\1" : "\0", 1);
        socket->flush();
    }
}

void SingleInstance::openTakenNames()
{
    // A message shown while a name opens runs the event loop, which can take more names:
    // they wait for this loop, so that names open one at a time and in order.
    if (opening_)
        return;
    opening_ = true;
    while (!taken_.isEmpty()) {
        const QString name = taken_.takeFirst();
        if (onFileName)
            onFileName(name);
    }
    opening_ = false;
}

bool SingleInstance::sendMessage(quint32 type, const QString& text)
{
    if (!socket_)
        return false;
    socket_->write(encodeMessage(type, text));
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
