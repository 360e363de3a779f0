// Path routines: extension change, trailing delimiter, folder test, current folder, full names.
#include <unistd.h>

#include <QTest>
#include <string>

#include "platform/runtime/Paths.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

// Checks the path routines, partly on plain text and partly on real folders. The extension and
// delimiter tests run from tables whose names are never created on disk, while the folder test
// first builds files, folders and links. The last test moves the current folder, which belongs to
// the whole process, so it notes the starting folder and goes back there at its end.
class TestPaths : public QObject {
  Q_OBJECT

 private slots:
  void changeFileExt_data();
  void changeFileExt();
  void trailingDelimiter_data();
  void trailingDelimiter();
  void directoryExists();
  void currentDirAndExpand();
};

void TestPaths::changeFileExt_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QByteArray>("ext");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("tool.exe") << QByteArray("tool.exe") << QByteArray(".ini")
                            << QByteArray("tool.ini");
  // Only the part from the last dot on is replaced.
  QTest::newRow("tool.new.exe") << QByteArray("tool.new.exe") << QByteArray(".ini")
                                << QByteArray("tool.new.ini");
  QTest::newRow("tool") << QByteArray("tool") << QByteArray(".ini") << QByteArray("tool.ini");
  // The dot belongs to a folder, not to the file name. A search for the last dot that ignored the
  // slash would cut here and give "/a.ini".
  QTest::newRow("/a.b/tool") << QByteArray("/a.b/tool") << QByteArray(".ini")
                             << QByteArray("/a.b/tool.ini");
  QTest::newRow("/a.b/tool.exe") << QByteArray("/a.b/tool.exe") << QByteArray(".ini")
                                 << QByteArray("/a.b/tool.ini");
  QTest::newRow("/usr/bin/tarnwick") << QByteArray("/usr/bin/tarnwick") << QByteArray(".ini")
                                     << QByteArray("/usr/bin/tarnwick.ini");
  // A lone final dot counts as the extension and is replaced; appending instead would give
  // "tool..ini".
  QTest::newRow("trailing dot") << QByteArray("tool.") << QByteArray(".ini")
                                << QByteArray("tool.ini");
  // An empty extension takes the dot away as well.
  QTest::newRow("empty ext") << QByteArray("tool.exe") << QByteArray("") << QByteArray("tool");
  QTest::newRow("empty name") << QByteArray("") << QByteArray(".ini") << QByteArray(".ini");
}

void TestPaths::changeFileExt() {
  QFETCH(QByteArray, name);
  QFETCH(QByteArray, ext);
  QFETCH(QByteArray, expected);
  QCOMPARE(QByteArray::fromStdString(ChangeFileExt(name.toStdString(), ext.toStdString())),
           expected);
}

void TestPaths::trailingDelimiter_data() {
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("no delimiter") << QByteArray("/home/user") << QByteArray("/home/user/");
  QTest::newRow("one delimiter") << QByteArray("/home/user/") << QByteArray("/home/user/");
  QTest::newRow("root") << QByteArray("/") << QByteArray("/");
  // An empty path turns into the root, so callers for whom empty means "no folder" have to test
  // for that before the call.
  QTest::newRow("empty") << QByteArray("") << QByteArray("/");
  QTest::newRow("relative") << QByteArray("a") << QByteArray("a/");
  // Only the last character is looked at; repeated delimiters are not merged.
  QTest::newRow("two delimiters kept") << QByteArray("/a//") << QByteArray("/a//");
  // The C++ literal stands for three characters, "/a\". The backslash is an ordinary name
  // character here, so a slash is still added.
  QTest::newRow("backslash is a character") << QByteArray("/a\\") << QByteArray("/a\\/");
  // A UTF-8 name ending in a byte that is no delimiter.
  QTest::newRow("utf-8 end") << QByteArray("/caf\xC3\xA9") << QByteArray("/caf\xC3\xA9/");
}

