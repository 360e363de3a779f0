/*
 * Runs TIniFile against real files in a temporary folder that each test makes for itself, so no
 * state passes from one test to the next. Most tests are tables: a _data slot supplies rows of
 * file bytes, names and expected results, and the slot of the same name builds the file, makes the
 * calls and compares the bytes on disk. The write tests also list the folder afterwards, which
 * shows any file left over from a replacement. Cases that need a file size limit, another user or
 * a sudden kill run the writer in a forked child, and the parent judges the exit status and what
 * the child left on disk.
 */
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "platform/runtime/IniFile.h"
#include "platform/runtime/ReplaceFile.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/WriteOneValue.h"

using fixtures::Nobody;
using fixtures::ReadWholeFile;
using fixtures::WriteFile;

namespace {

// The fallback handed to ReadString. No row stores this text as a value, so getting it back means
// that the key was not found, which an empty string could not show.
constexpr char kDefault[] = "<default>";

// Passes the size along, so bytes after a NUL would be kept; building from the pointer alone would
// stop there.
std::string Bytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), bytes.size());
}

// Only puts the path together and creates nothing. The name may contain a folder, as in
// "gone/settings.ini". encodeName gives the bytes that the POSIX calls take.
std::string PathIn(const QTemporaryDir& dir, const std::string& name) {
  return QFile::encodeName(dir.path()).toStdString() + "/" + name;
}

