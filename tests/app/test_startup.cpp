// The program's start-up and shutdown, run whole by RunProgram (which makes the application
// object itself): the order of the steps, what holds at each of them, the settings file
// written at exit, and a second copy that ends without showing a window.
#include <QResource>
#include <QTest>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "app/splashform.h"
#include "app/viewAbout.h"
#include "platform/runtime/NamedMutex.h"
#include "platform/ui/Application.h"
#include "platform/ui/LifecycleTrace.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneInstance.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/BoxAnswers.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string InstanceMutexName =
    TabfOneInstance::MutexBaseName("Tarnwick", "tarnwick") + "Default";

// True when another holder owns the instance mutex.
bool InstanceMutexHeld() {
  bool existed = false;
  const std::optional<TNamedMutex> probe = TNamedMutex::CreateOwned(InstanceMutexName, existed);
  return probe && existed;
}

// The steps of a run from its start to its exit, in order.
const QStringList RunSteps{"splash shown",        "splash freed",           "title set",
                           "acTrayIcon1 loaded",  "abfOneInstance1 loaded", "FormCreate done",
                           "main window created", "about window created",   "main window shown",
                           "message loop ended",  "main window hidden",     "FormDestroy done",
                           "tray icon removed",   "instance mutex released"};

// What a run recorded: its steps and what held at some of them.
struct TRun {
  QStringList steps;
  QString titleWhileSplash;
  bool splashVisible = false;
  bool splashGoneAfterFree = false;
  Clock::duration splashHeld{};
  QString titleWhenShown;
  bool mainFormIsForm1 = false;
  bool shownVisible = false;
  bool aboutHidden = false;
  bool hiddenWhenHidden = false;
  QByteArray settingsWhenHidden;
  QByteArray settingsAfterFormDestroy;
  bool mutexHeldAfterTray = false;
};

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void startAndExitInOrder();
  void damagedSplashPicture();
  void secondCopyEndsWithoutWindow();

 private:
  // Runs the program on the settings file; with terminate, File > Exit is asked for as soon
  // as the about window exists.
  int Run(TRun& run, bool terminate);

  fixtures::PrivateRuntimeDir runtime_;
  fixtures::TempDir folder_;
  std::string settingsPath_;
};

void TestStartup::initTestCase() {
  QVERIFY(runtime_.IsValid());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  settingsPath_ = folder_ / "tarnwick.ini";
  SetSettingsPathOverride(settingsPath_);
}

void TestStartup::cleanup() {
  SetTraceRecorder(nullptr);
  unlink(settingsPath_.c_str());
}

int TestStartup::Run(TRun& run, bool terminate) {
  Clock::time_point splashShown;
  SetTraceRecorder([&](std::string_view step) {
    run.steps << QString::fromUtf8(step.data(), qsizetype(step.size()));
    const auto settings = [&] {
      return QByteArray::fromStdString(fixtures::ReadWholeFile(settingsPath_));
    };
    if (step == "splash shown") {
      splashShown = Clock::now();
      run.titleWhileSplash = QString::fromStdString(Application().Title());
      run.splashVisible = Splash != nullptr && Splash->isVisible();
    } else if (step == "splash freed") {
      run.splashHeld = Clock::now() - splashShown;
      run.splashGoneAfterFree = Splash == nullptr;
    } else if (step == "about window created") {
      run.aboutHidden = AboutBox != nullptr && !AboutBox->isVisible();
      if (terminate) Application().Terminate();
    } else if (step == "main window shown") {
      run.titleWhenShown = QString::fromStdString(Application().Title());
      run.mainFormIsForm1 = Form1 != nullptr && Application().MainForm() == Form1;
      run.shownVisible = Form1 != nullptr && Form1->isVisible();
    } else if (step == "main window hidden") {
      run.hiddenWhenHidden = Form1 != nullptr && !Form1->isVisible();
      run.settingsWhenHidden = settings();
    } else if (step == "FormDestroy done") {
      run.settingsAfterFormDestroy = settings();
    } else if (step == "tray icon removed") {
      run.mutexHeldAfterTray = InstanceMutexHeld();
    }
  });
  QByteArray program = QByteArrayLiteral("test_startup");
  char* argv[] = {program.data(), nullptr};
  const int code = RunProgram(1, argv);
  SetTraceRecorder(nullptr);
  return code;
}

