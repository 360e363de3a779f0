// What the settings file can give the main window's creation and destruction: damaged,
// enormous, unreadable and read-only files, and a copy killed at each step of its writes. In
// every case the start and the exit end, nothing the file held is lost, and what the exit
// writes reads back at the next start.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "app/Settings.h"
#include "app/Unit1.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/ReplaceFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowStyle.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/HangGuard.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteOneValue.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/app/SettingsValues.h"
#include "tests/support/ui/BoxAnswers.h"

using fixtures::BoxAnswers;
using fixtures::Held;
using fixtures::Hold;
using fixtures::ScopedSettings;
using fixtures::Texts;
using fixtures::TNine;

namespace {

// What a start shows when the file holds none of the keys.
const TNine Defaults{true, "*", "/", "", true, true, "", true, true};
// What a first start shows: the window's own values.
const TNine FormValues{true, "*", "/", "", false, false, "", false, false};
// What the tests change the controls to before the exit.
const TNine Changed{false,         "n\xc3\xa9w*", "/a folder/with blanks/",
                    " first ",     false,         true,
                    "zweite=2 ;x", true,          false};

char* Describe(const TNine& v) {
  return QTest::toString(QStringLiteral("{%1, '%2', '%3', '%4', %5, %6, '%7', %8, %9}")
                             .arg(v.subfolders)
                             .arg(v.filter, v.folder, v.text1)
                             .arg(v.case1)
                             .arg(v.partial1)
                             .arg(v.text2)
                             .arg(v.case2)
                             .arg(v.partial2));
}

// The four texts of a file that holds all nine keys.
struct TFileValues {
  QByteArray mask, folder, text1, text2;
};

QByteArray FileOf(const TFileValues& v) {
  return "[General]\nUseSubFolders=1\nFileMask=" + v.mask + "\nInitialFolder=" + v.folder +
         "\n[TextSearch1]\nTextToFind=" + v.text1 + "\nCaseSensitive=0\nPartialMatching=0\n" +
         "[TextSearch2]\nTextToFind=" + v.text2 + "\nCaseSensitive=1\nPartialMatching=0\n";
}

QByteArray Garbage(qsizetype size) {
  QRandomGenerator random(20240611);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
  return bytes;
}

}  // namespace

namespace QTest {
template <>
char* toString(const TNine& values) {
  return Describe(values);
}
}  // namespace QTest

class TestFaultsSettings : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void damaged_data();
  void damaged();
  void enormous();
  void unreadable();
  void specialPath_data();
  void specialPath();
  void keptBytesFollowTheFile_data();
  void keptBytesFollowTheFile();
  void exitBytes_data();
  void exitBytes();
  void killedAtEveryStep_data();
  void killedAtEveryStep();
  void realProgramWritesAtExit();

 private:
  fixtures::PrivateRuntimeDir runtimeDir_;
};

void TestFaultsSettings::initTestCase() {
  QVERIFY(runtimeDir_.IsValid());
}

