#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace norvia {

/// Makes one process of the program the first instance, per user. The first instance listens
/// on a local socket whose name is made of the program's GUID and the user's id, reachable
/// by the same user only; a later start connects to it, hands over its file names one message
/// each (type 0 and the UTF-16 name with its terminating zero), waiting for each to be taken,
/// and ends. Both ends check that the process at the other end runs as the same user, so
/// that no name is handed to, or taken from, another user's socket.
///
/// The first instance answers a name as soon as it has read it and opens it later, from the
/// event loop and never inside the socket's handlers: opening can show a message, and the
/// later start must neither wait for someone to close it nor pull the connection away from
/// under it when it ends (or is killed) meanwhile.
///
/// The first instance is elected under an exclusive lock on a file beside the socket, which
/// it holds as long as it runs: only the holder removes a socket left behind and listens.
///
/// Messages: see handoff::readMessages. Answer: one byte, 1 when the name was taken (type 0),
/// 0 otherwise.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,
        Second,
        Failed
    };

    explicit SingleInstance(QString path = serverPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The socket name of this user's instance of the program.
    static QString serverName();
    /// Where the socket lives: in the user's runtime folder ($XDG_RUNTIME_DIR) when there is
    /// one, else in the temporary folder.
    static QString serverPath();

    /// Connects to a running first instance, or else becomes the first instance when it
    /// can take the lock. While another start holds the lock without answering yet (it is
    /// starting), tries again for up to `patienceMs`, then runs alone (Role::Failed).
    Role claim(int patienceMs = 3000);

    // ---- first instance ----
    /// Opens one handed-over file name; runs from the event loop, once for each name in the
    /// order they arrived, one at a time (names that arrive meanwhile wait their turn).
    std::function<void(const QString& name)> onFileName;
    /// Runs when a later start has handed over everything and gone: the window comes forward.
    std::function<void()> onSecondStartDone;

    // ---- later start ----
    /// Sends one file name and waits until the first instance has taken it; true when it was.
    bool sendFileName(const QString& name);
    /// Sends any message (for a type other than 0 the first instance answers false).
    bool sendMessage(quint32 type, const QString& text);
    /// Closes the connection, which tells the first instance that this start is done.
    void finish();

private:
    void acceptConnections();
    /// Connects to the first instance's socket (socket_); false when nobody answers.
    bool connectToFirst();
    void readMessages(QLocalSocket* socket, QByteArray& pending);
    void openTakenNames();

    QString path_;
    /// Names taken and not yet opened, oldest first.
    QStringList taken_;
    bool opening_ = false;
    /// The election lock, held by the first instance; -1 otherwise.
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QLocalSocket> socket_;
};

} // namespace norvia
