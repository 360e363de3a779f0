/*
 * Runs a TInstanceChannel on its socket in the runtime directory and checks which requests it
 * reports as an activation and which as refused. Proper requests go through RequestActivation;
 * broken, stalled and foreign ones go over raw connections, made by Send, SendAsUser or a socket
 * in the test. init() renews the runtime directory before each test and data row, so no socket
 * file carries over between them. The channel reports through signals, so a test first waits for
 * the expected count with QTRY_COMPARE and only then compares the other count directly.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "platform/runtime/UniqueFd.h"
#include "platform/ui/InstanceChannel.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"

namespace {

const QString Name = QStringLiteral("Tarnwick/tarnwick.OneInstance.Default");

// Returns false when the encoded path leaves no room for the closing zero byte. With the 108 bytes
// sun_path has on Linux, a path of 107 bytes is accepted and one of 108 is not.
bool AddressFor(const QString& path, sockaddr_un& address) {
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.size() >= qsizetype(sizeof(address.sun_path))) return false;
  // Clearing the structure first supplies the closing zero, because memcpy copies the path bytes
  // alone.
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, bytes.constData(), bytes.size());
  return true;
}

// Leaves a socket file that nobody listens on, as a killed copy does.
bool MakeStaleSocket(const QString& path) {
  return fixtures::MakeSocket(QFile::encodeName(path).toStdString());
}

// Sends bytes over a connection of its own and closes it.
bool Send(const QString& path, const QByteArray& bytes) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(1000)) return false;
  // An empty array passes too: write returns 0, the loop is skipped, and the peer sees a
  // connection that opens and closes with no data.
  if (socket.write(bytes) != bytes.size()) return false;
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(1000)) return false;
  }
  socket.disconnectFromServer();
  return true;
}

// Connects and sends the request as another user, from a forked process; true when the
// request reached the socket.
bool SendAsUser(const QString& path, uid_t uid) {
  sockaddr_un address;
  // The address is built before the fork, so a path that is too long fails here without starting a
  // child.
  if (!AddressFor(path, address)) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    // The group changes first, since a process that has given up root with setuid may no longer
    // change its group. The same number serves as user and group.
    if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
    TUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      _exit(3);
    }
    // The nine bytes are the eight letters and the line end. The child leaves through _exit so
    // that it does not run the exit handlers it inherited from the test program.
    _exit(write(fd.Get(), "activate\n", 9) == 9 ? 0 : 4);
  }
  int status = 0;
  // A failed fork gives -1 and ends the test before waitpid. waitpid blocks this thread's event
  // loop, but a Unix stream connection can be made and written to while it still waits to be
  // accepted.
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

class TestInstanceChannel : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(runtime_.Renew()); }

  void activationIsReceived() {
    TInstanceChannel channel;
    QSignalSpy spy(&channel, &TInstanceChannel::activateRequested);
    QVERIFY(channel.Listen(Name));

    // The slash in Name appears as %2F, which keeps the whole name a single file in the runtime
    // directory.
    const QString socket = runtime_.FilePath("Tarnwick%2Ftarnwick.OneInstance.Default.socket");
    QCOMPARE(TInstanceChannel::SocketPath(Name), socket);
    const QFileInfo info(socket);
    QVERIFY(info.exists());
    QCOMPARE(info.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    QVERIFY(TInstanceChannel::RequestActivation(Name, 1000));
    QTRY_COMPARE(spy.count(), 1);
    // A second request shows that the channel goes on listening after it has served one.
    QVERIFY(TInstanceChannel::RequestActivation(Name, 1000));
    QTRY_COMPARE(spy.count(), 2);
  }

  void requestWithoutListenerFails_data() {
    QTest::addColumn<QString>("left");
    QTest::newRow("no socket file") << "";
    QTest::newRow("stale socket file") << "stale";
    QTest::newRow("listener destroyed") << "destroyed";
  }
  void requestWithoutListenerFails() {
    QFETCH(QString, left);
    if (left == "stale") QVERIFY(MakeStaleSocket(TInstanceChannel::SocketPath(Name)));
    // The channel lives only inside these braces, so it has listened and is destroyed before the
    // request is made.
    if (left == "destroyed") {
      TInstanceChannel channel;
      QVERIFY(channel.Listen(Name));
    }
    QVERIFY(!TInstanceChannel::RequestActivation(Name, 1000));
  }

  void listenReplacesStaleSocket() {
    QVERIFY(MakeStaleSocket(TInstanceChannel::SocketPath(Name)));
    TInstanceChannel channel;
    QSignalSpy spy(&channel, &TInstanceChannel::activateRequested);
    QVERIFY(channel.Listen(Name));
    QVERIFY(TInstanceChannel::RequestActivation(Name, 1000));
    QTRY_COMPARE(spy.count(), 1);
  }

  // The one accepted text is "activate\n"; each row departs from it, by missing, different or
  // surplus bytes.
  void malformedRequestIsDropped_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("another word") << QByteArray("raise\n");
    QTest::newRow("no line end") << QByteArray("activate");
    QTest::newRow("CRLF line end") << QByteArray("activate\r\n");
    QTest::newRow("upper case") << QByteArray("ACTIVATE\n");
    QTest::newRow("request twice") << QByteArray("activate\nactivate\n");
    QTest::newRow("trailing byte") << QByteArray("activate\nx");
    QTest::newRow("long line") << QByteArray(65536, 'a');
  }
  void malformedRequestIsDropped() {
    QFETCH(QByteArray, bytes);
    TInstanceChannel channel;
    QSignalSpy spy(&channel, &TInstanceChannel::activateRequested);
    QSignalSpy refused(&channel, &TInstanceChannel::requestRefused);
    QVERIFY(channel.Listen(Name));
    const QString path = TInstanceChannel::SocketPath(Name);

    QVERIFY(Send(path, bytes));
    QTRY_COMPARE(refused.count(), 1);
    // Compared without waiting, because the refusal counted above already settles what became of
    // this connection.
    QCOMPARE(spy.count(), 0);
    // The channel still serves a proper request.
    QVERIFY(TInstanceChannel::RequestActivation(Name, 1000));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(refused.count(), 1);
  }

  void stalledRequestIsDropped() {
    TInstanceChannel channel;
    QSignalSpy spy(&channel, &TInstanceChannel::activateRequested);
    QSignalSpy refused(&channel, &TInstanceChannel::requestRefused);
    QVERIFY(channel.Listen(Name));
    // The start of the request, and then nothing while the connection stays open.
    QLocalSocket socket;
    socket.connectToServer(TInstanceChannel::SocketPath(Name));
    QVERIFY(socket.waitForConnected(1000));
    // Five bytes with no line end, and the socket stays open, so the refusal can't be prompted by
    // the end of the stream.
    QCOMPARE(socket.write("activ"), qint64(5));
    QVERIFY(socket.waitForBytesWritten(1000));
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, 10000);
    // The client never disconnects by itself, so reaching this state shows that the channel closed
    // the connection.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(spy.count(), 0);
  }

  void requestOfAnotherUserIsDropped() {
    if (getuid() != 0) QSKIP("needs root to connect as another user");
    TInstanceChannel channel;
    QSignalSpy spy(&channel, &TInstanceChannel::activateRequested);
    QSignalSpy refused(&channel, &TInstanceChannel::requestRefused);
    QVERIFY(channel.Listen(Name));
    // Let the other user reach the socket, so that only the peer check stands in the way.
    const QString path = TInstanceChannel::SocketPath(Name);
    // Connecting needs search permission on the directory and write permission on the socket file;
    // 0711 and 0777 grant these to the other user.
    QCOMPARE(chmod(QFile::encodeName(runtime_.Path()).constData(), 0711), 0);
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0777), 0);

    QVERIFY(SendAsUser(path, fixtures::Nobody));
    QTRY_COMPARE(refused.count(), 1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(chmod(QFile::encodeName(runtime_.Path()).constData(), 0700), 0);
    QVERIFY(TInstanceChannel::RequestActivation(Name, 1000));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(refused.count(), 1);
  }

 private:
  fixtures::PrivateRuntimeDir runtime_;
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "test_instancechannel.moc"