void TestFaultsSettings::damaged_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<TNine>("shown");
  // Bytes of the file that the exit must leave as they are.
  QTest::addColumn<QList<QByteArray>>("kept");

  TNine values = Defaults;
  QTest::newRow("empty") << QByteArray() << Defaults << QList<QByteArray>{};
  const QByteArray garbage = Garbage(65536);
  QTest::newRow("binary garbage") << garbage << Defaults << QList<QByteArray>{garbage};

  values = Defaults;
  values.subfolders = false;
  values.filter = "ab*";
  values.folder = "/tmp/no break";
  QTest::newRow("no final line break")
      << QByteArray("[General]\nUseSubFolders=0\nFileMask=ab*\nInitialFolder=/tmp/no break")
      << values << QList<QByteArray>{"[General]\n"};

  const TNine crlf{false, "c*", "/crlf/", "one", false, false, "two", false, false};
  QTest::newRow("CRLF line ends")
      << QByteArray(
             "[General]\r\nUseSubFolders=0\r\nFileMask=c*\r\nInitialFolder=/crlf/\r\n"
             "[TextSearch1]\r\nTextToFind=one\r\nCaseSensitive=0\r\nPartialMatching=0\r\n"
             "[TextSearch2]\r\nTextToFind=two\r\nCaseSensitive=0\r\nPartialMatching=0\r\n")
      << crlf
      << QList<QByteArray>{"[General]\r\nUseSubFolders=0\r\nFileMask=n\xc3\xa9w*\r\n",
                           "[TextSearch2]\r\nTextToFind=zweite=2 ;x\r\nCaseSensitive=1\r\n"};

  values = Defaults;
  values.filter = "first*";
  values.folder = "/second/";
  values.subfolders = false;
  values.text1 = "one";
  QTest::newRow("duplicate sections and keys")
      << QByteArray(
             "[General]\nFileMask=first*\nFileMask=second*\n[TextSearch1]\nTextToFind=one\n"
             "[general]\nInitialFolder=/second/\nUseSubFolders=0\n[TEXTSEARCH1]\n"
             "TextToFind=two\n")
      << values << QList<QByteArray>{"FileMask=second*\n", "[TEXTSEARCH1]\nTextToFind=two\n"};

  // A carriage return alone ends a line too, and the lines that the exit adds end in one.
  values = Defaults;
  values.subfolders = false;
  values.filter = "cr*";
  QTest::newRow("carriage returns alone")
      << QByteArray("[General]\rUseSubFolders=0\rFileMask=cr*\r") << values
      << QList<QByteArray>{"[General]\rUseSubFolders=0\rFileMask=" + Changed.filter.toUtf8() +
                           "\rInitialFolder=" + Changed.folder.toUtf8() + "\r[TextSearch1]\r"};

  // A byte-order mark that an editor put at the start is no part of the first line.
  values = Defaults;
  values.filter = "bom*";
  QTest::newRow("byte-order mark")
      << QByteArray("\xef\xbb\xbf[General]\nFileMask=bom*\n") << values
      << QList<QByteArray>{"\xef\xbb\xbf[General]\nFileMask=" + Changed.filter.toUtf8() + "\n"};

  values = Defaults;
  values.filter = "  spaced* ";
  static constexpr char head[] =
      "FileMask=outside*\n=no name\n[General\nFileMask=broken*\n; \0\0 nul bytes\n"
      "[General]\n  FileMask  =  spaced* \n";
  const QByteArray odd = QByteArray(head, sizeof head - 1) + QByteArray(1 << 20, 'x') + "\n";
  QTest::newRow("odd lines, NUL bytes, a long line")
      << odd << values
      << QList<QByteArray>{odd.left(odd.indexOf("[General]\n")), QByteArray(1 << 20, 'x')};
}

void TestFaultsSettings::damaged() {
  QFETCH(QByteArray, contents);
  QFETCH(TNine, shown);
  QFETCH(QList<QByteArray>, kept);
  ScopedSettings settings(contents.toStdString());
  BoxAnswers boxes;
  {
    TForm1 form;
    QCOMPARE(Held(form), shown);
    QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet1);
    Hold(form, Changed);
  }
  const QByteArray written = settings.Contents();
  for (const QByteArray& bytes : kept)
    QVERIFY2(written.contains(bytes), bytes.left(60).constData());
  {
    TForm1 form;
    QCOMPARE(Held(form), Changed);
  }
  QVERIFY(boxes.shown.empty());
}

void TestFaultsSettings::enormous() {
  // 100 MiB of lines the program does not know, its own sections after them: the start and
  // the exit end, every line stays, and the next start reads what the exit wrote.
  const QByteArray line = "Line0123456789=some value of junk text\n";
  QByteArray contents = "[Junk]\n";
  contents.reserve(100 << 20);
  qsizetype lines = 0;
  for (; contents.size() < (100 << 20); ++lines) contents += line;
  const QByteArray own =
      "[General]\nUseSubFolders=0\nFileMask=big*\nInitialFolder=/big/\n[TextSearch1]\n"
      "TextToFind=x\nCaseSensitive=0\nPartialMatching=0\n[TextSearch2]\nTextToFind=y\n"
      "CaseSensitive=0\nPartialMatching=0\n";
  contents += own;
  ScopedSettings settings(contents.toStdString());
  contents.clear();
  contents.squeeze();
  BoxAnswers boxes;
  QElapsedTimer clock;
  clock.start();
  auto form = std::make_unique<TForm1>();
  const qint64 started = clock.restart();
  QCOMPARE(Held(*form), (TNine{false, "big*", "/big/", "x", false, false, "y", false, false}));
  Hold(*form, Changed);
  form.reset();
  const qint64 ended = clock.elapsed();
  qInfo("100 MiB settings file: start %lld ms, exit %lld ms", started, ended);

  const QByteArray written = settings.Contents();
  QVERIFY(written.startsWith("[Junk]\n" + line));
  QCOMPARE(written.count(line), lines);
  QVERIFY(!written.contains(own));
  TForm1 again;
  QCOMPARE(Held(again), Changed);
  QVERIFY(boxes.shown.empty());
}

