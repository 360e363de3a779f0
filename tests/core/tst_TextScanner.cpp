// The text scanner FindTextInFile on real files: where it finds a text around the ends of its
// blocks, NUL bytes, case folding, long texts, special files, errors, and descriptors. The
// block structure itself, and sources that change during a scan, are pinned through the
// scanner's reader (tst_BlockScan).
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/core/ScanTexts.h"

using fixtures::Lower;
using fixtures::MakeContent;
using fixtures::MakeText;

namespace {

// The block length these tests count with. Sizes and offsets are written against it: 3 * B is a
// file of three full blocks, B + 1 the smallest file that goes past the first.
constexpr std::int64_t B = 32768;

// The error code that a scan raises, or -1000 - result when it raises nothing.
std::int64_t ScanCode(const std::string& name, const std::string& text, bool caseSensitive,
                      QString* message = nullptr) {
  // A result never looks like an error code: not found (-1) becomes -999 and a hit at 40 becomes
  // -1040, while the expected codes are above 0. Only EInOutError is caught; another exception
  // leaves the helper and fails the test.
  try {
    return -1000 - FindTextInFile(name, text, caseSensitive);
  } catch (const EInOutError& error) {
    // Written only when the scan raises, so a caller's string keeps its old value after a scan
    // that returns.
    if (message) *message = QString::fromStdString(error.Message());
    return error.ErrorCode();
  }
}

// The number of descriptors the process holds open.
int OpenDescriptors() {
  // The count takes in the entries "." and ".." and the descriptor that opendir itself holds. That
  // surplus is the same on each call, so two counts can be compared, but one alone is not the
  // exact number.
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

}  // namespace

// Qt Test runs the private slots in the order declared and calls each _data slot before the test
// of the same name, which then runs once for each row.
class TestTextScanner : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this slot first and skips the other tests when it fails, so they can use dir_
  // without checking it.
  void initTestCase() { QVERIFY(dir_.IsValid()); }
  void blocks_data();
  void blocks();
  void nulBytes_data();
  void nulBytes();
  void caseFolding_data();
  void caseFolding();
  void emptyArguments();
  void openErrors_data();
  void openErrors();
  void tooManyOpenFiles();
  void longestText_data();
  void longestText();
  void textOfBlockOrLonger_data();
  void textOfBlockOrLonger();
  void specialFiles_data();
  void specialFiles();
  void fileUnchanged();
  void sameFileTwice();
  void concurrentScans();
  void closedOnEveryWayOut();
  void fileAbove2GiB();

 private:
  // One folder for the whole run. Files stay between tests, so a name that a test expects to be
  // absent, such as missing.txt, must not be created by another.
  fixtures::TempDir dir_;
};

// The shared rows have to supply the columns size, textLength, offset and expected, which blocks()
// fetches by name and type.
void TestTextScanner::blocks_data() {
  fixtures::AddBlockRows();
}

void TestTextScanner::blocks() {
  QFETCH(qint64, size);
  QFETCH(int, textLength);
  QFETCH(qint64, offset);
  QFETCH(qint64, expected);
  const std::string text = MakeText(static_cast<std::size_t>(textLength));
  const std::string name = dir_ / "blocks.txt";
  QVERIFY(fixtures::WriteFile(name, MakeContent(size, text, offset)));
  // Each row gives four scans. The lower-case pair works only if the text holds at least one
  // upper-case letter; otherwise the case-sensitive scan would find it too and not give -1.
  for (const bool caseSensitive : {true, false}) {
    QCOMPARE(FindTextInFile(name, text, caseSensitive), std::int64_t(expected));
    // The same text in lower case is found only without regard to case.
    QCOMPARE(FindTextInFile(name, Lower(text), caseSensitive),
             caseSensitive ? -1 : std::int64_t(expected));
  }
}

// Literals with NUL bytes need their length given, since QByteArray would otherwise stop at the
// first NUL.
void TestTextScanner::nulBytes_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<qint64>("expected");
  QTest::newRow("three NULs then abc")
      << QByteArray("\0\0\0abc", 6) << QByteArray("abc") << qint64(3);
  QTest::newRow("NUL splits a match") << QByteArray("ab\0c", 4) << QByteArray("abc") << qint64(-1);
  // 40000 is more than B, so the needle lies beyond a first block made up of NULs alone.
  QTest::newRow("after many NULs")
      << (QByteArray(40000, '\0') + "needle") << QByteArray("needle") << qint64(40000);
  // The x at 1 is followed by a NUL and must not count; the pair x, y starts at 3.
  QTest::newRow("between NULs") << QByteArray("\0x\0xy\0", 6) << QByteArray("xy") << qint64(3);
  // A search text holding a NUL byte is searched up to that byte.
  QTest::newRow("text with NUL") << QByteArray("zzb\0c", 5) << QByteArray("b\0q", 3) << qint64(2);
  QTest::newRow("only NULs") << QByteArray(100, '\0') << QByteArray("a") << qint64(-1);
}

