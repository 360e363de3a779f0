// The main window's creation and destruction handlers and the settings file: first start,
// reading, writing back, where the file lies, and a file that cannot be written.
#include <sys/stat.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/Settings.h"
#include "app/Unit1.h"
#include "core/FindFile.h"
#include "platform/runtime/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowStyle.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/app/SettingsValues.h"
#include "tests/support/ui/AnswerModal.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ListBoxRows.h"

using fixtures::BoxAnswers;
using fixtures::Held;
using fixtures::Hold;
using fixtures::ScopedSettings;
using fixtures::TNine;

namespace {

// The exact bytes that building a form must leave behind when no settings file exists. The four
// search options stand at 1 here although the form that wrote them shows them clear, so this text
// can't be derived from the controls. The folder also comes before the filter, the reverse of the
// order in which an exit creates the file.
const QByteArray FirstStart =
    "[General]\nUseSubFolders=1\nInitialFolder=/\nFileMask=*\n"
    "[TextSearch1]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n"
    "[TextSearch2]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n";

// The collector's path when a form has not given it a folder: the current directory with a
// trailing delimiter. It is worked out at the time of the call, so a test that changed this
// process's directory after building the form would compare against the wrong folder.
std::string StartFolder() {
  return IncludeTrailingPathDelimiter(GetCurrentDir());
}

}  // namespace

// The tests lean on one cycle: building a TForm1 reads the settings file, or creates it, and
// destroying the form writes it back. That is why forms stand in inner blocks: the closing brace
// is the "exit", and checks on the written file have to come after it.
class TestSettings : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs these slots in the order of declaration, with initTestCase first. A slot ending
  // in _data fills the table for the slot of the same name, which then runs once per row.
  void initTestCase();
  void firstStart();
  void exitWritesAMissingFile();
  void roundTrip_data();
  void roundTrip();
  void truthValues_data();
  void truthValues();
  void readKeys_data();
  void readKeys();
  void unknownLinesKept();
  void folderBytesKept();
  void keptBytesReachFilterAndSearch();
  void markupShownAsPlainText();
  void pathFixedAtStart();
  void pathBesideProgram_data();
  void pathBesideProgram();
  void unwritable_data();
  void unwritable();
  void unwritableRealBoxes();

 private:
  fixtures::PrivateRuntimeDir runtime_;
};

// A failure here makes Qt Test skip the test functions that follow, so none of them runs without a
// valid runtime directory.
void TestSettings::initTestCase() {
  QVERIFY(runtime_.IsValid());
}

// Follows one form from a missing file to its exit and compares the file twice: while the form is
// alive, and after its destructor has run.
void TestSettings::firstStart() {
  ScopedSettings settings;
  BoxAnswers boxes;
  {
    TForm1 form;
    QCOMPARE(settings.Contents(), FirstStart);
    // The controls keep the form's values, not the ones just written.
    const TNine held = Held(form);
    QVERIFY(held.subfolders);
    QCOMPARE(held.filter, QStringLiteral("*"));
    QCOMPARE(held.folder, QStringLiteral("/"));
    QVERIFY(held.text1.isEmpty() && held.text2.isEmpty());
    QVERIFY(!held.case1 && !held.partial1 && !held.case2 && !held.partial2);
    QCOMPARE(form.ui.Label7->text(), QStringLiteral("Number Of Files In Directory: 0"));
    QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet1);
    QCOMPARE(form.ui.TextFileList->Count(), 0);
    QVERIFY(form.FindFile1->InSubFolders());
    // The collector gets the filter with ".txt" added, so the filter "*" becomes the mask "*.txt".
    QCOMPARE(form.FindFile1->FileMask(), std::string("*.txt"));
    QCOMPARE(form.FindFile1->Path(), std::string("/"));
  }
  // An exit without changes writes the form's values: the four options clear.
  QCOMPARE(settings.Contents(),
           QByteArray("[General]\nUseSubFolders=1\nInitialFolder=/\nFileMask=*\n"
                      "[TextSearch1]\nTextToFind=\nCaseSensitive=0\nPartialMatching=0\n"
                      "[TextSearch2]\nTextToFind=\nCaseSensitive=0\nPartialMatching=0\n"));
  QVERIFY(boxes.shown.empty());
}