void TestFaultsSettings::unreadable() {
  // A settings file that the user may not read starts with the defaults, and the exit
  // refuses to replace it, with the error box, rather than lose its lines.
  ScopedSettings settings("[General]\nFileMask=kept*\n; the user's own notes\n");
  QCOMPARE(chmod(settings.Folder().c_str(), 0777), 0);
  QCOMPARE(chmod(settings.Path().c_str(), 0), 0);
  const QByteArray before = settings.Contents();
  BoxAnswers boxes;
  {
    const fixtures::AsNobody nobody;
    if (!nobody.Ok()) QSKIP("cannot act as the user nobody here");
    {
      TForm1 form;
      QCOMPARE(Held(form), Defaults);
      QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet1);
      QVERIFY(boxes.shown.empty());
    }
  }
  QCOMPARE(boxes.shown.size(), std::size_t{1});
  QCOMPARE(boxes.shown.front().Text, "Unable to write to " + settings.Path() + ".");
  QCOMPARE(boxes.shown.front().Style, MB_OK | MB_ICONERROR);
  QCOMPARE(settings.Contents(), before);
  QCOMPARE(QDir(QString::fromStdString(settings.Folder()))
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
           QStringList{"tarnwick.ini"});
}

void TestFaultsSettings::specialPath_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("a FIFO") << "fifo";
  QTest::newRow("a link to nowhere") << "dangling";
}

void TestFaultsSettings::specialPath() {
  // A FIFO reads as empty without waiting for a writer, and the exit refuses to replace it;
  // a link to nowhere counts as no file: the first start writes a file in its place.
  fixtures::TempDir dir;
  const std::string path = dir / "tarnwick.ini";
  QFETCH(QString, kind);
  if (kind == "fifo") QVERIFY(fixtures::MakeFifo(path));
  if (kind == "dangling") QVERIFY(fixtures::MakeLink("nowhere.ini", path));
  SetSettingsPathOverride(path);
  const auto reset = qScopeGuard([] { SetSettingsPathOverride({}); });
  BoxAnswers boxes;
  {
    const fixtures::HangGuard guard(60, "a start and an exit on a special settings path");
    TForm1 form;
    QCOMPARE(Held(form), kind == "fifo" ? Defaults : FormValues);
    Hold(form, Changed);
  }
  struct stat st {};
  QCOMPARE(lstat(path.c_str(), &st), 0);
  if (kind == "fifo") {
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(Texts(boxes.shown),
             QStringList{QString::fromStdString("Unable to write to " + path + ".")});
    return;
  }
  QVERIFY(S_ISREG(st.st_mode));
  QVERIFY(!QFileInfo::exists(QString::fromStdString(dir / "nowhere.ini")));
  QVERIFY(boxes.shown.empty());
  TForm1 again;
  QCOMPARE(Held(again), Changed);
}

void TestFaultsSettings::keptBytesFollowTheFile_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QByteArray>("read");  // what the object reads after the change
  QTest::newRow("written by another object") << "other" << QByteArray("2");
  QTest::newRow("rewritten in place, same size") << "in place" << QByteArray("3");
  QTest::newRow("deleted") << "deleted" << QByteArray("default");
  QTest::newRow("replaced by a folder") << "folder" << QByteArray("default");
  QTest::newRow("permission bits changed") << "mode" << QByteArray("1");
}

