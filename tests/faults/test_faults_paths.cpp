// Paths longer than the system's limit of 4096 bytes at the runtime's own calls: opened and
// examined a part at a time, with the errors a shorter path would give.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <string>

#include "core/FileInfo.h"
#include "core/TextScanner.h"
#include "platform/runtime/DirectorySearch.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/PathWalk.h"
#include "platform/runtime/Paths.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/FolderChain.h"
#include "tests/support/TempDir.h"

namespace {

// The scanner's result, or 1000 + the error's code.
std::int64_t Scan(const std::string& path) {
  // The file scanned holds 8 bytes, so a position found in it stays below 1000 and can't be
  // mistaken for an error result.
  try {
    return FindTextInFile(path, "needle", true);
  } catch (const EInOutError& error) {
    return 1000 + error.ErrorCode();
  }
}

}  // namespace

// Qt Test calls initTestCase first, and the other slots only read the folder chain it builds.
class TestFaultsPaths : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void walk_data();
  void walk();
  void runtimeCalls();

 private:
  fixtures::TempDir dir_;
  std::string deep_;  // the deepest folder of a chain past the limit, ending in "/"
  // The same folder seen from dir_, usable only while dir_ is the current folder.
  std::string relativeDeep_;
};

void TestFaultsPaths::initTestCase() {
  QVERIFY(dir_.IsValid());
  const auto files = fixtures::MakeChain(dir_.Path(), std::string(200, 'p'), 25, "a needle");
  QCOMPARE(files.size(), std::size_t{25});
  // Cuts the 5 bytes of "f.txt" and keeps the slash, so names can be appended directly.
  deep_ = files.back().substr(0, files.back().size() - 5);
  // The spare 200 bytes keep relativeDeep_ above 4096 too, as long as dir_'s path and its slash
  // take no more than 200.
  QVERIFY(deep_.size() > 4096 + 200);
  relativeDeep_ = deep_.substr(dir_.Path().size() + 1);
  QVERIFY(fixtures::WriteFile(dir_ / "top.txt", "top"));
  // A link far down that leads back up, and a folder there to enter.
  const int fd = OpenPath(deep_, O_RDONLY | O_DIRECTORY);
  QVERIFY(fd >= 0);
  // The path is too long for plain symlink or mkdir, so both entries are made relative to the open
  // folder.
  QCOMPARE(symlinkat(dir_.Path().c_str(), fd, "up"), 0);
  QCOMPARE(mkdirat(fd, "sub", 0755), 0);
  close(fd);
}

// Runs after initTestCase, so the rows can be built from the finished chain.
void TestFaultsPaths::walk_data() {
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<bool>("relative");
  QTest::addColumn<int>("error");  // 0: opens, and names a file holding "a needle"
  const QByteArray deep = QByteArray::fromStdString(deep_);
  const QByteArray rel = QByteArray::fromStdString(relativeDeep_);
  QTest::newRow("absolute") << deep + "f.txt" << false << 0;
  QTest::newRow("relative") << rel + "f.txt" << true << 0;
  QTest::newRow("doubled slashes and dots")
      << QByteArray(deep).replace("/pp", "//./pp") + "f.txt" << false << 0;
  // Goes down the chain, back to dir_ through the link, then down again, so the path is roughly
  // twice as long as the chain.
  QTest::newRow("through a link back up") << deep + "up/" + rel + "f.txt" << false << 0;
  QTest::newRow("through .. far down") << deep + "sub/../f.txt" << false << 0;
  QTest::newRow("missing file") << deep + "missing.txt" << false << ENOENT;
  QTest::newRow("missing folder") << deep + "missing/f.txt" << false << ENOENT;
  QTest::newRow("file as folder") << deep + "f.txt/x" << false << ENOTDIR;
  QTest::newRow("a name of 256 bytes") << deep + QByteArray(256, 'n') << false << ENAMETOOLONG;
  // There is no slash inside the 5000 bytes at which the path could be divided.
  QTest::newRow("one name past the limit") << "/" + QByteArray(5000, 'n') << false << ENAMETOOLONG;
}

void TestFaultsPaths::walk() {
  QFETCH(QByteArray, path);
  QFETCH(bool, relative);
  QFETCH(int, error);
  const std::string old = GetCurrentDir();
  if (relative) QCOMPARE(chdir(dir_.Path().c_str()), 0);
  const int fd = OpenPath(path.toStdString(), O_RDONLY | O_CLOEXEC);
  // Saved at once, because the next call may overwrite errno. The value means something only if
  // the call failed.
  const int openError = errno;
  struct stat st {};
  const int statResult = StatPath(path.toStdString(), st);
  const int statError = errno;
  // Comes before the result checks, since a failed QCOMPARE returns and would leave the process in
  // dir_.
  QCOMPARE(chdir(old.c_str()), 0);
  if (error != 0) {
    QCOMPARE(fd, -1);
    QCOMPARE(openError, error);
    QCOMPARE(statResult, -1);
    QCOMPARE(statError, error);
    return;
  }
  QVERIFY2(fd >= 0, strerror(openError));
  char buffer[16] = {};
  // The buffer has room for more than 8 bytes, so a longer file would fail here. The zeros left
  // after the text end the string compared below.
  QCOMPARE(read(fd, buffer, sizeof buffer), ssize_t{8});
  close(fd);
  QCOMPARE(QByteArray(buffer), QByteArray("a needle"));
  QCOMPARE(statResult, 0);
  QCOMPARE(st.st_size, off_t{8});
}

void TestFaultsPaths::runtimeCalls() {
  const std::string file = deep_ + "f.txt";
  QVERIFY(DirectoryExists(deep_));
  QVERIFY(!DirectoryExists(file));
  QVERIFY(FileExists(file));
  QVERIFY(!FileExists(deep_));
  // "needle" follows two bytes, "a" and the blank, so its position counted from 0 is 2.
  QCOMPARE(Scan(file), std::int64_t{2});
  // A missing file gives code 2, a missing folder on the way 3, and a folder in place of a file 5.
  QCOMPARE(Scan(deep_ + "missing.txt"), std::int64_t{1000 + 2});
  QCOMPARE(Scan(deep_ + "missing/f.txt"), std::int64_t{1000 + 3});
  QCOMPARE(Scan(deep_ + "sub"), std::int64_t{1000 + 5});
  QCOMPARE(FileSizeText(file), std::string("8"));
  QCOMPARE(FileSizeText(deep_ + "missing.txt"), std::string("-1"));
  // Starting at -1, a written date that the call left unset would fail the check below.
  TDateTime created = -1, accessed = -1, written = -1;
  QVERIFY(ReadFileDates(file, created, accessed, written));
  QVERIFY(written > 40000);
  TFileIdentity identity;
  QVERIFY(GetFileIdentity(deep_, identity));
  TSearchRec rec;
  // The folder also holds "up" and "sub". The mask passes over them, so f.txt is the single match
  // and the next search ends with ENOENT.
  QCOMPARE(FindFirst(deep_ + "*.txt", 0, rec), 0);
  QCOMPARE(QString::fromStdString(rec.Name), QStringLiteral("f.txt"));
  QCOMPARE(FindNext(rec), ENOENT);
  FindClose(rec);
}

QTEST_APPLESS_MAIN(TestFaultsPaths)
#include "test_faults_paths.moc"
