// File access by descriptor: opening with error codes, the length, reads at positions, a
// position before the start (131), special files giving no bytes, and the close.
#include <fcntl.h>
#include <unistd.h>

#include <QTest>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/FileHandle.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

class TestFileHandle : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void openFailures_data();
  void openFailures();
  void readAt();
  void negativePosition();
  void specialFiles();
  void lengthAtOpen();
  void close();

 private:
  fixtures::TempDir dir_;
};

void TestFileHandle::initTestCase() {
  QVERIFY(dir_.IsValid());
  QVERIFY(fixtures::WriteFile(dir_ / "ten.txt", "0123456789"));
  QVERIFY(fixtures::MakeDir(dir_ / "sub"));
  QVERIFY(fixtures::MakeFifo(dir_ / "fifo"));
  QVERIFY(fixtures::MakeSocket(dir_ / "sock"));
}

void TestFileHandle::openFailures_data() {
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("text");
  QTest::newRow("missing file") << QByteArray::fromStdString(dir_ / "missing.txt") << 2
                                << "File not found";
  QTest::newRow("missing folder") << QByteArray::fromStdString(dir_ / "none/missing.txt") << 3
                                  << "Invalid filename";
  QTest::newRow("file as folder") << QByteArray::fromStdString(dir_ / "ten.txt/x") << 3
                                  << "Invalid filename";
  QTest::newRow("name too long") << QByteArray::fromStdString(dir_ / std::string(300, 'n')) << 3
                                 << "Invalid filename";
  QTest::newRow("folder") << QByteArray::fromStdString(dir_ / "sub") << 5 << "File access denied";
}

void TestFileHandle::openFailures() {
  QFETCH(QByteArray, path);
  QFETCH(int, code);
  QFETCH(QString, text);
  try {
    TFileHandle file(path.toStdString());
    QFAIL("the open did not fail");
  } catch (const EInOutError& error) {
    QCOMPARE(error.ErrorCode(), code);
    QCOMPARE(QString::fromStdString(error.Message()), text);
  }
}

void TestFileHandle::readAt() {
  TFileHandle file(dir_ / "ten.txt");
  QCOMPARE(file.Length(), std::int64_t(10));
  char buffer[16] = {};
  QCOMPARE(file.ReadAt(buffer, 4, 0), std::size_t(4));
  QCOMPARE(QByteArray(buffer, 4), QByteArray("0123"));
  // Fewer bytes only where the file ends; none past it.
  QCOMPARE(file.ReadAt(buffer, 16, 2), std::size_t(8));
  QCOMPARE(QByteArray(buffer, 8), QByteArray("23456789"));
  QCOMPARE(file.ReadAt(buffer, 16, 10), std::size_t(0));
  QCOMPARE(file.ReadAt(buffer, 16, 99), std::size_t(0));
  file.Close();
}

void TestFileHandle::negativePosition() {
  TFileHandle file(dir_ / "ten.txt");
  char buffer[4];
  try {
    static_cast<void>(file.ReadAt(buffer, sizeof buffer, -1));
    QFAIL("no error for a position before the start");
  } catch (const EInOutError& error) {
    QCOMPARE(error.ErrorCode(), 131);
    QCOMPARE(QString::fromStdString(error.Message()), QString("I/O error 131"));
  }
  QCOMPARE(file.ReadAt(buffer, sizeof buffer, 3), std::size_t(4));
  QCOMPARE(QByteArray(buffer, 4), QByteArray("3456"));
}

void TestFileHandle::specialFiles() {
  // A FIFO without a writer opens at once and gives no bytes.
  TFileHandle fifo(dir_ / "fifo");
  QCOMPARE(fifo.Length(), std::int64_t(0));
  char buffer[8];
  QCOMPARE(fifo.ReadAt(buffer, sizeof buffer, 0), std::size_t(0));
  fifo.Close();
  // A socket file, which open() refuses for reading, opens all the same and gives no bytes.
  TFileHandle socket(dir_ / "sock");
  QCOMPARE(socket.Length(), std::int64_t(0));
  QCOMPARE(socket.ReadAt(buffer, sizeof buffer, 0), std::size_t(0));
  socket.Close();
  // A character device gives no bytes either.
  TFileHandle zero("/dev/zero");
  QCOMPARE(zero.Length(), std::int64_t(0));
  QCOMPARE(zero.ReadAt(buffer, sizeof buffer, 0), std::size_t(0));
}

void TestFileHandle::lengthAtOpen() {
  // The length is the one at the open: bytes appended later are there to read, but not counted.
  const std::string name = dir_ / "growing.txt";
  QVERIFY(fixtures::WriteFile(name, "0123456789"));
  TFileHandle file(name);
  QVERIFY(fixtures::WriteFile(name, "0123456789abcdef"));
  QCOMPARE(file.Length(), std::int64_t(10));
  char buffer[16];
  QCOMPARE(file.ReadAt(buffer, sizeof buffer, 10), std::size_t(6));
}

void TestFileHandle::close() {
  // The handle takes the lowest free descriptor, and Close frees it again.
  const int free = open("/dev/null", O_RDONLY | O_CLOEXEC);
  QVERIFY(free >= 0);
  ::close(free);
  TFileHandle file(dir_ / "ten.txt");
  QVERIFY(fcntl(free, F_GETFD) != -1);
  file.Close();
  QCOMPARE(fcntl(free, F_GETFD), -1);
  // A second close does nothing.
  file.Close();
}

QTEST_APPLESS_MAIN(TestFileHandle)
#include "tst_FileHandle.moc"