void TestTextScanner::nulBytes() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, text);
  QFETCH(qint64, expected);
  const std::string name = dir_ / "nul.bin";
  QVERIFY(fixtures::WriteFile(name, content.toStdString()));
  // toStdString keeps embedded NULs, so the scanner receives all three bytes of the text "b\0q"
  // and has to do the cutting itself.
  QCOMPARE(FindTextInFile(name, text.toStdString(), true), std::int64_t(expected));
  QCOMPARE(FindTextInFile(name, text.toStdString(), false), std::int64_t(expected));
}

void TestTextScanner::caseFolding_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<qint64>("expected");
  QTest::newRow("abc first occurrence")
      << QByteArray("xxabcabc") << QByteArray("abc") << true << qint64(2);
  QTest::newRow("abc any case") << QByteArray("xxabcabc") << QByteArray("abc") << false
                                << qint64(2);
  QTest::newRow("ABC without case")
      << QByteArray("xxabcabc") << QByteArray("ABC") << false << qint64(2);
  QTest::newRow("ABC with case") << QByteArray("xxabcabc") << QByteArray("ABC") << true
                                 << qint64(-1);
  QTest::newRow("mixed file") << QByteArray("..HeLLo..") << QByteArray("hello") << false
                              << qint64(2);
  // E9 and C9 are the two cases of one Latin-1 letter, 0x20 apart just as a and A are, so the
  // whole word matches from 0.
  QTest::newRow("latin-1 e-acute")
      << QByteArray("caf\xE9") << QByteArray("CAF\xC9") << false << qint64(0);
  QTest::newRow("latin-1 with case")
      << QByteArray("caf\xE9") << QByteArray("caf\xC9") << true << qint64(-1);
  // F7 and D7 are also 0x20 apart but are the division and multiplication signs, not two cases of
  // a letter. Folding by a plain offset over the upper range would match them wrongly.
  QTest::newRow("latin-1 division sign")
      << QByteArray("\xF7") << QByteArray("\xD7") << false << qint64(-1);
  // The two bytes of the accented letter are the same on both sides; only the ASCII letters differ
  // in case.
  QTest::newRow("utf-8 ascii part folds")
      << QByteArray("caf\xC3\xA9") << QByteArray("CAF\xC3\xA9") << false << qint64(0);
  // UTF-8 continuation bytes are not folded: no false match inside a UTF-8 character.
  QTest::newRow("utf-8 e-acute vs E-acute")
      << QByteArray("\xC3\xA9") << QByteArray("\xC3\x89") << false << qint64(-1);
  QTest::newRow("digits") << QByteArray("a1b2") << QByteArray("B2") << false << qint64(2);
}

void TestTextScanner::caseFolding() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, text);
  QFETCH(bool, caseSensitive);
  QFETCH(qint64, expected);
  const std::string name = dir_ / "case.txt";
  QVERIFY(fixtures::WriteFile(name, content.toStdString()));
  const std::string search = text.toStdString();
  QCOMPARE(FindTextInFile(name, search, caseSensitive), std::int64_t(expected));
  // The caller's text is not changed.
  QCOMPARE(QByteArray::fromStdString(search), text);
}

// The scanner is called directly here, so an attempt to open the missing file would raise and fail
// the test.
void TestTextScanner::emptyArguments() {
  const std::string missing = dir_ / "no-such-file.txt";
  const std::string existing = dir_ / "empty-args.txt";
  QVERIFY(fixtures::WriteFile(existing, "abc"));
  // Neither touches the file system: no error even for a missing file.
  QCOMPARE(FindTextInFile(missing, "", true), std::int64_t(-1));
  QCOMPARE(FindTextInFile(missing, "", false), std::int64_t(-1));
  QCOMPARE(FindTextInFile(dir_ / "none/missing.txt", "", true), std::int64_t(-1));
  QCOMPARE(FindTextInFile("", "abc", true), std::int64_t(-1));
  QCOMPARE(FindTextInFile("", "", false), std::int64_t(-1));
  // An empty text in a readable file counts as not found, not as a match at position 0.
  QCOMPARE(FindTextInFile(existing, "", true), std::int64_t(-1));
}