// Shows that an exit can build the whole file from nothing, not just update lines that are already
// there.
void TestSettings::exitWritesAMissingFile() {
  ScopedSettings settings;
  {
    TForm1 form;
    // The unlink has to succeed, which also proves that building the form had created the file. It
    // must happen while the form is alive, so that the destructor finds no file.
    QVERIFY(unlink(settings.Path().c_str()) == 0);
    form.ui.Edit1->setText(QStringLiteral("one"));
  }
  // Created by the exit's writes, in their order: the filter before the folder.
  QCOMPARE(settings.Contents(),
           QByteArray("[General]\nUseSubFolders=1\nFileMask=*\nInitialFolder=/\n"
                      "[TextSearch1]\nTextToFind=one\nCaseSensitive=0\nPartialMatching=0\n"
                      "[TextSearch2]\nTextToFind=\nCaseSensitive=0\nPartialMatching=0\n"));
}

// Each row gives the subfolder switch, the filter and the folder, then a text and two options for
// each of the two searches.
void TestSettings::roundTrip_data() {
  QTest::addColumn<TNine>("values");
  QTest::newRow("plain") << TNine{false, "ab?",   "/tmp/texts/", "hello", true,
                                  false, "world", false,         true};
  // Each of the five switches is the opposite of the one in the row above, so a switch stuck at
  // one value fails in one of the two rows. The two options of a search also differ from each
  // other in both rows, which exposes a mix-up between them.
  QTest::newRow("the other way") << TNine{true, "", "/", "", false, true, "", true, false};
  // Blanks belong to the value: a reader that trimmed would turn "  x* " into "x*" and fail here.
  QTest::newRow("blanks at both ends")
      << TNine{true, "  x* ", " /tmp/a b/ ", "  one", true, true, "two  ", true, true};
  // All four texts are exactly 5000 characters long, for example 1 + 4998 + 1 for the last one.
  // The closing "z" and the closing blank would be the first things lost if a value were cut
  // short.
  QTest::newRow("5000 characters") << TNine{false,
                                            QString(5000, 'f'),
                                            "/" + QString(4999, 'd'),
                                            QString(4999, 'a') + "z",
                                            false,
                                            false,
                                            " " + QString(4998, 'b') + " ",
                                            false,
                                            false};
  // Values made of the file's own syntax. "FileMask=a=b" must be split at its first equals sign,
  // and a value that looks like a section header or a comment must not be taken for one, since it
  // stands after a key.
  QTest::newRow("format characters")
      << TNine{true, "a=b", "/x[1]/", "[TextSearch2]", false, true, "; not a comment", true, false};
  QTest::newRow("non-ASCII") << TNine{true,
                                      QString::fromUtf8("Gr\u00f6\u00dfe*"),
                                      QString::fromUtf8("/home/\u00e9t\u00e9/"),
                                      QString::fromUtf8("\u65e5\u672c"),
                                      true,
                                      false,
                                      QString::fromUtf8("caf\u00e9"),
                                      false,
                                      true};
}

