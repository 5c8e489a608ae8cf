#include "app/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <memory>

#include "base/instance_channel.h"
#include "desktop/single_instance_rules.h"

namespace qinghe::app {

namespace {
// The running copy may still be starting its server; the second copy tries
// for this long before it gives up asking.
constexpr int kAskForMs = 2000;

// What a second copy sends, as the desktop model words it.
const QByteArray& second_copy_bytes() {
    static const QByteArray bytes = QByteArray::fromStdString(
        desktop::encode_instance_requests(desktop::second_copy_requests()));
    return bytes;
}
}  // namespace

// The name comes from base rather than from desktop::instance_name: the
// browser bridge, which links no desktop model, finds the running copy under
// the same name.
QString default_instance_name() { return QString::fromStdString(instance_channel_name()); }

InstanceGuard::InstanceGuard(const QString& name, QObject* parent)
    : QObject(parent),
      m_name(name),
      m_lock(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"))) {
    m_lock.setStaleLockTime(0);  // stale only when its process is gone
}

InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::claim() {
    if (!m_lock.tryLock(0)) {
        ask_running_copy();
        return false;
    }
    // This copy holds the lock, so a socket of that name is a leftover of a
    // copy that ended without cleaning up.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(m_name);  // without it the guard still holds; only the raise is lost
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // A message is what the connection carries until the sender
            // closes it (base/instance_channel.h); a second copy's requests
            // bring the window forward at once, as they always did.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (*buffer == second_copy_bytes()) {
                    buffer->clear();
                    emit activation_requested();
                } else if (static_cast<size_t>(buffer->size()) > kMaxChannelMessageBytes) {
                    buffer->clear();
                    socket->abort();
                }
            });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                if (static_cast<size_t>(buffer->size()) <= kMaxChannelMessageBytes)
                    buffer->append(socket->readAll());
                if (!buffer->isEmpty() &&
                    static_cast<size_t>(buffer->size()) <= kMaxChannelMessageBytes)
                    emit message_received(*buffer);
                buffer->clear();
                socket->deleteLater();
            });
        }
    });
    return true;
}

bool InstanceGuard::ask_running_copy() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kAskForMs) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(200)) {
            socket.write(second_copy_bytes());
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

}  // namespace qinghe::app