void TestPaths::trailingDelimiter() {
  QFETCH(QByteArray, path);
  QFETCH(QByteArray, expected);
  QCOMPARE(QByteArray::fromStdString(IncludeTrailingPathDelimiter(path.toStdString())), expected);
}

void TestPaths::directoryExists() {
  fixtures::TempDir dir;
  QVERIFY(dir.IsValid());
  QVERIFY(fixtures::WriteFile(dir / "file", "x"));
  QVERIFY(fixtures::MakeDir(dir / "sub"));
  // A relative link target is resolved from the folder holding the link, so "sub" is found
  // whatever the current folder is.
  QVERIFY(fixtures::MakeLink("sub", dir / "link-sub"));
  QVERIFY(fixtures::MakeLink("file", dir / "link-file"));
  // Nothing named "none" is created, which leaves this link dangling.
  QVERIFY(fixtures::MakeLink("none", dir / "link-none"));
  QVERIFY(DirectoryExists(dir.Path()));
  QVERIFY(DirectoryExists(dir.Path() + "/"));
  QVERIFY(DirectoryExists(dir / "sub"));
  // Links are followed: the answer depends on the target, so this link counts as a folder and
  // link-file below does not.
  QVERIFY(DirectoryExists(dir / "link-sub"));
  QVERIFY(DirectoryExists("/"));
  QVERIFY(!DirectoryExists(dir / "file"));
  QVERIFY(!DirectoryExists(dir / "link-file"));
  QVERIFY(!DirectoryExists(dir / "link-none"));
  QVERIFY(!DirectoryExists(dir / "missing"));
  QVERIFY(!DirectoryExists(""));
}

void TestPaths::currentDirAndExpand() {
  fixtures::TempDir dir;
  QVERIFY(dir.IsValid());
  const std::string before = GetCurrentDir();
  QVERIFY(!before.empty());
  char resolved[PATH_MAX];
  // The temporary path may itself run through links, while the system reports the current folder
  // with links resolved. Comparing with the unresolved path could fail although the routine is
  // right.
  QVERIFY(realpath(dir.Path().c_str(), resolved) != nullptr);
  QCOMPARE(chdir(resolved), 0);
  QCOMPARE(QByteArray::fromStdString(GetCurrentDir()), QByteArray(resolved));
  // The file does not exist; the name is completed without needing it.
  QCOMPARE(QByteArray::fromStdString(ExpandFileName("name.txt")),
           QByteArray(resolved) + "/name.txt");
  QCOMPARE(QByteArray::fromStdString(ExpandFileName("/abs/name.txt")), QByteArray("/abs/name.txt"));
  QCOMPARE(chdir("/"), 0);
  QCOMPARE(QByteArray::fromStdString(GetCurrentDir()), QByteArray("/"));
  // The root already ends in a slash, so simply joining with another one would give "//etc".
  QCOMPARE(QByteArray::fromStdString(ExpandFileName("etc")), QByteArray("/etc"));
  // An empty name stays empty: it names no entry.
  QCOMPARE(QByteArray::fromStdString(ExpandFileName("")), QByteArray());
  // A removed current folder cannot be read: a relative name is not made one below the root.
  const std::string gone = dir.Path() + "/gone";
  QVERIFY(fixtures::MakeDir(gone));
  QCOMPARE(chdir(gone.c_str()), 0);
  // Linux lets a process remove its own empty current folder. Asking for the current folder then
  // fails, which GetCurrentDir reports as an empty string.
  QCOMPARE(rmdir(gone.c_str()), 0);
  QCOMPARE(QByteArray::fromStdString(GetCurrentDir()), QByteArray());
  // Joining the empty folder, a slash and the name would give "/etc", a different and existing
  // entry. The name therefore comes back unchanged.
  QCOMPARE(QByteArray::fromStdString(ExpandFileName("etc")), QByteArray("etc"));
  // The process stands in a removed folder until this line, and relative names lead nowhere from
  // there.
  QCOMPARE(chdir(before.c_str()), 0);
}

QTEST_APPLESS_MAIN(TestPaths)
#include "tst_Paths.moc"