// Uses two forms on one file: the first is given the values and writes them as it is destroyed,
// the second has to read the same values back.
void TestSettings::roundTrip() {
  QFETCH(TNine, values);
  ScopedSettings settings;
  {
    TForm1 form;
    Hold(form, values);
  }
  // Taken between the two forms, so it holds what the first exit wrote. Comparing it again at the
  // end shows that reading and writing back is stable.
  const QByteArray written = settings.Contents();
  {
    TForm1 form;
    const TNine read = Held(form);
    QCOMPARE(read.subfolders, values.subfolders);
    QCOMPARE(read.filter, values.filter);
    QCOMPARE(read.folder, values.folder);
    QCOMPARE(read.text1, values.text1);
    QCOMPARE(read.case1, values.case1);
    QCOMPARE(read.partial1, values.partial1);
    QCOMPARE(read.text2, values.text2);
    QCOMPARE(read.case2, values.case2);
    QCOMPARE(read.partial2, values.partial2);
    QCOMPARE(form.FindFile1->InSubFolders(), values.subfolders);
  }
  // Written back unchanged by the next exit.
  QCOMPARE(settings.Contents(), written);
}

// The rule behind the table: a switch is off when its value reads as a number equal to zero, and
// on otherwise. "$0" and "0X0" are hexadecimal zeros and give off. "0 " is not accepted as a
// number, so it falls back to the default, which is on, just as "yes", "false", an empty value and
// a missing key do.
void TestSettings::truthValues_data() {
  QTest::addColumn<bool>("present");
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<bool>("checked");
  QTest::newRow("1") << true << QByteArray("1") << true;
  QTest::newRow("0") << true << QByteArray("0") << false;
  QTest::newRow("2") << true << QByteArray("2") << true;
  QTest::newRow("-1") << true << QByteArray("-1") << true;
  QTest::newRow("0x1") << true << QByteArray("0x1") << true;
  QTest::newRow("$1F") << true << QByteArray("$1F") << true;
  QTest::newRow("00") << true << QByteArray("00") << false;
  QTest::newRow("0x0") << true << QByteArray("0x0") << false;
  QTest::newRow("0X0") << true << QByteArray("0X0") << false;
  QTest::newRow("$0") << true << QByteArray("$0") << false;
  QTest::newRow("-0") << true << QByteArray("-0") << false;
  QTest::newRow("leading blanks skipped") << true << QByteArray("  0") << false;
  QTest::newRow("trailing blank: no number") << true << QByteArray("0 ") << true;
  QTest::newRow("yes") << true << QByteArray("yes") << true;
  QTest::newRow("false") << true << QByteArray("false") << true;
  QTest::newRow("empty") << true << QByteArray("") << true;
  QTest::newRow("missing") << false << QByteArray() << true;
}

// Puts the same value behind all five switches at once, so one row checks them together. For "0x1"
// each line ends in "=0x1". When the key is to be missing, the file holds just the start folder.
void TestSettings::truthValues() {
  QFETCH(bool, present);
  QFETCH(QByteArray, value);
  QFETCH(bool, checked);
  std::string contents = "[General]\nInitialFolder=/\n";
  if (present) {
    const std::string line = "=" + value.toStdString() + "\n";
    contents = "[General]\nUseSubFolders" + line + "InitialFolder=/\n[TextSearch1]\nCaseSensitive" +
               line + "PartialMatching" + line + "[TextSearch2]\nCaseSensitive" + line +
               "PartialMatching" + line;
  }
  ScopedSettings settings(contents);
  TForm1 form;
  const TNine held = Held(form);
  QCOMPARE(held.subfolders, checked);
  QCOMPARE(held.case1, checked);
  QCOMPARE(held.partial1, checked);
  QCOMPARE(held.case2, checked);
  QCOMPARE(held.partial2, checked);
  QCOMPARE(form.FindFile1->InSubFolders(), checked);
}