// lstat does not follow a symbolic link, so a dangling link counts as existing too. Any failure of
// lstat counts as absent.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Hidden brings in dot files such as the one a killed replacement leaves, and System brings in
// FIFOs; without them these checks would miss both. The names come back in QDir's default order by
// name, which lets callers compare with a fixed list.
QStringList Entries(const QTemporaryDir& dir) {
  return QDir(dir.path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Writes value to key k of section A at path in a child process, once prepare has run there;
// prepare's result, when it is not 0, ends the child instead. The child's exit status: 0 when
// the write raised its error, 1 when it raised nothing, 2 when it raised another text; -1 when
// it did not exit.
template <typename Prepare>
int WriteInChild(const std::string& path, const std::string& value, Prepare prepare) {
  // The fork confines what prepare changes, such as limits, signal handling and user id, to the
  // child. The test process itself keeps its own.
  const pid_t pid = fork();
  if (pid == 0) {
    // The child has to leave through _exit. If it returned, it would go on running the test with
    // its copy of QTemporaryDir, whose destructor would delete the folder that the parent still
    // checks.
    if (const int failed = prepare()) _exit(failed);
    try {
      fixtures::WriteOneValue(TIniFile(path), "A", "k", value);
    } catch (const EIniFileException& error) {
      _exit(std::string(error.what()) == "Unable to write to " + path ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  // A failed fork is tested first, since waitpid with -1 would wait for any child. A child ended
  // by a signal has no exit status and gives -1 as well.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

// QtTest runs the private slots as tests and takes the rows for a slot from the one named like it
// with _data added, so the two names of a pair must change together.
class TestIniFile : public QObject {
  Q_OBJECT

 private slots:
  void read_data();
  void read();
  void readWithoutFile_data();
  void readWithoutFile();
  void readBool_data();
  void readBool();
  void openAndReadTouchNoFile();
  void write_data();
  void write();
  void writeTruthValues();
  void roundTrip_data();
  void roundTrip();
  void writeMode_data();
  void writeMode();
  void writeFailure_data();
  void writeFailure();
  void writeFailureWhenFileCannotGrow();
  void writeValues_data();
  void writeValues();
  void writeRefusedOnReadOnlyFile();
  void killedAtEachStep_data();
  void killedAtEachStep();
};

// A row is the file's bytes, the section and key asked for, and the value expected. kDefault as
// the expected value stands for a lookup that must find nothing.
void TestIniFile::read_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("section");
  QTest::addColumn<QByteArray>("key");
  QTest::addColumn<QByteArray>("expected");

  QTest::newRow("plain") << QByteArray("[General]\nFileMask=*\n") << QByteArray("General")
                         << QByteArray("FileMask") << QByteArray("*");
  QTest::newRow("names in other case")
      << QByteArray("[gENERAL]\nfilemask=abc\n") << QByteArray("General") << QByteArray("FILEMASK")
      << QByteArray("abc");
  QTest::newRow("blanks around key and section name")
      << QByteArray("[ General\t]\n \t FileMask \t=x\n") << QByteArray("General")
      << QByteArray("FileMask") << QByteArray("x");
  // Blanks are dropped from the names in the call just as from the names in the file, so " General
  // " finds [General].
  QTest::newRow("blanks around the call's names")
      << QByteArray("[General]\nFileMask=x\n") << QByteArray(" General ")
      << QByteArray("\tFileMask ") << QByteArray("x");
  QTest::newRow("value keeps blanks at both ends")
      << QByteArray("[A]\nk=  two  blanks \t\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("  two  blanks \t");
  // The line is split at its first =. The key "k " loses its blank, while the value " a=b=" keeps
  // its leading blank and the later signs.
  QTest::newRow("value is the rest after the first =")
      << QByteArray("[A]\nk = a=b=\n") << QByteArray("A") << QByteArray("k") << QByteArray(" a=b=");
  QTest::newRow("CRLF lines") << QByteArray("[A]\r\nk=v \r\nj=w\r\n") << QByteArray("A")
                              << QByteArray("k") << QByteArray("v ");
  QTest::newRow("CRLF section line")
      << QByteArray("[A]\r\nj=w\r\n") << QByteArray("A") << QByteArray("j") << QByteArray("w");
  QTest::newRow("lone CR lines") << QByteArray("[A]\rj=w\rk=v \r") << QByteArray("A")
                                 << QByteArray("k") << QByteArray("v ");
  // A lone CR ends a line even in a file that otherwise uses LF, so "two" is a line of its own
  // without a key.
  QTest::newRow("lone CR ends the value")
      << QByteArray("[A]\nk=one\rtwo\n") << QByteArray("A") << QByteArray("k") << QByteArray("one");
  // The lines are [A], x=1, [B], k=b, [A], k=2. The first k belongs to B, so the lookup for A has
  // to go on to the second [A] and gives 2.
  QTest::newRow("mixed line ends") << QByteArray("[A]\r\nx=1\r[B]\nk=b\r\n[A]\rk=2\n")
                                   << QByteArray("A") << QByteArray("k") << QByteArray("2");
  QTest::newRow("no final line break")
      << QByteArray("[A]\nk=last") << QByteArray("A") << QByteArray("k") << QByteArray("last");
  // A key with nothing after the = is present, so the result is the empty text and not the
  // fallback.
  QTest::newRow("empty value is not the default")
      << QByteArray("[A]\nk=\n") << QByteArray("A") << QByteArray("k") << QByteArray("");
  QTest::newRow("missing key") << QByteArray("[A]\nk=1\n") << QByteArray("A") << QByteArray("j")
                               << QByteArray(kDefault);
  QTest::newRow("missing section")
      << QByteArray("[A]\nk=1\n") << QByteArray("B") << QByteArray("k") << QByteArray(kDefault);
  QTest::newRow("key of another section") << QByteArray("[A]\nx=1\n[B]\nk=2\n") << QByteArray("A")
                                          << QByteArray("k") << QByteArray(kDefault);
  QTest::newRow("duplicate key: first")
      << QByteArray("[A]\nk=1\nK=2\n") << QByteArray("A") << QByteArray("k") << QByteArray("1");
  QTest::newRow("duplicate section: first")
      << QByteArray("[A]\nk=1\n[B]\nk=b\n[a]\nk=2\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("1");
  // The first section of that name has no j, so the search must continue into the later one, which
  // differs in case as well.
  QTest::newRow("duplicate section: key only in second")
      << QByteArray("[A]\nk=1\n[a]\nj=2\n") << QByteArray("A") << QByteArray("j")
      << QByteArray("2");
  QTest::newRow("key before any section") << QByteArray("k=outside\n[A]\nj=1\n") << QByteArray("A")
                                          << QByteArray("k") << QByteArray(kDefault);
  // An empty section name does not reach the keys above the first header.
  QTest::newRow("key before any section, empty section name")
      << QByteArray("k=outside\n[A]\n") << QByteArray("") << QByteArray("k")
      << QByteArray(kDefault);
  QTest::newRow("comment line holds no key")
      << QByteArray("[A]\n;k=1\n  ; k=2\n") << QByteArray("A") << QByteArray("k")
      << QByteArray(kDefault);
  // "[broken" has no closing bracket and therefore opens no section; k=1 after it still belongs to
  // A.
  QTest::newRow("unknown lines between keys")
      << QByteArray("[A]\njunk\n\n[broken\nk=1\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("1");
  QTest::newRow("text after section name")
      << QByteArray("[A] ; note\nk=1\n") << QByteArray("A") << QByteArray("k") << QByteArray("1");
  // Case is ignored for ASCII letters only. The names differ in the bytes a9 and 89, which are
  // compared as they are, so the section is not found.
  QTest::newRow("non-ASCII bytes compare exactly")
      << QByteArray("[\xc3\xa9t\xc3\xa9]\nk=1\n") << QByteArray("\xc3\x89T\xc3\x89")
      << QByteArray("k") << QByteArray(kDefault);
  QTest::newRow("empty file") << QByteArray("") << QByteArray("A") << QByteArray("k")
                              << QByteArray(kDefault);
}

void TestIniFile::read() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, section);
  QFETCH(QByteArray, key);
  QFETCH(QByteArray, expected);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  WriteFile(path, Bytes(content));

  const TIniFile ini(path);
  QCOMPARE(QByteArray::fromStdString(ini.ReadString(Bytes(section), Bytes(key), kDefault)),
           expected);
}

// "missing" has no branch in the test: the path is formed and nothing is created there.
void TestIniFile::readWithoutFile_data() {
  QTest::addColumn<QString>("layout");
  QTest::newRow("missing") << "missing";
  QTest::newRow("folder missing") << "folder missing";
  QTest::newRow("under a regular file") << "under a file";
  QTest::newRow("path is a folder") << "folder";
  QTest::newRow("path is a FIFO") << "fifo";
}

// Puts something at the path that cannot be read as a settings file, or nothing at all. Opening
// and reading must then yield the fallback without an exception.
void TestIniFile::readWithoutFile() {
  QFETCH(QString, layout);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::string path = PathIn(dir, "settings.ini");
  if (layout == "folder missing") path = PathIn(dir, "gone/settings.ini");
  if (layout == "under a file") {
    WriteFile(PathIn(dir, "file"), "[A]\nk=1\n");
    path = PathIn(dir, "file/settings.ini");
  }
  if (layout == "folder") QVERIFY(mkdir(path.c_str(), 0755) == 0);
  // Opening a FIFO for reading normally waits for a writer. None comes here, so a reader that
  // waited would hang this row.
  if (layout == "fifo") QVERIFY(mkfifo(path.c_str(), 0644) == 0);

  const TIniFile ini(path);
  QCOMPARE(ini.ReadString("A", "k", kDefault), std::string(kDefault));
  // Both fallbacks are tried, because a result fixed at either true or false would pass one of the
  // two calls.
  QCOMPARE(ini.ReadBool("A", "k", false), false);
  QCOMPARE(ini.ReadBool("A", "k", true), true);
}

// A value counts as a number when it has optional leading blanks, an optional sign, and then
// decimal digits or hex digits after 0x, 0X or $. Zero is false and any other number is true;
// everything else gives the default.
void TestIniFile::readBool_data() {
  QTest::addColumn<bool>("present");
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<int>("result");  // 0 false, 1 true, -1 the default

  const auto row = [](const char* name, const QByteArray& value, int result) {
    QTest::newRow(name) << true << value << result;
  };
  row("1", "1", 1);
  row("2", "2", 1);
  row("-1", "-1", 1);
  row("+7", "+7", 1);
  row("0x1", "0x1", 1);
  row("0X1f", "0X1f", 1);
  row("$A", "$A", 1);
  row("-$a", "-$a", 1);
  row("leading blanks", " \t5", 1);
  // The digits do not fit in 64 bits, yet the number is not zero and must read as true, so an
  // overflow may not turn into zero or the default.
  row("beyond 64 bits", "99999999999999999999999", 1);
  row("0", "0", 0);
  row("00", "00", 0);
  row("-0", "-0", 0);
  row("0x0", "0x0", 0);
  row("$0", "$0", 0);
  row("$000", "$000", 0);
  row("blank before 0", " 0", 0);
  row("yes", "yes", -1);
  row("false", "false", -1);
  row("empty", "", -1);
  row("only blanks", "  ", -1);
  row("12abc", "12abc", -1);
  // Blanks are accepted before the number, as in " 0" above, but not after it.
  row("blank after digits", "0 ", -1);
  row("hex without prefix", "A", -1);
  row("hex digit in decimal", "1f", -1);
  row("prefix without digits 0x", "0x", -1);
  row("prefix without digits $", "$", -1);
  row("sign alone", "-", -1);
  row("blank after sign", "- 1", -1);
  row("fraction", "1.0", -1);
  row("bad hex digit", "$G", -1);
  // Added without the row helper, which sets present to true.
  QTest::newRow("missing key") << false << QByteArray() << -1;
}

void TestIniFile::readBool() {
  QFETCH(bool, present);
  QFETCH(QByteArray, value);
  QFETCH(int, result);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  // The section holds another key in any case, so the missing-key row tests an absent key and not
  // an absent section. An empty value still writes "UseSubFolders=".
  WriteFile(path, "[General]\nOther=1\n" + (present ? "UseSubFolders=" + Bytes(value) + "\n" : ""));

  const TIniFile ini(path);
  for (const bool defaultValue : {false, true}) {
    // A result of -1 must follow the default, giving false and then true over the two rounds. A
    // result of 0 or 1 must stay the same in both.
    const bool expected = result < 0 ? defaultValue : result == 1;
    QCOMPARE(ini.ReadBool("General", "UseSubFolders", defaultValue), expected);
  }
}

void TestIniFile::openAndReadTouchNoFile() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  {
    const TIniFile ini(path);
    QCOMPARE(ini.Path(), path);
    QCOMPARE(ini.ReadString("A", "k", "d"), std::string("d"));
    QCOMPARE(ini.ReadBool("A", "k", true), true);
  }
  // Checked after the object is gone, so a file created by its destructor would show up as well.
  QVERIFY(Entries(dir).isEmpty());
}

// With exists false the file is not made and before goes unused. after is the whole file byte for
// byte, so text that the write should leave alone is checked too.
void TestIniFile::write_data() {
  QTest::addColumn<bool>("exists");
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("section");
  QTest::addColumn<QByteArray>("key");
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<QByteArray>("after");

  QTest::newRow("creates the file")
      << false << QByteArray() << QByteArray("General") << QByteArray("FileMask") << QByteArray("*")
      << QByteArray("[General]\nFileMask=*\n");
  QTest::newRow("empty value keeps the key")
      << false << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("")
      << QByteArray("[A]\nk=\n");
  QTest::newRow("empty file gets the section")
      << true << QByteArray("") << QByteArray("A") << QByteArray("k") << QByteArray("v")
      << QByteArray("[A]\nk=v\n");
  // Everything up to the = stays as it was, including the blanks and the spelling Key, although
  // the call says KEY. The key of the same name in [B] is not touched.
  QTest::newRow("replaces only the value")
      << true << QByteArray("; note\n[A]\n  Key \t=old value\nj=1\n[B]\nkey=b\n") << QByteArray("a")
      << QByteArray("KEY") << QByteArray("new")
      << QByteArray("; note\n[A]\n  Key \t=new\nj=1\n[B]\nkey=b\n");
  QTest::newRow("replaced CRLF line keeps its ending")
      << true << QByteArray("[A]\r\nk=1\r\n[B]\r\nx=1\r\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("22") << QByteArray("[A]\r\nk=22\r\n[B]\r\nx=1\r\n");
  QTest::newRow("replaced last line without break")
      << true << QByteArray("[A]\nk=1") << QByteArray("A") << QByteArray("k") << QByteArray("2")
      << QByteArray("[A]\nk=2");
  // The new line goes right after the last key of the section, ahead of the junk, the blank line
  // and the comment that stands above [B].
  QTest::newRow("new key after the section's last key")
      << true << QByteArray("[A]\nk=1\njunk\n\n; about B\n[B]\nx=1\n") << QByteArray("A")
      << QByteArray("j") << QByteArray("2")
      << QByteArray("[A]\nk=1\nj=2\njunk\n\n; about B\n[B]\nx=1\n");
  // ";k=1" is a comment and not a key, so nothing is replaced. With no key to follow, the new line
  // goes directly below the header.
  QTest::newRow("new key in a section without keys")
      << true << QByteArray("[A]\n;k=1\n[B]\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("2") << QByteArray("[A]\nk=2\n;k=1\n[B]\n");
  // The open last line first gets a line break and then the new line gets its own. Replacing a
  // value in an open last line, as further up, adds none.
  QTest::newRow("new key at the end without break")
      << true << QByteArray("[A]\nk=1") << QByteArray("A") << QByteArray("j") << QByteArray("2")
      << QByteArray("[A]\nk=1\nj=2\n");
  QTest::newRow("new key after a header without break")
      << true << QByteArray("x=0\n[A]") << QByteArray("A") << QByteArray("j") << QByteArray("2")
      << QByteArray("x=0\n[A]\nj=2\n");
  QTest::newRow("new key in a CRLF section")
      << true << QByteArray("[A]\r\nk=1\r\n") << QByteArray("A") << QByteArray("j")
      << QByteArray("2") << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
  QTest::newRow("new key in a lone-CR file")
      << true << QByteArray("[A]\rk=1\r[B]\r") << QByteArray("A") << QByteArray("j")
      << QByteArray("2") << QByteArray("[A]\rk=1\rj=2\r[B]\r");
  QTest::newRow("new section in a CRLF file")
      << true << QByteArray("[A]\r\nk=1\r\n") << QByteArray("B") << QByteArray("k")
      << QByteArray("2") << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
  QTest::newRow("missing final line end added as the file's own")
      << true << QByteArray("[A]\r\nk=1") << QByteArray("A") << QByteArray("j") << QByteArray("2")
      << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
  // The style of a new line end comes from the first line end in the file, here the CR after the
  // note. The new line therefore ends in CR although its neighbours end in LF.
  QTest::newRow("the first line end counts")
      << true << QByteArray("; note\r[A]\nk=1\n") << QByteArray("A") << QByteArray("j")
      << QByteArray("2") << QByteArray("; note\r[A]\nk=1\nj=2\r");
  QTest::newRow("replaced value before a lone CR")
      << true << QByteArray("[A]\rk=1\rj=2") << QByteArray("A") << QByteArray("k")
      << QByteArray("33") << QByteArray("[A]\rk=33\rj=2");
  QTest::newRow("new section at the end")
      << true << QByteArray("x=0\n[A]\nk=1\n\n") << QByteArray("B") << QByteArray("k")
      << QByteArray("2") << QByteArray("x=0\n[A]\nk=1\n\n[B]\nk=2\n");
  QTest::newRow("new section, file without final break")
      << true << QByteArray("[A]\nk=1") << QByteArray("B") << QByteArray("k") << QByteArray("2")
      << QByteArray("[A]\nk=1\n[B]\nk=2\n");
  // Blanks around the section and key are dropped before writing, but those around the value
  // belong to it and are stored.
  QTest::newRow("names are written without their blanks")
      << true << QByteArray("") << QByteArray(" A ") << QByteArray("\tk ") << QByteArray(" v ")
      << QByteArray("[A]\nk= v \n");
  QTest::newRow("section in other case is the same")
      << true << QByteArray("[general]\n") << QByteArray("General") << QByteArray("FileMask")
      << QByteArray("*") << QByteArray("[general]\nFileMask=*\n");
  QTest::newRow("duplicate keys: first is replaced")
      << true << QByteArray("[A]\nk=1\nk=2\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("9") << QByteArray("[A]\nk=9\nk=2\n");
  QTest::newRow("duplicate sections: key found in second")
      << true << QByteArray("[A]\nx=1\n[A]\nk=2\n") << QByteArray("A") << QByteArray("k")
      << QByteArray("9") << QByteArray("[A]\nx=1\n[A]\nk=9\n");
  // A key found in no section of that name goes into the first of them, after x=1. A key that
  // exists in the second is replaced there, as in the row before.
  QTest::newRow("duplicate sections: new key goes to first")
      << true << QByteArray("[A]\nx=1\n[A]\nk=2\n") << QByteArray("A") << QByteArray("j")
      << QByteArray("3") << QByteArray("[A]\nx=1\nj=3\n[A]\nk=2\n");
  QTest::newRow("key before any section is not the section's")
      << true << QByteArray("k=1\n[A]\n") << QByteArray("A") << QByteArray("k") << QByteArray("2")
      << QByteArray("k=1\n[A]\nk=2\n");
  // The new file is much shorter than the old one, so any rest of the old contents beyond the new
  // end would make the comparison fail.
  QTest::newRow("shorter value over a long one")
      << true << QByteArray("[A]\nk=" + QByteArray(5000, 'x') + "\nj=1\n") << QByteArray("A")
      << QByteArray("k") << QByteArray("y") << QByteArray("[A]\nk=y\nj=1\n");
}

void TestIniFile::write() {
  QFETCH(bool, exists);
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, section);
  QFETCH(QByteArray, key);
  QFETCH(QByteArray, value);
  QFETCH(QByteArray, after);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  if (exists) WriteFile(path, Bytes(before));

  TIniFile ini(path);
  fixtures::WriteOneValue(ini, Bytes(section), Bytes(key), Bytes(value));
  QCOMPARE(QByteArray::fromStdString(ReadWholeFile(path)), after);
  // The object that wrote must also see its own write, through the same names, blanks included.
  QCOMPARE(ini.ReadString(Bytes(section), Bytes(key), kDefault), Bytes(value));
  // A successful write leaves no helper file in the folder, hidden ones included.
  QCOMPARE(Entries(dir), QStringList{"settings.ini"});
}

void TestIniFile::writeTruthValues() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  TIniFile ini(path);
  fixtures::WriteOneValue(ini, "General", "UseSubFolders", IniBool(true));
  fixtures::WriteOneValue(ini, "TextSearch1", "CaseSensitive", IniBool(false));
  QCOMPARE(ReadWholeFile(path),
           std::string("[General]\nUseSubFolders=1\n[TextSearch1]\nCaseSensitive=0\n"));
  fixtures::WriteOneValue(ini, "General", "UseSubFolders", IniBool(false));
  // The fallback is true, so false can only come from the stored 0 that replaced the earlier 1.
  QCOMPARE(ini.ReadBool("General", "UseSubFolders", true), false);
  QCOMPARE(ini.ReadBool("TextSearch1", "CaseSensitive", true), false);
}

void TestIniFile::roundTrip_data() {
  QTest::addColumn<QByteArray>("value");
  QByteArray longValue;
  // Runs through the 95 printable ASCII characters from the blank to ~ and starts again: i = 94
  // gives ~ and i = 95 the blank. No line break can occur, so the value is storable.
  for (int i = 0; i < 100000; ++i) longValue.append(char(' ' + i % 95));
  QTest::newRow("100000 characters") << longValue;
  QTest::newRow("blanks at both ends") << QByteArray("  C:\\Some Folder\\  ");
  QTest::newRow("only blanks") << QByteArray(" \t ");
  QTest::newRow("empty") << QByteArray("");
  QTest::newRow("= and brackets") << QByteArray("=[x]=;y");
  QTest::newRow("looks like a section") << QByteArray("[B]");
  QTest::newRow("bytes that are not UTF-8") << QByteArray("\xff\xfe\x80 caf\xe9");
}

void TestIniFile::roundTrip() {
  QFETCH(QByteArray, value);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  WriteFile(path, "[A]\nk=old\n[B]\nk=b\n");

  TIniFile writer(path);
  fixtures::WriteOneValue(writer, "A", "k", Bytes(value));
  // The second write has to carry the value of the first through another replacement of the file
  // without changing it.
  fixtures::WriteOneValue(writer, "A", "after", "1");
  QCOMPARE(QByteArray::fromStdString(writer.ReadString("A", "k", kDefault)), value);
  // A fresh object knows nothing of the writes and shows what is really on disk.
  const TIniFile reader(path);
  QCOMPARE(QByteArray::fromStdString(reader.ReadString("A", "k", kDefault)), value);
  QCOMPARE(reader.ReadString("A", "after", kDefault), std::string("1"));
  QCOMPARE(reader.ReadString("B", "k", kDefault), std::string("b"));
}

// A new file gets 0666 less the umask: 022 leaves 0644 and 077 leaves 0600. An existing file keeps
// its mode, so 0664 must survive a umask of 022, which would cut a newly created file to 0644.
void TestIniFile::writeMode_data() {
  QTest::addColumn<bool>("exists");
  QTest::addColumn<uint>("mode");
  QTest::addColumn<uint>("mask");
  QTest::addColumn<uint>("expected");
  QTest::newRow("new file, umask 022") << false << 0u << 022u << 0644u;
  QTest::newRow("new file, umask 077") << false << 0u << 077u << 0600u;
  QTest::newRow("existing 0600") << true << 0600u << 022u << 0600u;
  QTest::newRow("existing 0664 despite umask") << true << 0664u << 022u << 0664u;
}

void TestIniFile::writeMode() {
  QFETCH(bool, exists);
  QFETCH(uint, mode);
  QFETCH(uint, mask);
  QFETCH(uint, expected);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  if (exists) {
    WriteFile(path, "[A]\nk=1\n");
    // Set with chmod because the mode given at creation is cut by the umask.
    QVERIFY(chmod(path.c_str(), mode) == 0);
  }
  const mode_t oldMask = umask(mask);
  fixtures::WriteOneValue(TIniFile(path), "A", "k", "2");
  // The umask belongs to the whole process. It is put back before the checks, since a failing
  // check leaves the function at once and later tests would inherit the changed mask.
  umask(oldMask);
  struct stat st {};
  QVERIFY(stat(path.c_str(), &st) == 0);
  // The mask 07777 drops the file type from st_mode and keeps the permission and special bits.
  QCOMPARE(uint(st.st_mode & 07777), expected);
}

// The first four rows have a path that cannot be written. Those with the layout "file" have a good
// path, but a name or value that one line cannot hold.
void TestIniFile::writeFailure_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<QByteArray>("section");
  QTest::addColumn<QByteArray>("key");
  QTest::addColumn<QByteArray>("value");

  const auto row = [](const char* name, const char* layout, const QByteArray& section,
                      const QByteArray& key, const QByteArray& value) {
    QTest::newRow(name) << QString(layout) << section << key << value;
  };
  row("folder missing", "folder missing", "A", "k", "v");
  row("folder is a regular file", "under a file", "A", "k", "v");
  row("path is a folder", "folder", "A", "k", "v");
  row("path is a FIFO", "fifo", "A", "k", "v");
  row("value with LF", "file", "A", "k", "one\ntwo");
  row("value with CRLF", "file", "A", "k", "one\r\n[B]");
  // A lone CR ends a line when reading, so this value would come back as "one".
  row("value ending in CR", "file", "A", "k", "one\r");
  // Stored as "k=x=v", this would read back as key k with the value "x=v".
  row("key with =", "file", "A", "k=x", "v");
  row("empty key", "file", "A", "", "v");
  row("blank key", "file", "A", " \t", "v");
  row("key starting with ;", "file", "A", ";k", "v");
  // The blank in front is dropped from a key, so the bracket would be the first character and the
  // line could pass for a header.
  row("key starting with [", "file", "A", " [k", "v");
  row("key with LF", "file", "A", "k\nj", "v");
  row("section with ]", "file", "A]B", "k", "v");
  row("section with LF", "file", "A\nB", "k", "v");
}

void TestIniFile::writeFailure() {
  QFETCH(QString, layout);
  QFETCH(QByteArray, section);
  QFETCH(QByteArray, key);
  QFETCH(QByteArray, value);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string before = "; kept\n[A]\nk=old\n";
  std::string path = PathIn(dir, "settings.ini");
  if (layout == "file") WriteFile(path, before);
  if (layout == "folder missing") path = PathIn(dir, "gone/settings.ini");
  if (layout == "under a file") {
    WriteFile(PathIn(dir, "file"), before);
    path = PathIn(dir, "file/settings.ini");
  }
  if (layout == "folder") QVERIFY(mkdir(path.c_str(), 0755) == 0);
  if (layout == "fifo") QVERIFY(mkfifo(path.c_str(), 0644) == 0);
  // Taken after the layout is built and before the write, so the later comparison shows anything
  // that the failed write added or removed.
  const QStringList entries = Entries(dir);

  TIniFile ini(path);
  try {
    fixtures::WriteOneValue(ini, Bytes(section), Bytes(key), Bytes(value));
    QFAIL("the write did not raise");
  } catch (const EIniFileException& error) {
    // The message names the path whatever the cause, a bad key or value included.
    QCOMPARE(std::string(error.what()), "Unable to write to " + path);
  }
  QCOMPARE(Entries(dir), entries);
  if (layout == "file") QCOMPARE(ReadWholeFile(path), before);
  if (layout == "under a file") QCOMPARE(ReadWholeFile(PathIn(dir, "file")), before);
  // The folder standing at the path must stay empty as well: no helper file may be left inside it.
  if (layout == "folder") QVERIFY(QDir(QFile::decodeName(path.c_str())).isEmpty());
  if (layout == "folder missing") QVERIFY(!Exists(PathIn(dir, "gone")));
  struct stat st {};
  // The FIFO must still be one; a rename over it would have put a regular file in its place.
  if (layout == "fifo") QVERIFY(lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// The file size limit makes the write of the new file fail part-way, as a full disk does.
void TestIniFile::writeFailureWhenFileCannotGrow() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  const std::string before = "[A]\nk=old\n";
  WriteFile(path, before);

  const int status = WriteInChild(path, std::string(100000, 'x'), [] {
    // By default SIGXFSZ ends the process at the limit, and the helper would return -1. Ignored,
    // it lets the write fail with an error that the code under test can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The 100000 bytes of the value cannot fit into 4096, so the
    // new file stays incomplete.
    limit.rlim_cur = 4096;
    return setrlimit(RLIMIT_FSIZE, &limit) != 0 ? 3 : 0;
  });
  QCOMPARE(status, 0);
  QCOMPARE(ReadWholeFile(path), before);
  // The incomplete new file must have been removed after the failure.
  QCOMPARE(Entries(dir), QStringList{"settings.ini"});
}

void TestIniFile::writeValues_data() {
  // Triples of section, key and value, written in one call.
  QTest::addColumn<QList<QByteArray>>("values");
  QTest::addColumn<bool>("raises");
  QTest::addColumn<QByteArray>("after");
  // Must stay equal to the text of the same name in writeValues, which is what gets written; two
  // rows expect it back unchanged.
  const QByteArray before = "; kept\n[General]\nFileMask=a\n[Other]\ny=1\n";

  // y and FileMask are replaced where they stand. UseSubFolders and InitialFolder follow FileMask
  // in the order of the call, and the section TextSearch1 is added at the end with an empty value.
  QTest::newRow("keys old and new, sections old and new")
      << QList<QByteArray>{"General",    "UseSubFolders",
                           "1",          "General",
                           "FileMask",   "b*",
                           "General",    "InitialFolder",
                           "/",          "TextSearch1",
                           "TextToFind", "",
                           "Other",      "y",
                           "2"}
      << false
      << QByteArray(
             "; kept\n[General]\nFileMask=b*\nUseSubFolders=1\nInitialFolder=/\n[Other]\n"
             "y=2\n[TextSearch1]\nTextToFind=\n");
  // Names match without regard to case, so both triples mean one key. The line keeps the first
  // spelling, z, and takes the later value, 2.
  QTest::newRow("the same key twice: the later value")
      << QList<QByteArray>{"Other", "z", "1", "other", "Z", "2"} << false
      << QByteArray("; kept\n[General]\nFileMask=a\n[Other]\ny=1\nz=2\n");
  // One value that a line cannot hold: the others are written, and the call raises.
  QTest::newRow("a value with a line break is left out")
      << QList<QByteArray>{"General", "FileMask", "c*", "General", "InitialFolder",
                           "/a\nb/",  "Other",    "y",  "3"}
      << true << QByteArray("; kept\n[General]\nFileMask=c*\n[Other]\ny=3\n");
  QTest::newRow("a key that cannot be stored is left out")
      << QList<QByteArray>{"Other", "k=v", "1", "Other", "y", "4"} << true
      << QByteArray("; kept\n[General]\nFileMask=a\n[Other]\ny=4\n");
  QTest::newRow("nothing that can be stored")
      << QList<QByteArray>{"Other", "y", "5\r"} << true << before;
  // An empty batch is no error and leaves the file as it is.
  QTest::newRow("no values") << QList<QByteArray>{} << false << before;
}

void TestIniFile::writeValues() {
  QFETCH(QList<QByteArray>, values);
  QFETCH(bool, raises);
  QFETCH(QByteArray, after);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string before = "; kept\n[General]\nFileMask=a\n[Other]\ny=1\n";
  const std::string path = PathIn(dir, "settings.ini");
  const std::string single = PathIn(dir, "single.ini");
  WriteFile(path, before);
  WriteFile(single, before);
  std::vector<std::string> texts;
  for (const QByteArray& text : values) texts.push_back(Bytes(text));
  std::vector<TIniValue> batch;
  // Takes three texts at a time: 15 texts give triples at 0, 3, 6, 9 and 12. Adding 2 on the left
  // keeps the test right for an empty list, where subtracting from the unsigned size would wrap
  // around.
  for (std::size_t i = 0; i + 2 < texts.size(); i += 3) {
    batch.push_back({texts[i], texts[i + 1], texts[i + 2]});
  }

  TIniFile ini(path);
  bool raised = false;
  try {
    ini.WriteValues(batch);
  } catch (const EIniFileException& error) {
    raised = true;
    QCOMPARE(std::string(error.what()), "Unable to write to " + path);
  }
  // Catches both an exception that was not expected and one that did not come.
  QCOMPARE(raised, raises);
  QCOMPARE(QByteArray::fromStdString(ReadWholeFile(path)), after);
  QCOMPARE(Entries(dir), (QStringList{"settings.ini", "single.ini"}));

  // The same outcome as one write per value, those that cannot be stored refused.
  TIniFile one(single);
  for (const TIniValue& value : batch) {
    try {
      fixtures::WriteOneValue(one, value.Section, value.Key, value.Value);
    } catch (const EIniFileException&) {
      // A single write may be refused only in a row where the batch raised too.
      QVERIFY(raises);
    }
  }
  QCOMPARE(ReadWholeFile(single), ReadWholeFile(path));
}

// A settings file that the user may not write stays as it is, although its folder would let
// the rename replace it.
void TestIniFile::writeRefusedOnReadOnlyFile() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  const std::string before = "[A]\nk=old\n";
  WriteFile(path, before);
  QVERIFY(chmod(path.c_str(), 0444) == 0);
  const std::string folder = QFile::encodeName(dir.path()).toStdString();
  // QTemporaryDir gives access to its owner alone. Opened to all, the folder lets the user nobody
  // create and rename files in it, so the file's own mode is the one thing that can stop the
  // write.
  QVERIFY(chmod(folder.c_str(), 0777) == 0);

  // Root may write any file: the write is made as the user nobody then, who owns it.
  const int status = WriteInChild(path, "new", [&path] {
    // The order matters: after setuid the process is no longer root and could neither change the
    // owner nor the group. Without root the current user owns the file already and nothing has to
    // change.
    if (geteuid() == 0 &&
        (chown(path.c_str(), Nobody, Nobody) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
      return 3;
    }
    return 0;
  });
  QCOMPARE(status, 0);
  QCOMPARE(ReadWholeFile(path), before);
  QCOMPARE(Entries(dir), QStringList{"settings.ini"});
  struct stat st {};
  QVERIFY(stat(path.c_str(), &st) == 0);
  QCOMPARE(uint(st.st_mode & 07777), 0444u);
}

void TestIniFile::killedAtEachStep_data() {
  QTest::addColumn<int>("write");  // the write that is killed: 1 or 2
  QTest::addColumn<int>("step");
  const char* names[] = {"created", "written", "synced", "renamed"};
  for (int write = 1; write <= 2; ++write) {
    // step is compared with TReplaceStep as a number, so the names above must stay in the order of
    // the enumerators. Two writes with four steps give eight rows.
    for (int step = 0; step < 4; ++step) {
      QTest::addRow("write %d, after %s", write, names[step]) << write << step;
    }
  }
}

// A writer killed after each step of its first and its second write: the file is whole every
// time, the old one before the rename and the new one from it on.
void TestIniFile::killedAtEachStep() {
  QFETCH(int, write);
  QFETCH(int, step);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = PathIn(dir, "settings.ini");
  // Old and new contents have the same length and differ through 256 KiB, so a file mixed from
  // both, or cut short, cannot equal either.
  constexpr std::size_t kLength = 256 * 1024;
  const std::string head = "; kept\n[Other]\nx=1\n[Run]\nValue=";
  const std::string tail = "\nAfter=2\n";
  const auto fileOf = [&](char letter) { return head + std::string(kLength, letter) + tail; };
  WriteFile(path, fileOf('a'));

  // The child sends one byte through this pipe when it has stopped at the wanted step, so the
  // parent kills it there and not at a guessed moment.
  int ready[2];
  QVERIFY(pipe(ready) == 0);
  const pid_t pid = fork();
  QVERIFY(pid >= 0);
  if (pid == 0) {
    close(ready[0]);
    int writes = 0;
    SetReplaceStepObserver([&](TReplaceStep reached) {
      // Created is the first step of a replacement, so counting it numbers the writes. For write 2
      // and step 1 the whole first replacement passes by, the second raises the count to 2, and
      // its next step matches.
      if (reached == TReplaceStep::Created) ++writes;
      if (writes != write || static_cast<int>(reached) != step) return;
      // Stopped here until the test kills it.
      if (::write(ready[1], "r", 1) != 1) _exit(2);
      // pause returns after a handled signal, so the loop keeps the child in place until SIGKILL.
      for (;;) pause();
    });
    TIniFile ini(path);
    try {
      for (char letter = 'b'; letter <= 'c'; ++letter) {
        fixtures::WriteOneValue(ini, "Run", "Value", std::string(kLength, letter));
      }
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  // With this end left open in the parent, a child that exits early would not close the pipe, and
  // the parent would wait out the full 30 seconds.
  close(ready[1]);
  pollfd poller{ready[0], POLLIN, 0};
  char byte = 0;
  // If the child ends before the step, poll reports the closed pipe and read returns 0 bytes, so
  // reached is false.
  const bool reached = poll(&poller, 1, 30000) == 1 && ::read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  // The child is killed and collected before reached is checked, so a failed check leaves no
  // stopped process behind.
  kill(pid, SIGKILL);
  int status = 0;
  QCOMPARE(waitpid(pid, &status, 0), pid);
  QVERIFY2(reached, "the writer did not reach the step");
  QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  const bool renamed = static_cast<TReplaceStep>(step) == TReplaceStep::Renamed;
  // The file starts with a, and the writes put b and then c. Killed in write 2 before the rename,
  // it must still hold b ('a' + 2 - 1); from the rename on it holds c.
  const char letter = static_cast<char>('a' + write - (renamed ? 0 : 1));
  QCOMPARE(ReadWholeFile(path), fileOf(letter));
  // Before its rename the killed write leaves its hidden file behind, and nothing else.
  QCOMPARE(Entries(dir).size(), renamed ? 1 : 2);
}

// The generated main needs no display. The moc output is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
