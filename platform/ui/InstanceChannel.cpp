/*
 * Passes a one-line request between processes over a local socket and reports the verdict as a
 * signal. On the listening side an accepted connection waits in pending_ until its bytes, its end
 * or a timeout decides it, and these paths all finish in Close(). The sending side is a static
 * function that blocks until the request is written and needs no channel object. Both sides derive
 * the same socket path from the mutex name.
 */
#include "platform/ui/InstanceChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/runtime/NamedMutex.h"
#include "platform/runtime/RuntimeFolder.h"

namespace {

constexpr char Request[] = "activate\n";
// Leaves out the terminating zero: the array has 10 bytes, the request 9.
constexpr qsizetype RequestLength = sizeof(Request) - 1;
// A connection that has not sent its request by then is dropped.
constexpr int RequestTimeoutMs = 2000;

// The kernel supplies the peer's user id, so the sender cannot simply claim one; a failed query
// counts as another user.
bool PeerIsThisUser(const QLocalSocket& socket) {
  struct ucred peer {};
  socklen_t length = sizeof(peer);
  const int fd = static_cast<int>(socket.socketDescriptor());
  return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
         length == sizeof(peer) && peer.uid == getuid();
}

}  // namespace

TInstanceChannel::TInstanceChannel(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &TInstanceChannel::AcceptConnections);
}

TInstanceChannel::~TInstanceChannel() = default;

QString TInstanceChannel::SocketPath(const QString& instanceMutexName) {
  const auto folder = UserRuntimeFolder();
  if (!folder) return {};
  const std::string file = MutexFileName(instanceMutexName.toLocal8Bit().toStdString());
  return QFile::decodeName(QByteArray::fromStdString(*folder + "/" + file + ".socket"));
}

bool TInstanceChannel::Listen(const QString& instanceMutexName) {
  // A second call must stop here, before removeServer() deletes the socket file in use.
  if (server_->isListening()) return false;
  const QString path = SocketPath(instanceMutexName);
  if (path.isEmpty()) return false;
  QLocalServer::removeServer(path);
  return server_->listen(path);
}

void TInstanceChannel::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    pending_.insert(socket);
    if (!PeerIsThisUser(*socket)) {
      Close(socket, false);
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket, false); });
    connect(socket, &QLocalSocket::disconnected, this,
            [this, socket] { ReadRequest(socket, true); });
    // With the socket as context, the timer's call is dropped once the socket is destroyed.
    QTimer::singleShot(RequestTimeoutMs, socket, [this, socket] { Close(socket, false); });
    // The request may have come with the connection.
    ReadRequest(socket, false);
  }
}

void TInstanceChannel::ReadRequest(QLocalSocket* socket, bool ended) {
  // Peeking leaves the bytes in place, so a later call sees the request from its start again. One
  // byte more than the request is looked at to notice excess: "activ" waits for more unless the
  // peer has closed, "activate\nx" is refused at once.
  const QByteArray received = socket->peek(RequestLength + 1);
  const bool partial = received.size() < RequestLength && QByteArray(Request).startsWith(received);
  if (partial && !ended) return;
  Close(socket, received == Request);
}

void TInstanceChannel::Close(QLocalSocket* socket, bool valid) {
  // Data, disconnection and timeout can each lead here for one socket; only the first finds it in
  // pending_, so one signal is emitted per connection.
  if (!pending_.remove(socket)) return;
  // Cuts the handlers first, since abort() may emit disconnected. Deletion is deferred because
  // this can run inside one of the socket's own signals.
  socket->disconnect();
  socket->abort();
  socket->deleteLater();
  if (valid) {
    emit activateRequested();
  } else {
    emit requestRefused();
  }
}

bool TInstanceChannel::RequestActivation(const QString& instanceMutexName, int timeoutMs) {
  const QString path = SocketPath(instanceMutexName);
  if (path.isEmpty()) return false;
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (socket.write(Request, RequestLength) != RequestLength) return false;
  while (socket.bytesToWrite() > 0) {
    // Connecting and writing share one time limit: if connecting took 300 of 1000 ms, about 700
    // are left here.
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
  }
  socket.disconnectFromServer();
  return true;
}