// The "options" column stands for all four search options, which share one expected value in each
// row. The columns from "page" on show how far the form's setup got and what reached the
// collector.
void TestSettings::readKeys_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("text1");
  QTest::addColumn<bool>("subfolders");
  QTest::addColumn<bool>("options");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QString>("path");  // empty: the collector's own start folder

  // Without a blank at the end this is the text set by a completed setup. The text the form is
  // made with has one more blank, so the label tells whether setup ran to that point.
  const QString zero = QStringLiteral("Number Of Files In Directory: 0");
  // Every key missing: the reads' defaults, the four options checked.
  QTest::newRow("empty file") << QByteArray() << "*"
                              << "/"
                              << "" << true << true << "TabSheet1" << zero << "*.txt"
                              << "/";
  // A key that is present but empty differs from a missing one: the filter box stays empty instead
  // of showing "*". The collector still gets "*.txt", so an empty filter matches like "*".
  QTest::newRow("empty values") << QByteArray(
                                       "[General]\nFileMask=\nInitialFolder=/\n"
                                       "[TextSearch1]\nTextToFind=\n")
                                << ""
                                << "/"
                                << "" << true << true << "TabSheet1" << zero << "*.txt"
                                << "/";
  QTest::newRow("filter abc*") << QByteArray("[General]\nFileMask=abc*\nInitialFolder=/\n")
                               << "abc*"
                               << "/"
                               << "" << true << true << "TabSheet1" << zero << "abc*.txt"
                               << "/";
  // FormCreate stops: page 4, the form's count text, the collector as it was made, but its
  // subfolder switch follows the box.
  QTest::newRow("empty folder") << QByteArray(
                                       "[General]\nUseSubFolders=0\nFileMask=q*\nInitialFolder=\n")
                                << "q*"
                                << ""
                                << "" << false << true << "TabSheet3" << zero + " "
                                << "*.txt"
                                << "";
  // Setup runs to its end here, unlike with an empty folder: the first page is shown and the
  // folder's name stays in the label, but the collector keeps its own start folder.
  QTest::newRow("folder that does not exist")
      << QByteArray("[General]\nInitialFolder=/no/such/folder\n") << "*"
      << "/no/such/folder"
      << "" << true << true << "TabSheet1" << zero << "*.txt"
      << "";
  // Section and key names are matched without regard to case.
  QTest::newRow("names in another case")
      << QByteArray("[general]\nfilemask=n*\nINITIALFOLDER=/\n[textsearch1]\ntexttofind=t\n")
      << "n*"
      << "/"
      << "t" << true << true << "TabSheet1" << zero << "n*.txt"
      << "/";
  // The carriage return belongs to the line ending and is dropped, while the blanks before it are
  // kept: "TextToFind= t " followed by CRLF gives " t ".
  QTest::newRow("CRLF lines")
      << QByteArray(
             "[General]\r\nFileMask=c*\r\nInitialFolder=/\r\n[TextSearch1]\r\n"
             "TextToFind= t \r\nCaseSensitive=0\r\nPartialMatching=0\r\n"
             "[TextSearch2]\r\nCaseSensitive=0\r\nPartialMatching=0\r\n")
      << "c*"
      << "/"
      << " t " << true << false << "TabSheet1" << zero << "c*.txt"
      << "/";
}

// The row with empty contents still means a file that exists. Its options therefore come out
// checked, by the defaults for missing keys, whereas a start with no file at all leaves them
// clear.
void TestSettings::readKeys() {
  QFETCH(QByteArray, contents);
  QFETCH(QString, filter);
  QFETCH(QString, folder);
  QFETCH(QString, text1);
  QFETCH(bool, subfolders);
  QFETCH(bool, options);
  QFETCH(QString, page);
  QFETCH(QString, count);
  QFETCH(QString, mask);
  QFETCH(QString, path);
  ScopedSettings settings(contents.toStdString());
  BoxAnswers boxes;
  TForm1 form;
  const TNine held = Held(form);
  QCOMPARE(held.filter, filter);
  QCOMPARE(held.folder, folder);
  QCOMPARE(held.text1, text1);
  QCOMPARE(held.text2, QString());
  QCOMPARE(held.subfolders, subfolders);
  QCOMPARE(held.case1, options);
  QCOMPARE(held.partial1, options);
  QCOMPARE(held.case2, options);
  QCOMPARE(held.partial2, options);
  QCOMPARE(form.ui.PageControl1->currentWidget()->objectName(), page);
  QCOMPARE(form.ui.Label7->text(), count);
  QCOMPARE(form.FindFile1->InSubFolders(), subfolders);
  QCOMPARE(QString::fromStdString(form.FindFile1->FileMask()), mask);
  QCOMPARE(form.FindFile1->Path(), path.isEmpty() ? StartFolder() : path.toStdString());
  QVERIFY(boxes.shown.empty());
}