void TestTextScanner::openErrors_data() {
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("text");
  // The file and the folder must exist before the rows that name them are run; this slot is called
  // once, ahead of them all.
  QVERIFY(fixtures::WriteFile(dir_ / "plain.txt", "abc"));
  QVERIFY(fixtures::MakeDir(dir_ / "folder"));
  QTest::newRow("missing file") << QByteArray::fromStdString(dir_ / "missing.txt") << 2
                                << "File not found";
  // open() reports ENOENT both for a missing file and for a missing folder on the way to it, yet
  // the expected codes differ: 2 when only the last part is missing, 3 when its folder is.
  QTest::newRow("missing folder") << QByteArray::fromStdString(dir_ / "missing/file.txt") << 3
                                  << "Invalid filename";
  QTest::newRow("file as folder") << QByteArray::fromStdString(dir_ / "plain.txt/file.txt") << 3
                                  << "Invalid filename";
  // On Linux, open() for reading alone accepts a folder, so code 5 cannot be expected from that
  // call by itself.
  QTest::newRow("a folder") << QByteArray::fromStdString(dir_ / "folder") << 5
                            << "File access denied";
  QTest::newRow("a folder with /")
      << QByteArray::fromStdString(dir_ / "folder/") << 5 << "File access denied";
}

void TestTextScanner::openErrors() {
  QFETCH(QByteArray, path);
  QFETCH(int, code);
  QFETCH(QString, text);
  for (const bool caseSensitive : {true, false}) {
    // A fresh string for each pass, so the second cannot pass on the message of the first.
    QString message;
    QCOMPARE(ScanCode(path.toStdString(), "abc", caseSensitive, &message), std::int64_t(code));
    QCOMPARE(message, text);
  }
}

