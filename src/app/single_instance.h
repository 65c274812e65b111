#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace norvia {

/// Makes one process of the program the first instance, per user. The first instance listens
/// on a local socket whose name is made of the program's GUID and the user's id, reachable
/// by the same user only; a later start connects to it, hands over its file names one message
/// each (type 0 and the UTF-16 name with its terminating zero), waiting for each to be opened,
/// and ends. Both ends check that the process at the other end runs as the same user, so
/// that no name is handed to, or taken from, another user's socket.
///
/// Message: type (4 bytes), byte count (4 bytes), then that many bytes of UTF-16LE text; all
/// numbers little endian. Answer: one byte, 1 when the name was opened, 0 otherwise.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { First, Second, Failed };

    explicit SingleInstance(QString path = serverPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The socket name of this user's instance of the program.
    static QString serverName();
    /// Where the socket lives: in the user's runtime folder ($XDG_RUNTIME_DIR) when there is
    /// one, else in the temporary folder.
    static QString serverPath();

    /// Connects to a running first instance, or else becomes the first instance. While
    /// another start holds the name without answering yet (it is starting, or it died and
    /// left its socket behind), tries again for up to `patienceMs`, then takes the name over.
    Role claim(int patienceMs = 3000);

    // ---- first instance ----
    /// Runs for each message received: answers whether the name was opened.
    std::function<bool(quint32 type, const QString& name)> onMessage;
    /// Runs when a later start has handed over everything and gone: the window comes forward.
    std::function<void()> onSecondStartDone;

    // ---- later start ----
    /// Sends one file name and waits until the first instance has dealt with it; true when
    /// it was opened.
    bool sendFileName(const QString& name);
    /// Sends any message (for a type other than 0 the first instance answers false).
    bool sendMessage(quint32 type, const QString& text);
    /// Closes the connection, which tells the first instance that this start is done.
    void finish();

private:
    void acceptConnections();
    void readMessages(QLocalSocket* socket);

    QString path_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QLocalSocket> socket_;
};

} // namespace norvia