// The exit may add keys that the old file lacked, so the two files can't be compared as a whole.
// The test asks instead that the old lines appear in the new file in the same order, with other
// lines allowed in between. The stray "\r" and the blanks around "kept" have to survive too.
void TestSettings::unknownLinesKept() {
  const QByteArray original =
      "; kept by hand\n[Window]\nLeft=10\nnot a key line\r\n[General]\nExtra= kept \n"
      "FileMask=q*\n\n[TextSearch1]\nTextToFind=find me\n[Other]\nx=y\n";
  ScopedSettings settings(original.toStdString());
  { TForm1 form; }
  // Every line of the old file is still there, in its order and byte for byte.
  const QList<QByteArray> after = settings.Contents().split('\n');
  // The position in the new file, which moves forward only. Stepping past each match keeps two
  // equal lines of the old file, such as the empty ones, from being satisfied by a single line of
  // the new one.
  qsizetype at = 0;
  for (const QByteArray& line : original.split('\n')) {
    while (at < after.size() && after[at] != line) ++at;
    QVERIFY2(at < after.size(), line.constData());
    ++at;
  }
  // A second form reads the rewritten file, to show that the known keys can still be found among
  // the foreign lines.
  TForm1 form;
  QCOMPARE(form.ui.Edit3->text(), QStringLiteral("q*"));
  QCOMPARE(form.ui.Edit1->text(), QStringLiteral("find me"));
}

// The byte E9 followed by "/" is not valid UTF-8, so decoding turns it into a replacement
// character. Writing the folder back from the decoded text would put that character's bytes in the
// file, which is why the original bytes must be kept apart from the text on screen.
void TestSettings::folderBytesKept() {
  // A start folder whose name is not valid UTF-8 is shown decoded but kept byte for byte.
  const std::string folder = "/tmp/caf\xe9/";
  const QByteArray original =
      QByteArray("[General]\nInitialFolder=") + QByteArray::fromStdString(folder) + "\n";
  ScopedSettings settings(original.toStdString());
  { TForm1 form; }
  QVERIFY2(settings.Contents().contains(QByteArray("InitialFolder=") +
                                        QByteArray::fromStdString(folder) + "\n"),
           settings.Contents().constData());
}