void TestFaultsSettings::keptBytesFollowTheFile() {
  // An object keeps the bytes it read, and reads the file again once it has changed.
  QFETCH(QString, change);
  QFETCH(QByteArray, read);
  fixtures::TempDir dir;
  const std::string path = dir / "s.ini";
  QVERIFY(fixtures::WriteFile(path, "[A]\nk=1\n"));
  TIniFile ini(path);
  QCOMPARE(ini.ReadString("A", "k", "default"), std::string("1"));
  if (change == "other") fixtures::WriteOneValue(TIniFile(path), "A", "k", "2");
  if (change == "in place") {
    QVERIFY(fixtures::WriteFile(path, "[A]\nk=3\n"));
    const timespec times[2] = {{1, 0}, {1, 0}};
    QCOMPARE(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  if (change == "deleted") QCOMPARE(unlink(path.c_str()), 0);
  if (change == "folder") QVERIFY(unlink(path.c_str()) == 0 && fixtures::MakeDir(path));
  if (change == "mode") QCOMPARE(chmod(path.c_str(), 0640), 0);
  QCOMPARE(QByteArray::fromStdString(ini.ReadString("A", "k", "default")), read);

  // A write goes on from what the file holds now, and keeps its permission bits.
  if (change == "folder") {
    QVERIFY_THROWS_EXCEPTION(EIniFileException, fixtures::WriteOneValue(ini, "A", "j", "new"));
    return;
  }
  fixtures::WriteOneValue(ini, "A", "j", "new");
  const std::string kept = read == "default" ? "" : "k=" + read.toStdString() + "\n";
  QCOMPARE(fixtures::ReadWholeFile(path),
           (kept.empty() ? "[A]\nj=new\n" : "[A]\n" + kept + "j=new\n"));
  struct stat st {};
  QCOMPARE(stat(path.c_str(), &st), 0);
  if (change == "mode") QCOMPARE(st.st_mode & 0777, mode_t{0640});
}

void TestFaultsSettings::exitBytes_data() {
  QTest::addColumn<QByteArray>("before");
  // What the user does before the exit: nothing, "new text" typed as the first search string,
  // or that and a folder with a line break chosen.
  QTest::addColumn<QString>("change");
  // "read-only file" (mode 0444) or "read-only folder" (mode 0555): the user may not write.
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QByteArray>("after");
  QTest::addColumn<bool>("errorBox");

  QTest::newRow("CR LF, keys missing")
      << QByteArray(
             "[General]\r\nUseSubFolders=0\r\nFileMask=*\r\nInitialFolder=/\r\n"
             "[TextSearch1]\r\nTextToFind=a\r\n")
      << ""
      << ""
      << QByteArray(
             "[General]\r\nUseSubFolders=0\r\nFileMask=*\r\nInitialFolder=/\r\n"
             "[TextSearch1]\r\nTextToFind=a\r\nCaseSensitive=1\r\nPartialMatching=1\r\n"
             "[TextSearch2]\r\nTextToFind=\r\nCaseSensitive=1\r\nPartialMatching=1\r\n")
      << false;
  // The lone CR ends InitialFolder's line: "b" is a line of its own, which stays.
  QTest::newRow("lone CR")
      << QByteArray("[General]\rFileMask=cr*\rInitialFolder=/a\rb\r") << ""
      << ""
      << QByteArray(
             "[General]\rFileMask=cr*\rInitialFolder=/a\rUseSubFolders=1\rb\r"
             "[TextSearch1]\rTextToFind=\rCaseSensitive=1\rPartialMatching=1\r"
             "[TextSearch2]\rTextToFind=\rCaseSensitive=1\rPartialMatching=1\r")
      << false;
  QTest::newRow("byte-order mark")
      << QByteArray("\xef\xbb\xbf[General]\nFileMask=bom*\n") << ""
      << ""
      << QByteArray(
             "\xef\xbb\xbf[General]\nFileMask=bom*\nUseSubFolders=1\nInitialFolder=/\n"
             "[TextSearch1]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n"
             "[TextSearch2]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n")
      << false;
  const QByteArray latin = "caf\xe9 \xff\x80";
  for (const auto& [name, values] : std::initializer_list<std::pair<const char*, TFileValues>>{
           {"non-UTF-8 FileMask", {latin + "*", "/", "", ""}},
           {"non-UTF-8 InitialFolder", {"*", "/tmp/" + latin + "/", "", ""}},
           {"non-UTF-8 TextSearch1", {"*", "/", latin, ""}},
           {"non-UTF-8 TextSearch2", {"*", "/", "", latin}}}) {
    QTest::newRow(name) << FileOf(values) << ""
                        << "" << FileOf(values) << false;
  }
  const TFileValues plain{"p*", "/", "old text", "second"};
  TFileValues typed = plain;
  typed.text1 = "new text";
  QTest::newRow("read-only file") << FileOf(plain) << "text1"
                                  << "read-only file" << FileOf(plain) << true;
  QTest::newRow("read-only folder") << FileOf(plain) << "text1"
                                    << "read-only folder" << FileOf(plain) << true;
  // The folder cannot be kept; every other value is written.
  QTest::newRow("a line break in a chosen folder") << FileOf(plain) << "chosen folder"
                                                   << "" << FileOf(typed) << true;
}

void TestFaultsSettings::exitBytes() {
  QFETCH(QByteArray, before);
  QFETCH(QString, change);
  QFETCH(QString, setup);
  QFETCH(QByteArray, after);
  QFETCH(bool, errorBox);
  ScopedSettings settings(before.toStdString());
  if (setup == "read-only file") {
    QCOMPARE(chmod(settings.Folder().c_str(), 0777), 0);
    QCOMPARE(chmod(settings.Path().c_str(), 0444), 0);
  }
  if (setup == "read-only folder") QCOMPARE(chmod(settings.Folder().c_str(), 0555), 0);
  SetFolderChooserAnswerer([](std::string_view) { return std::string("/tmp/a\nb/"); });
  const auto reset = qScopeGuard([] { SetFolderChooserAnswerer(nullptr); });
  BoxAnswers boxes;
  {
    // Root may write anything: the refusals are checked as another user.
    std::optional<fixtures::AsNobody> nobody;
    if (!setup.isEmpty()) nobody.emplace();
    if (nobody && !nobody->Ok()) QSKIP("cannot act as the user nobody here");
    TForm1 form;
    QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet1);
    if (change == "chosen folder") form.btnOpenFolderClick();
    if (!change.isEmpty()) form.ui.Edit1->setText(QStringLiteral("new text"));
  }
  QCOMPARE(settings.Contents(), after);
  const QStringList expected =
      errorBox ? QStringList{QString::fromStdString("Unable to write to " + settings.Path() + ".")}
               : QStringList{};
  QCOMPARE(Texts(boxes.shown), expected);
  QCOMPARE(QDir(QString::fromStdString(settings.Folder()))
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
           QStringList{"tarnwick.ini"});
  struct stat st {};
  QCOMPARE(stat(settings.Path().c_str(), &st), 0);
  QCOMPARE(st.st_mode & 0777, setup == "read-only file" ? mode_t{0444} : mode_t{0644});
}

namespace {

// The steps of one replacement of the settings file, by name.
const std::pair<const char*, TReplaceStep> Steps[] = {{"Created", TReplaceStep::Created},
                                                      {"Written", TReplaceStep::Written},
                                                      {"Synced", TReplaceStep::Synced},
                                                      {"Renamed", TReplaceStep::Renamed}};

// A file with truth values that the exit rewrites ("-1" becomes "1") and lines it keeps.
const QByteArray BeforeKill =
    "; kept\r\n[General]\r\nUseSubFolders=-1\r\nFileMask=k*\r\nInitialFolder=/nowhere/\r\n"
    "[Other]\nx=y\n[TextSearch1]\nTextToFind=killed\nCaseSensitive=0x0\nPartialMatching=$1\n"
    "[TextSearch2]\nTextToFind=\nCaseSensitive=00\nPartialMatching=+7\n";
// What the exit writes over it with the values Changed.
const QByteArray AfterKilledExit =
    "; kept\r\n[General]\r\nUseSubFolders=0\r\nFileMask=n\xc3\xa9w*\r\n"
    "InitialFolder=/a folder/with blanks/\r\n[Other]\nx=y\n[TextSearch1]\nTextToFind= first \n"
    "CaseSensitive=0\nPartialMatching=1\n[TextSearch2]\nTextToFind=zweite=2 ;x\n"
    "CaseSensitive=1\nPartialMatching=0\n";
const QByteArray FirstStartFile =
    "[General]\nUseSubFolders=1\nInitialFolder=/\nFileMask=*\n"
    "[TextSearch1]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n"
    "[TextSearch2]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n";

// The environment of a copy of the program: offscreen, with a runtime folder of its own.
QProcessEnvironment ProgramEnvironment(const QTemporaryDir& runtime) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  return environment;
}

// The child's part of killedAtEveryStep: the window's creation ("start", on a missing file)
// or its exit ("exit", with the values Changed) kills the process at the named step.
int RunKilledAt(int argc, char** argv) {
  const std::string phase = argv[2];
  const std::string step = argv[3];
  TApplication application(argc, argv);
  SetSettingsPathOverride(argv[4]);
  SetMessageBoxAnswerer([](const TShownBox&) { return IDOK; });
  const auto named = std::find_if(std::begin(Steps), std::end(Steps),
                                  [&step](const auto& entry) { return step == entry.first; });
  if (named == std::end(Steps)) return 2;
  const auto killAt = [target = named->second](TReplaceStep reached) {
    if (reached == target) raise(SIGKILL);
  };
  if (phase == "start") SetReplaceStepObserver(killAt);
  {
    TForm1 form;
    Hold(form, Changed);
    SetReplaceStepObserver(killAt);
  }
  return 3;
}

}  // namespace

