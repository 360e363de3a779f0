// Input/output errors: the texts that belong to the codes, and how errno values of failed
// file operations map onto codes and texts (IoErrorFor).
#include <QTest>
#include <cerrno>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/FileHandle.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

// Checks that an I/O error carries the right code and text, both when it is built from a code and
// when it is derived from an errno value and a path. The two table-driven tests take their rows
// from the _data slot of the same name, which Qt Test runs first. The mapping rows lean on the
// temporary folder prepared in initTestCase, because the answer for ENOENT depends on what exists
// on disk. The remaining slots check raising and catching, and messages read through the base
// class.
class TestIoErrors : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void texts_data();
  void texts();
  void mapping_data();
  void mapping();
  void raise();
  void exceptionKinds();

 private:
  fixtures::TempDir dir_;
};

void TestIoErrors::initTestCase() {
  QVERIFY(dir_.IsValid());
  // This plain file later stands where a folder should be, in "file.txt/missing.txt". Nothing
  // creates missing.txt or no-folder, and the ENOENT rows need them absent.
  QVERIFY(fixtures::WriteFile(dir_ / "file.txt", "x"));
}

void TestIoErrors::texts_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("text");
  // A bare literal streamed into a row is stored as a QString, so it fits the text column; a
  // QByteArray column needs the explicit type. Codes without a wording of their own get the
  // generic form with the number, even one as low as 1.
  QTest::newRow("1 failed close") << 1 << "I/O error 1";
  QTest::newRow("2") << 2 << "File not found";
  QTest::newRow("3") << 3 << "Invalid filename";
  QTest::newRow("4") << 4 << "Too many open files";
  QTest::newRow("5") << 5 << "File access denied";
  QTest::newRow("6") << 6 << "I/O error 6";
  QTest::newRow("32 sharing") << 32 << "I/O error 32";
  QTest::newRow("102") << 102 << "I/O error 102";
  QTest::newRow("131 negative seek") << 131 << "I/O error 131";
  QTest::newRow("0") << 0 << "I/O error 0";
  QTest::newRow("-1") << -1 << "I/O error -1";
}

void TestIoErrors::texts() {
  QFETCH(int, code);
  QFETCH(QString, text);
  // The text must be the same by all three routes: the static lookup, Message() and what().
  QCOMPARE(QString::fromStdString(EInOutError::TextOf(code)), text);
  const EInOutError error(code);
  QCOMPARE(error.ErrorCode(), code);
  QCOMPARE(QString::fromStdString(error.Message()), text);
  QCOMPARE(QString::fromUtf8(error.what()), text);
}

void TestIoErrors::mapping_data() {
  QTest::addColumn<int>("errorNumber");
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("text");
  const QByteArray inDir = QByteArray::fromStdString(dir_ / "missing.txt");
  const QByteArray inMissingDir = QByteArray::fromStdString(dir_ / "no-folder/missing.txt");
  const QByteArray underFile = QByteArray::fromStdString(dir_ / "file.txt/missing.txt");

  QTest::newRow("ENOENT folder present") << ENOENT << inDir << 2 << "File not found";
  // The folder part is only the slash. Taking it for an empty and therefore missing folder would
  // give 3.
  QTest::newRow("ENOENT in root") << ENOENT << QByteArray("/no-such-file-here") << 2
                                  << "File not found";
  // Without a slash the folder is the current one, which exists, so the file is what is missing.
  QTest::newRow("ENOENT relative name")
      << ENOENT << QByteArray("no-such-file") << 2 << "File not found";
  QTest::newRow("ENOENT folder missing") << ENOENT << inMissingDir << 3 << "Invalid filename";
  // Something named file.txt does exist here, so the parent has to be tested for being a folder
  // and not merely for being present.
  QTest::newRow("ENOENT folder is a file") << ENOENT << underFile << 3 << "Invalid filename";
  QTest::newRow("ENOTDIR") << ENOTDIR << underFile << 3 << "Invalid filename";
  // The folder exists, yet the code is 3: the look at the folder matters for ENOENT, not for this
  // value.
  QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << inDir << 3 << "Invalid filename";
  QTest::newRow("EMFILE") << EMFILE << inDir << 4 << "Too many open files";
  QTest::newRow("ENFILE") << ENFILE << inDir << 4 << "Too many open files";
  QTest::newRow("EACCES") << EACCES << inDir << 5 << "File access denied";
  QTest::newRow("EPERM") << EPERM << inDir << 5 << "File access denied";
  QTest::newRow("EISDIR") << EISDIR << inDir << 5 << "File access denied";
  // Every other errno value keeps the generic text, also where it equals a runtime code.
  QTest::newRow("EIO is 5") << EIO << inDir << EIO << "I/O error 5";
  // Code 3 usually reads "Invalid filename", but here it is a bare errno value. Looking the text
  // up by the final number alone would give the wrong message.
  QTest::newRow("ESRCH is 3") << ESRCH << inDir << ESRCH << "I/O error 3";
  QTest::newRow("EINTR is 4") << EINTR << inDir << EINTR << "I/O error 4";
  QTest::newRow("ENXIO") << ENXIO << inDir << ENXIO << "I/O error 6";
  QTest::newRow("EBUSY") << EBUSY << inDir << EBUSY << "I/O error 16";
  // The code comes from the macro while the text spells out Linux's number, 40 for ELOOP, so the
  // row holds only where errno has that value.
  QTest::newRow("ELOOP") << ELOOP << inDir << ELOOP << "I/O error 40";
  QTest::newRow("ENOSPC") << ENOSPC << inDir << ENOSPC << "I/O error 28";
  QTest::newRow("EBADF") << EBADF << inDir << EBADF << "I/O error 9";
}

void TestIoErrors::mapping() {
  QFETCH(int, errorNumber);
  QFETCH(QByteArray, path);
  QFETCH(int, code);
  QFETCH(QString, text);
  // The errno value is passed as an argument, so no file operation has to fail first.
  const EInOutError error = IoErrorFor(errorNumber, path.toStdString());
  QCOMPARE(error.ErrorCode(), code);
  QCOMPARE(QString::fromStdString(error.Message()), text);
}

void TestIoErrors::raise() {
  try {
    RaiseIoError(ENOENT, dir_ / "missing.txt");
    // Reached only if RaiseIoError comes back; it has to leave by throwing.
    QFAIL("RaiseIoError returned");
  } catch (const EInOutError& error) {
    QCOMPARE(error.ErrorCode(), 2);
    QCOMPARE(QString::fromStdString(error.Message()), QString("File not found"));
  }
}

void TestIoErrors::exceptionKinds() {
  // The error kinds derive from Exception, whose message is the text shown.
  const EConvertError convert("Invalid argument to date encode");
  // Bound by reference, so the derived object is not sliced and its message is read through the
  // base.
  const Exception& base = convert;
  QCOMPARE(QString::fromStdString(base.Message()), QString("Invalid argument to date encode"));
  const EOutOfMemory memory;
  QCOMPARE(QString::fromStdString(memory.Message()), QString("Out of memory"));
  // A text given with the code replaces the lookup, which would otherwise yield "I/O error 7".
  const EInOutError custom(7, "custom");
  QCOMPARE(custom.ErrorCode(), 7);
  QCOMPARE(QString::fromStdString(custom.Message()), QString("custom"));
}

// Runs the slots without creating an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestIoErrors)
#include "tst_IoErrors.moc"