// Carries undecodable bytes through the full path: from the file to the collector's mask, the file
// list, the search and back to the file.
void TestSettings::keptBytesReachFilterAndSearch() {
  // A filter and a search string read as bytes that are not UTF-8 list and find the files
  // that hold those bytes, and go back to the file unchanged.
  fixtures::TempDir folder;
  QVERIFY(fixtures::WriteFile(folder / "caf\xe9.txt", "un caf\xe9 noir"));
  // The counterpart that must not turn up: its name and text differ from the wanted ones in just
  // the one character.
  QVERIFY(fixtures::WriteFile(folder / "cafe.txt", "un cafe noir"));
  const std::string original =
      "[General]\nUseSubFolders=0\nFileMask=caf\xe9*\nInitialFolder=" + folder.Path() +
      "/\n[TextSearch1]\nTextToFind=caf\xe9\n";
  ScopedSettings settings(original);
  BoxAnswers boxes;
  {
    TForm1 form;
    // The edit shows the replacement character while the collector's mask on the next line still
    // holds E9. A mask built from the edit's text would not match the file's name.
    QCOMPARE(form.ui.Edit3->text(), QStringLiteral("caf\ufffd*"));
    QCOMPARE(form.FindFile1->FileMask(), std::string("caf\xe9*.txt"));
    // The list has to be filled before the search is started, since the second button looks for
    // the text in files that this click has listed.
    form.Button2Click();
    QCOMPARE(fixtures::PathsOf(*form.ui.TextFileList),
             QStringList{QString::fromStdString(folder / "caf\xe9.txt")});
    form.Button1Click();
    QCOMPARE(fixtures::PathsOf(*form.ui.HitList),
             QStringList{QString::fromStdString(folder / "caf\xe9.txt")});
  }
  QCOMPARE(fixtures::Texts(boxes.shown),
           QStringList{"Search Completed.  1 matching records found."});
  const QByteArray written = settings.Contents();
  QVERIFY2(written.contains("\nFileMask=caf\xe9*\n") && written.contains("\nTextToFind=caf\xe9\n"),
           written.constData());

  // Once the user changes a text, the edit holds what the user typed.
  {
    TForm1 form;
    // New text replaces the kept bytes, so é is now written as the two UTF-8 bytes C3 A9. Setting
    // the filter to the text it already shows is no change, so its single byte E9 stays.
    form.ui.Edit1->setText(QStringLiteral("caf\u00e9"));
    form.ui.Edit3->setText(form.ui.Edit3->text());
  }
  const QByteArray typed = settings.Contents();
  QVERIFY2(typed.contains("\nFileMask=caf\xe9*\n") && typed.contains("\nTextToFind=caf\xc3\xa9\n"),
           typed.constData());
}

void TestSettings::markupShownAsPlainText() {
  // A folder name that looks like markup is shown as the characters it holds.
  const QString folder = QStringLiteral("/tmp/<b>bold</b> &lt;x&gt;/");
  ScopedSettings settings("[General]\nInitialFolder=" + folder.toStdString() + "\n");
  TForm1 form;
  // QLabel returns the string it was given whatever its format, so this check alone would pass
  // even if the label rendered the markup. The accessible name below gives the text as displayed,
  // in which tags would be gone and "&lt;" would read "<".
  QCOMPARE(form.ui.txtFolder->text(), folder);
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form.ui.txtFolder);
  QVERIFY(label != nullptr);
  QCOMPARE(label->text(QAccessible::Name), folder);
}

// Works on a copy of this test program, because the child replaces its own file. The child's part
// is the "--settings-path-after-replace" branch of main.
void TestSettings::pathFixedAtStart() {
  // The program's file is replaced by a rename while it runs, as an update does: the
  // settings file stays the one beside it, not one named after the replaced file.
  fixtures::TempDir dir;
  const QString root = QString::fromStdString(dir.Path());
  const QString copy = root + "/bin/tool";
  QVERIFY(QDir().mkpath(root + "/bin"));
  QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
  // The child has to be able to run the copy, and to read it as well, since it copies its own
  // file.
  QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
  QProcess run;
  run.start(copy, {QStringLiteral("--settings-path-after-replace")});
  QVERIFY(run.waitForFinished(30000));
  // The child exits with 1 if it could not replace its file, so a failed replacement is not
  // mistaken for a wrong path.
  QCOMPARE(run.exitCode(), 0);
  QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()), root + "/bin/tool.ini");
}

// The last extension of the program's name is exchanged for ".ini", or ".ini" is added if there is
// none: "tool.new.exe" gives "tool.new.ini". A dot in the folder's name does not count, so
// "my.tools/tool" gives "my.tools/tool.ini".
void TestSettings::pathBesideProgram_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("settings");
  QTest::newRow("tool") << "bin/tool"
                        << "bin/tool.ini";
  QTest::newRow("tool.new") << "bin/tool.new"
                            << "bin/tool.ini";
  QTest::newRow("tool.new.exe") << "bin/tool.new.exe"
                                << "bin/tool.new.ini";
  QTest::newRow("dotted folder") << "my.tools/tool"
                                 << "my.tools/tool.ini";
}