void TestStartup::startAndExitInOrder() {
  TRun run;
  QCOMPARE(Run(run, true), 0);

  QCOMPARE(run.steps, RunSteps);

  QVERIFY(run.splashVisible);
  QCOMPARE(run.titleWhileSplash, QStringLiteral("test_startup"));
  QVERIFY(run.splashHeld >= std::chrono::milliseconds(500));
  QVERIFY(run.splashGoneAfterFree);
  QVERIFY(run.aboutHidden);
  QCOMPARE(run.titleWhenShown, QStringLiteral("Tarnwick"));
  QVERIFY(run.mainFormIsForm1);
  QVERIFY(run.shownVisible);
  QVERIFY(run.hiddenWhenHidden);

  // The first start wrote its values; the window was hidden before the exit's write, and the
  // exit's write (the form values: the four options clear) came before the tray icon went.
  const QByteArray firstStart =
      "[General]\nUseSubFolders=1\nInitialFolder=/\nFileMask=*\n"
      "[TextSearch1]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n"
      "[TextSearch2]\nTextToFind=\nCaseSensitive=1\nPartialMatching=1\n";
  const QByteArray atExit =
      "[General]\nUseSubFolders=1\nInitialFolder=/\nFileMask=*\n"
      "[TextSearch1]\nTextToFind=\nCaseSensitive=0\nPartialMatching=0\n"
      "[TextSearch2]\nTextToFind=\nCaseSensitive=0\nPartialMatching=0\n";
  QCOMPARE(run.settingsWhenHidden, firstStart);
  QCOMPARE(run.settingsAfterFormDestroy, atExit);
  QCOMPARE(QByteArray::fromStdString(fixtures::ReadWholeFile(settingsPath_)), atExit);

  // The instance mutex outlived the tray icon and is free once the program is done.
  QVERIFY(run.mutexHeldAfterTray);
  QVERIFY(!InstanceMutexHeld());
  QCOMPARE(Form1, nullptr);
  QCOMPARE(AboutBox, nullptr);
}

void TestStartup::damagedSplashPicture() {
  // The program's own pictures give way to a resource file whose splash picture is damaged.
  Q_CLEANUP_RESOURCE(forms);
  QVERIFY(QResource::registerResource(QStringLiteral(DAMAGED_SPLASH_RESOURCES)));
  fixtures::BoxAnswers answers;
  TRun run;
  const int code = Run(run, true);
  QResource::unregisterResource(QStringLiteral(DAMAGED_SPLASH_RESOURCES));
  Q_INIT_RESOURCE(forms);

  QCOMPARE(code, 0);
  // The error box, captioned with the default title, and then the start as usual.
  QCOMPARE(answers.shown.size(), std::size_t{1});
  QCOMPARE(
      QString::fromStdString(answers.shown.front().Text),
      QStringLiteral("The picture cannot be decoded: Not a JPEG file: starts with 0x6e 0x6f."));
  QCOMPARE(QString::fromStdString(answers.shown.front().Caption), QStringLiteral("test_startup"));
  QCOMPARE(answers.shown.front().Style, MB_OK | MB_ICONERROR);
  // The run as usual, without a splash to show.
  QStringList expected = RunSteps;
  expected.removeOne(QStringLiteral("splash shown"));
  QCOMPARE(run.steps, expected);
  QVERIFY(run.splashGoneAfterFree);
  QVERIFY(run.shownVisible);
}

void TestStartup::secondCopyEndsWithoutWindow() {
  // The file of a running copy, with one truth value in a form the program does not write.
  QVERIFY(fixtures::WriteFile(settingsPath_,
                              "[General]\nUseSubFolders=2\nFileMask=abc*\nInitialFolder=/tmp/\n"
                              "[TextSearch1]\nTextToFind=first\nCaseSensitive=0\n"
                              "PartialMatching=1\n[TextSearch2]\nTextToFind=second\n"
                              "CaseSensitive=1\nPartialMatching=0\n"));
  bool existed = true;
  std::optional<TNamedMutex> running = TNamedMutex::CreateOwned(InstanceMutexName, existed);
  QVERIFY(running && !existed);

  TRun run;
  QCOMPARE(Run(run, false), 0);

  // The loop ended by itself, and no window was shown.
  const QStringList expected{
      "splash shown",           "splash freed",       "title set",           "acTrayIcon1 loaded",
      "abfOneInstance1 loaded", "FormCreate done",    "main window created", "about window created",
      "message loop ended",     "main window hidden", "FormDestroy done",    "tray icon removed",
      "instance mutex released"};
  QCOMPARE(run.steps, expected);
  // Each of the nine values written back as it was read.
  QCOMPARE(QByteArray::fromStdString(fixtures::ReadWholeFile(settingsPath_)),
           QByteArray("[General]\nUseSubFolders=1\nFileMask=abc*\nInitialFolder=/tmp/\n"
                      "[TextSearch1]\nTextToFind=first\nCaseSensitive=0\nPartialMatching=1\n"
                      "[TextSearch2]\nTextToFind=second\nCaseSensitive=1\nPartialMatching=0\n"));
  // The running copy still holds its mutex.
  QVERIFY(running->Owned());
  running.reset();
  QVERIFY(!InstanceMutexHeld());
}

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