void TestTextScanner::tooManyOpenFiles() {
  const std::string name = dir_ / "plain.txt";
  // Written before the descriptors are used up, since creating the file needs one.
  QVERIFY(fixtures::WriteFile(name, "abc"));
  rlimit saved{};
  QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without privilege. A soft limit already below 64 is kept.
  low.rlim_cur = 64;
  if (saved.rlim_cur < low.rlim_cur) low.rlim_cur = saved.rlim_cur;
  QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> held;
  // Takes descriptors until none is left. dup(0) also fails when standard input is closed, and
  // then /dev/null is opened instead; the loop ends only when both calls fail.
  for (int fd; (fd = dup(0)) >= 0 || (fd = open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
  QString message;
  // The outcome is stored and compared only after the descriptors are closed and the limit is
  // restored. A failing QCOMPARE returns from the function at once and would leave the later tests
  // without descriptors.
  const std::int64_t code = ScanCode(name, "abc", true, &message);
  for (int fd : held) close(fd);
  QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
  QCOMPARE(code, std::int64_t(4));
  QCOMPARE(message, QString("Too many open files"));
  // With descriptors free again the same scan succeeds, so the failure leaves nothing behind.
  QCOMPARE(FindTextInFile(name, "abc", true), std::int64_t(0));
}

void TestTextScanner::longestText_data() {
  QTest::addColumn<qint64>("size");
  QTest::addColumn<qint64>("offset");
  // A 32767-byte text on a file longer than one block is found wherever it stands.
  const qint64 size = B + 300;
  // With size 33068, offset 1 makes the text end exactly at the block's end (1 + 32767 = 32768),
  // 150 carries it across, and the last offset, 301, makes it end with the file.
  for (const qint64 offset :
       {qint64(0), qint64(1), qint64(150), qint64(size - 32767 - 1), qint64(size - 32767)}) {
    QTest::addRow("offset %lld", static_cast<long long>(offset)) << size << offset;
  }
  // Offset -1 serves twice: MakeContent leaves the text out, and -1 is also the expected result.
  QTest::newRow("absent") << size << qint64(-1);
}

void TestTextScanner::longestText() {
  QFETCH(qint64, size);
  QFETCH(qint64, offset);
  const std::string text = MakeText(32767, 7);
  const std::string name = dir_ / "longest.txt";
  QVERIFY(fixtures::WriteFile(name, MakeContent(size, text, offset)));
  QCOMPARE(FindTextInFile(name, text, true), std::int64_t(offset));
  QCOMPARE(FindTextInFile(name, text, false), std::int64_t(offset));
}

void TestTextScanner::textOfBlockOrLonger_data() {
  QTest::addColumn<int>("textLength");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<qint64>("expected");  // a code above 0, or -1000 - result
  // On a file longer than one block the step back fails: code 131.
  QTest::newRow("32768 on 33268") << 32768 << qint64(B + 500) << qint64(131);
  QTest::newRow("32769 on 33268") << 32769 << qint64(B + 500) << qint64(131);
  QTest::newRow("40000 on 33268") << 40000 << qint64(B + 500) << qint64(131);
  // The smallest file that goes past one block, by a single byte.
  QTest::newRow("32768 on 32769") << 32768 << qint64(B + 1) << qint64(131);
  QTest::newRow("32769 on 3 blocks") << 32769 << qint64(3 * B) << qint64(131);
  // On a file of at most one block such a text is simply not found.
  QTest::newRow("32768 on 500") << 32768 << qint64(500) << qint64(-1000 + 1);
  QTest::newRow("32769 on 500") << 32769 << qint64(500) << qint64(-1000 + 1);
  // The file fills one block exactly and is a byte shorter than the text: -1000 + 1 is ScanCode's
  // value for not found, so no error is expected.
  QTest::newRow("32769 on 32768") << 32769 << qint64(B) << qint64(-1000 + 1);
  QTest::newRow("32768 on empty") << 32768 << qint64(0) << qint64(-1000 + 1);
}

void TestTextScanner::textOfBlockOrLonger() {
  QFETCH(int, textLength);
  QFETCH(qint64, size);
  QFETCH(qint64, expected);
  const std::string text = MakeText(static_cast<std::size_t>(textLength), 3);
  const std::string name = dir_ / "long-text.txt";
  QVERIFY(fixtures::WriteFile(name, MakeContent(size, text, -1)));
  for (const bool caseSensitive : {true, false}) {
    QString message;
    QCOMPARE(ScanCode(name, text, caseSensitive, &message), std::int64_t(expected));
    // Only the rows that raise have a message to compare; the others leave it empty.
    if (expected == 131) QCOMPARE(message, QString("I/O error 131"));
  }
}

void TestTextScanner::specialFiles_data() {
  QTest::addColumn<QByteArray>("path");
  QVERIFY(fixtures::MakeFifo(dir_ / "fifo"));
  QVERIFY(fixtures::MakeSocket(dir_ / "sock"));
  // Opening a FIFO for reading normally waits until a writer comes, so a plain blocking open would
  // hang here.
  QTest::newRow("FIFO without writer") << QByteArray::fromStdString(dir_ / "fifo");
  // On Linux open() refuses a socket's path, yet the row expects not found and no error code.
  QTest::newRow("socket") << QByteArray::fromStdString(dir_ / "sock");
  // This device yields NUL bytes without end, so a scan that read on until the end of the data
  // would never return.
  QTest::newRow("/dev/zero") << QByteArray("/dev/zero");
  QTest::newRow("/dev/null") << QByteArray("/dev/null");
}

void TestTextScanner::specialFiles() {
  // A FIFO, socket or device opens at once and gives no bytes: -1, never a hang.
  QFETCH(QByteArray, path);
  QCOMPARE(ScanCode(path.toStdString(), "abc", true), std::int64_t(-1000 + 1));
  QCOMPARE(ScanCode(path.toStdString(), "abc", false), std::int64_t(-1000 + 1));
}

void TestTextScanner::fileUnchanged() {
  // Upper-casing works on the block buffer only: the file on disk stays as it was.
  const std::string name = dir_ / "unchanged.txt";
  std::string content = MakeContent(3 * B + 17, "", -1);
  // Puts a lower-case letter at every 97th byte, so each block holds something that folding would
  // change if it reached the file.
  for (std::size_t i = 0; i < content.size(); i += 97) content[i] = static_cast<char>('a' + i % 26);
  content += "the needle \xE9t\xE9";
  QVERIFY(fixtures::WriteFile(name, content));
  struct stat before {};
  QCOMPARE(stat(name.c_str(), &before), 0);
  // The needle starts at 3 * B + 21, after the 17 extra bytes and "the ", so the scan has folded
  // three whole blocks by then. The accented letters must fold as well.
  QVERIFY(FindTextInFile(name, "NEEDLE \xC9T\xC9", false) > 3 * B);
  QCOMPARE(FindTextInFile(name, "not there", false), std::int64_t(-1));
  struct stat after {};
  QCOMPARE(stat(name.c_str(), &after), 0);
  QVERIFY(fixtures::ReadWholeFile(name) == content);
  QCOMPARE(after.st_size, before.st_size);
  // Seconds and nanoseconds are both compared, so writing the same bytes back would also show.
  QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

void TestTextScanner::sameFileTwice() {
  const std::string name = dir_ / "twice.txt";
  QVERIFY(fixtures::WriteFile(name, MakeContent(2 * B, "word", B + 5)));
  // The scans without regard to case come first: folded bytes left over from them would make the
  // last, case-sensitive scan miss the word.
  QCOMPARE(FindTextInFile(name, "word", false), B + 5);
  QCOMPARE(FindTextInFile(name, "WORD", false), B + 5);
  QCOMPARE(FindTextInFile(name, "word", true), B + 5);
}

void TestTextScanner::concurrentScans() {
  // Scans on several threads at once share nothing: each finds its own text in its own file,
  // over several blocks, with and without regard to case.
  constexpr int Threads = 8;
  std::vector<std::string> names;
  std::vector<std::string> texts;
  for (int t = 0; t < Threads; ++t) {
    texts.push_back(MakeText(12, 20 + static_cast<unsigned>(t)));
    names.push_back(dir_ / ("concurrent-" + std::to_string(t) + ".txt"));
    // Text and offset both depend on t, so a scan that got another thread's data would give a
    // wrong position; thread 3 expects 65536 + 3 = 65539.
    QVERIFY(fixtures::WriteFile(names.back(), MakeContent(3 * B, texts.back(), 2 * B + t)));
  }
  // Each thread writes only its own element, so no lock is needed, and the comparison is left to
  // the main thread.
  std::vector<int> wrong(Threads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    // t is captured by value because the loop goes on changing it; names and texts are complete by
    // now and only read.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        const bool caseSensitive = round % 2 == 0;
        const std::string text = caseSensitive ? texts[t] : Lower(texts[t]);
        if (FindTextInFile(names[t], text, caseSensitive) != 2 * B + t) ++wrong[t];
      }
    });
  }
  // All threads must end before wrong is read and before the vectors they refer to go out of
  // scope.
  for (std::thread& thread : threads) thread.join();
  QCOMPARE(wrong, std::vector<int>(Threads, 0));
}