void TestSettings::pathBesideProgram() {
  QFETCH(QString, program);
  QFETCH(QString, settings);
  // This program's own settings file, with no override: beside it, named after it.
  SetSettingsPathOverride({});
  const QString self = QCoreApplication::applicationFilePath();
  QCOMPARE(QString::fromStdString(SettingsPath()), self + ".ini");
  // Ties the test to the program's file name: it has to be built as test_settings, without an
  // extension.
  QVERIFY(QString::fromStdString(SettingsPath()).endsWith("/test_settings.ini"));

  // A copy of this program under another name reports where its file lies.
  fixtures::TempDir dir;
  const QString root = QString::fromStdString(dir.Path());
  const QString copy = root + "/" + program;
  QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
  QVERIFY(QFile::copy(self, copy));
  QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
  QProcess run;
  // The child starts in the folder above the program's own. A path built from the current
  // directory would give "tool.ini" directly under the root instead of beside the program.
  run.setWorkingDirectory(root);
  run.start(copy, {QStringLiteral("--settings-path")});
  QVERIFY(run.waitForFinished(30000));
  QCOMPARE(run.exitCode(), 0);
  QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()), root + "/" + settings);
}

void TestSettings::unwritable_data() {
  // What stands where the file or its folder should be.
  QTest::addColumn<QString>("kind");
  QTest::newRow("folder is a file") << "file as folder";
  QTest::newRow("folder missing") << "missing folder";
  QTest::newRow("file is a folder") << "folder as file";
}

// Both ends of a form's life try to write, so an unusable path has to give one message box when
// the form is built and another when it is destroyed.
void TestSettings::unwritable() {
  QFETCH(QString, kind);
  fixtures::TempDir dir;
  const std::string parent = dir / "program";
  if (kind == "file as folder") QVERIFY(fixtures::WriteFile(parent, "not a folder"));
  if (kind == "folder as file") QVERIFY(fixtures::MakeDir(parent));
  // In the "folder as file" case the settings path is the directory itself. In the other two the
  // path lies below a parent that is a plain file or does not exist.
  const std::string path = kind == "folder as file" ? parent : parent + "/tarnwick.ini";
  SetSettingsPathOverride(path);
  // The check macros return from the function on failure, so the reset hangs on a guard; otherwise
  // the override would leak into later tests. It is declared before the form and so runs after the
  // form's destructor, which still needs the override.
  const auto reset = qScopeGuard([] { SetSettingsPathOverride({}); });
  const std::string box = "Unable to write to " + path + ".";

  BoxAnswers boxes;
  {
    TForm1 form;
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].Text, box);
    QCOMPARE(boxes.shown[0].Caption, Application().Title());
    QCOMPARE(boxes.shown[0].Style, 0x10);
    // The rest of FormCreate was skipped.
    QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet3);
    QCOMPARE(form.ui.Label7->text(), QStringLiteral("Number Of Files In Directory: 0 "));
    QCOMPARE(form.ui.txtFolder->text(), QStringLiteral("/"));
    QCOMPARE(form.FindFile1->FileMask(), std::string("*.txt"));
    QCOMPARE(form.FindFile1->Path(), StartFolder());
  }
  QCOMPARE(boxes.shown.size(), std::size_t(2));
  QCOMPARE(boxes.shown[1].Text, box);
  QCOMPARE(boxes.shown[1].Caption, Application().Title());
  QCOMPARE(boxes.shown[1].Style, 0x10);
  // Nothing was created, and what stood there is untouched.
  if (kind == "file as folder") {
    QCOMPARE(fixtures::ReadWholeFile(parent), std::string("not a folder"));
  } else if (kind == "missing folder") {
    QVERIFY(!QFileInfo::exists(QString::fromStdString(parent)));
  } else {
    QVERIFY(QDir(QString::fromStdString(parent)).isEmpty());
  }
  // Hidden entries are listed as well, so a leftover temporary file with a leading dot would be
  // noticed.
  QCOMPARE(QDir(QString::fromStdString(dir.Path()))
               .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           kind == "missing folder" ? QStringList{} : QStringList{"program"});
}

