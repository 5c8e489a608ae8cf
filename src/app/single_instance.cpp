#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "app/qt_text.h"
#include "base/user_identity.h"
#include "desktop/desktop_texts.h"
#include "desktop/single_instance_rules.h"

namespace qinghe::app {

namespace {
// The running copy may still be starting its server; the second copy tries
// for this long before it gives up asking.
constexpr int kAskForMs = 2000;
}  // namespace

QString default_instance_name() {
    const QByteArray title_hash =
        QCryptographicHash::hash(QByteArray::fromStdString(std::string(desktop::kWindowTitle)),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return from_utf8(desktop::instance_name(user_identity(), title_hash.toStdString()));
}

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
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Requests are whole lines; an unfinished one waits for more.
                m_received[socket] += socket->readAll().toStdString();
                std::string& received = m_received[socket];
                const auto requests = desktop::decode_instance_requests(received);
                received.erase(
                    0, received.rfind('\n') == std::string::npos ? 0 : received.rfind('\n') + 1);
                for (const desktop::InstanceRequest& request : requests) {
                    switch (request.kind) {
                        case desktop::InstanceRequestKind::BringForward:
                            emit activation_requested();
                            break;
                    }
                }
            });
            connect(socket, &QObject::destroyed, this,
                    [this, socket] { m_received.erase(socket); });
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
            socket.write(QByteArray::fromStdString(
                desktop::encode_instance_requests(desktop::second_copy_requests())));
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

}  // namespace qinghe::app