void TestFaultsSettings::killedAtEveryStep_data() {
  QTest::addColumn<QString>("phase");
  QTest::addColumn<QString>("step");
  for (const char* phase : {"start", "exit"}) {
    for (const auto& [step, value] : Steps) {
      QTest::addRow("%s, killed after %s", phase, step) << phase << step;
    }
  }
}

void TestFaultsSettings::killedAtEveryStep() {
  // A copy of this test, as the program, killed at each step of the replacement that the
  // first start and the exit make: the file is whole, old or new, every time.
  QFETCH(QString, phase);
  QFETCH(QString, step);
  fixtures::TempDir dir;
  const std::string path = dir / "tarnwick.ini";
  const bool exit = phase == "exit";
  if (exit) QVERIFY(fixtures::WriteFile(path, BeforeKill.toStdString()));
  QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  const QProcessEnvironment environment = ProgramEnvironment(runtime);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--killed-at"), phase, step, QString::fromStdString(path)});
  QVERIFY(child.waitForFinished(30000));
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);
  QCOMPARE(child.exitCode(), SIGKILL);

  const bool renamed = step == "Renamed";
  const QByteArray old = exit ? BeforeKill : QByteArray();
  const QByteArray now = QByteArray::fromStdString(fixtures::ReadWholeFile(path));
  QCOMPARE(now, renamed ? (exit ? AfterKilledExit : FirstStartFile) : old);
  QCOMPARE(QFileInfo::exists(QString::fromStdString(path)), exit || renamed);
  // Only a write killed before its rename leaves its hidden file behind.
  const QStringList left =
      QDir(QString::fromStdString(dir.Path()))
          .entryList({QStringLiteral(".tarnwick.ini.tmp-*")}, QDir::Files | QDir::Hidden);
  QCOMPARE(left.size(), renamed ? 0 : 1);

  // The next start reads what the killed one left, and ends normally.
  SetSettingsPathOverride(path);
  const auto reset = qScopeGuard([] { SetSettingsPathOverride({}); });
  BoxAnswers boxes;
  {
    TForm1 form;
    const TNine shown =
        exit ? (renamed ? Changed
                        : TNine{true, "k*", "/nowhere/", "killed", false, true, "", false, true})
             : (renamed ? Defaults : FormValues);
    QCOMPARE(Held(form), shown);
  }
  QVERIFY(boxes.shown.empty());
}