// Does without BoxAnswers, so real QMessageBox windows open and are read and answered by a
// callback.
void TestSettings::unwritableRealBoxes() {
  // The folder's name looks like markup: the box shows the characters it holds.
  fixtures::TempDir dir;
  // The slash in "</b>" also separates folders, so the path runs through two directories, neither
  // of which exists, and the write fails.
  const std::string path = dir / "<b>missing</b> &amp;/tarnwick.ini";
  SetSettingsPathOverride(path);
  const auto reset = qScopeGuard([] { SetSettingsPathOverride({}); });
  // What is read from a box is copied here, because the checks run after the box has been
  // answered. The initial icon value of -1 matches no QMessageBox icon.
  struct TSeen {
    QString title, text, shown;
    int icon = -1;
    int buttons = 0;
  };
  QList<TSeen> seen;
  const auto answer = [&seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    // An unexpected modal window is closed without being recorded, so the test goes on and fails
    // at the count instead of waiting for an answer.
    if (box == nullptr) {
      modal->close();
      return;
    }
    // The name Qt gives to the label inside a message box. If it is not found, "shown" stays empty
    // and the comparison with the expected text fails.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QAccessibleInterface* text = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    seen << TSeen{box->windowTitle(), box->text(), text ? text->text(QAccessible::Name) : QString(),
                  int(box->icon()), int(box->standardButtons())};
    // Comes last because the click ends the box; everything needed from it has been read by then.
    box->button(QMessageBox::Ok)->click();
  };
  // Has to be set up before the form is built: the box opens inside the constructor, which does
  // not return until it has been answered. It is set up again before the reset for the box that
  // the destructor opens.
  fixtures::AnswerModal(answer);
  auto form = std::make_unique<TForm1>();
  QCOMPARE(seen.size(), 1);
  fixtures::AnswerModal(answer);
  form.reset();
  QCOMPARE(seen.size(), 2);
  const QString expected = QString::fromStdString("Unable to write to " + path + ".");
  for (const TSeen& box : seen) {
    QCOMPARE(box.title, QString::fromStdString(Application().Title()));
    QCOMPARE(box.text, expected);
    QCOMPARE(box.shown, expected);
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
  }
}

// Puts a copy of the program's own file in its place by a rename.
bool ReplaceOwnFile() {
  // The copy is made in the same folder, so the rename stays within one file system. std::rename
  // puts it in the place of the existing file in one step, whereas QFile::rename refuses to
  // overwrite.
  const QString self = QString::fromStdString(ExecutableFileName());
  const QString copy = self + ".new";
  return QFile::copy(self, copy) &&
         std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(self).constData()) == 0;
}

// With "--settings-path" the program only reports where its settings file lies; with
// "--settings-path-after-replace" it reports that after its own file has been replaced.
int main(int argc, char** argv) {
  // Handled before the application object exists, so the child process needs no window system. The
  // exact count and name let other arguments pass through to Qt Test.
  if (argc == 2 && std::strcmp(argv[1], "--settings-path") == 0) {
    // Written without a line end, because the parent compares the whole output with the expected
    // path.
    std::cout << SettingsPath() << std::flush;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--settings-path-after-replace") == 0) {
    // The path has to be fixed before the file is replaced; the order of these two calls is what
    // pathFixedAtStart checks.
    FixSettingsPath();
    if (!ReplaceOwnFile()) return 1;
    std::cout << SettingsPath() << std::flush;
    return 0;
  }
  // Must exist before the tests create widgets. The test object is declared after it and is
  // therefore destroyed first.
  TApplication application(argc, argv);
  UseWindowLook();
  TestSettings test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_settings.moc"
