#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The activation channel between copies of the program. The copy that owns the instance
// mutex listens on a local socket beside the mutex's lock file in the user's runtime
// folder; a later copy connects and sends one fixed request line. Only a request from a
// process of the same user, checked on the connection itself, counts; anything else is
// dropped and reported as refused.
class TInstanceChannel : public QObject {
  Q_OBJECT

 public:
  explicit TInstanceChannel(QObject* parent = nullptr);
  ~TInstanceChannel() override;

  // Starts listening for the instance mutex of that name. A socket file left behind by a
  // copy that ended is removed first, so the caller must own the instance mutex, and must
  // destroy the channel (which removes the socket file) before it gives the mutex up.
  // False when the runtime folder is unavailable or the socket cannot be set up.
  [[nodiscard]] bool Listen(const QString& instanceMutexName);

  // Asks the copy listening for that name to come forward. True when the request has been
  // handed to its socket within timeoutMs; false when no copy listens.
  [[nodiscard]] static bool RequestActivation(const QString& instanceMutexName, int timeoutMs);

  // The socket's path for an instance mutex name; empty when the runtime folder is
  // unavailable.
  [[nodiscard]] static QString SocketPath(const QString& instanceMutexName);

 signals:
  void activateRequested();
  // A connection was dropped without a valid request: another user, a wrong or incomplete
  // request, or none in time.
  void requestRefused();

 private:
  void AcceptConnections();
  // Judges what the connection has sent so far; ended when the peer has closed it.
  void ReadRequest(QLocalSocket* socket, bool ended);
  // Ends a pending connection, once, and reports what it asked for.
  void Close(QLocalSocket* socket, bool valid);

  QLocalServer* server_;
  // Connections accepted and not yet judged.
  QSet<QLocalSocket*> pending_;
};