void TestFaultsSettings::realProgramWritesAtExit() {
  // The real program, told to end once it is up (SIGTERM, as at log-off), writes the values
  // it read at its exit, in one replacement that keeps every other line.
  fixtures::TempDir dir;
  const std::string bin = dir / "bin";
  QVERIFY(fixtures::MakeDir(bin));
  const QString program = QString::fromStdString(bin + "/tarnwick");
  QVERIFY(QFile::copy(QStringLiteral(TARNWICK_PROGRAM), program));
  QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const std::string ini = bin + "/tarnwick.ini";
  QVERIFY(fixtures::WriteFile(ini, BeforeKill.toStdString()));
  QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  const QProcessEnvironment environment = ProgramEnvironment(runtime);
  QProcess copy;
  copy.setProcessEnvironment(environment);
  copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  copy.setStandardOutputFile(QProcess::nullDevice());
  copy.start(program, {});
  QVERIFY(copy.waitForStarted(10000));
  // Up: its activation socket exists once its window's creation has begun.
  const QDir folder(runtime.path());
  QTRY_VERIFY_WITH_TIMEOUT(
      !folder.entryList({QStringLiteral("*.socket")}, QDir::System | QDir::Files).isEmpty(), 15000);
  copy.terminate();
  QVERIFY(copy.waitForFinished(15000));
  QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
  QCOMPARE(copy.exitCode(), 0);
  QCOMPARE(QByteArray::fromStdString(fixtures::ReadWholeFile(ini)),
           QByteArray("; kept\r\n[General]\r\nUseSubFolders=1\r\nFileMask=k*\r\n"
                      "InitialFolder=/nowhere/\r\n[Other]\nx=y\n[TextSearch1]\n"
                      "TextToFind=killed\nCaseSensitive=0\nPartialMatching=1\n[TextSearch2]\n"
                      "TextToFind=\nCaseSensitive=0\nPartialMatching=1\n"));
}

// With "--killed-at PHASE STEP SETTINGS" this program only runs the part of killedAtEveryStep
// that is killed.
int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--killed-at") == 0) return RunKilledAt(argc, argv);
  TApplication application(argc, argv);
  UseWindowLook();
  TestFaultsSettings test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_faults_settings.moc"