void TestTextScanner::closedOnEveryWayOut() {
  // Found, not found, the error 131, refused opens and special files: nothing stays open.
  const std::string name = dir_ / "closed.txt";
  QVERIFY(fixtures::WriteFile(name, MakeContent(B + 500, "word", 40)));
  QVERIFY(fixtures::MakeDir(dir_ / "closed-folder"));
  QVERIFY(fixtures::MakeFifo(dir_ / "closed-fifo"));
  const std::string longText = MakeText(32769, 11);
  // Taken after the fixtures are made, so only descriptors left by the scans can change the count.
  const int before = OpenDescriptors();
  for (int round = 0; round < 3; ++round) {
    QCOMPARE(ScanCode(name, "word", false), std::int64_t(-1000 - 40));
    QCOMPARE(ScanCode(name, "absent", true), std::int64_t(-1000 + 1));
    // The text is longer than a block and the file is too, which gives the error in the middle of
    // a scan with the file open.
    QCOMPARE(ScanCode(name, longText, true), std::int64_t(131));
    QCOMPARE(ScanCode(dir_ / "missing.txt", "word", true), std::int64_t(2));
    QCOMPARE(ScanCode(dir_ / "closed-folder", "word", true), std::int64_t(5));
    QCOMPARE(ScanCode(dir_ / "closed-fifo", "word", true), std::int64_t(-1000 + 1));
    QCOMPARE(OpenDescriptors(), before);
  }
}

void TestTextScanner::fileAbove2GiB() {
  // Sizes, positions and results are 64-bit: a sparse file past 2 GiB is searched whole.
  const std::string name = dir_ / "big.bin";
  // The 1 is widened before the shift, as 2^31 does not fit in a 32-bit int. The offset 2147484648
  // would turn negative if cut to 32 bits anywhere on the way.
  const std::int64_t size = (std::int64_t(1) << 31) + 4096;
  const std::int64_t offset = (std::int64_t(1) << 31) + 1000;
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  QVERIFY(fd >= 0);
  // Growing the file this way leaves a hole that reads as NUL bytes and takes hardly any disk
  // space. The descriptor is closed first because QSKIP returns from the function.
  if (ftruncate(fd, size) != 0) {
    close(fd);
    QSKIP("the file system refuses a sparse file past 2 GiB");
  }
  // The six bytes lie inside the size already set, so the file does not grow.
  QCOMPARE(pwrite(fd, "needle", 6, offset), ssize_t(6));
  QCOMPARE(close(fd), 0);
  QCOMPARE(FindTextInFile(name, "needle", true), offset);
  unlink(name.c_str());
}

// No application object is created: nothing in these tests needs an event loop.
QTEST_APPLESS_MAIN(TestTextScanner)
#include "tst_TextScanner.moc"
