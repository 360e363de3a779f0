// The main menu and the tray's pop-up menu: items, captions, access keys, separators and
// order; the website item and the main window's link labels; the two Exit items ending the
// message loop with the settings written.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include "app/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/URLLabel.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ShellRecorder.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::BoxAnswers;
using fixtures::ScopedSettings;

namespace {

// Captions of a menu's items, "-" for a separator.
QStringList Captions(const QWidget& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) {
    // text() keeps the ampersand of an access key, so a lost or moved key fails the comparison
    // just as a wrong word does.
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return captions;
}

// Travels through the int column "gesture", hence the casts in the data rows. ReleasedOutside has
// no case of its own in linkLabels() and takes the default branch.
enum Gesture { LeftClick, RightClick, ReleasedOutside };

}  // namespace

// Qt Test runs the private slots in the order of their declaration, which is what keeps
// exitEndsLoop() at the end. Each test builds its own settings and windows, so no form state
// passes from one to the next.
class TestMenus : public QObject {
  Q_OBJECT

 private slots:
  void menuItems_data();
  void menuItems();
  void itemsAndHandlers();
  void websiteItem();
  void linkLabels_data();
  void linkLabels();
  void linkLabelLook();
  // Last: once the loop has been told to end, the application stays terminated.
  void exitEndsLoop_data();
  void exitEndsLoop();

 private:
  // A member rather than a local, so it exists before the first test builds a form and outlasts
  // the last one.
  fixtures::PrivateRuntimeDir runtimeDir_;
};

void TestMenus::menuItems_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QStringList>("captions");

  QTest::newRow("menu bar") << "MainMenu" << QStringList{"&File", "&Help"};
  QTest::newRow("File") << "FileMenu" << QStringList{"E&xit"};
  // The separator counts as an action of its own: it has index 1 here, which puts the website item
  // at index 2 in itemsAndHandlers().
  QTest::newRow("Help") << "HelpMenu" << QStringList{"&About...", "-", "Visit Brelmont Website"};
  QTest::newRow("tray pop-up") << "PopupMenu1" << QStringList{"&Restore Main Form", "-", "E&xit"};
}

void TestMenus::menuItems() {
  QFETCH(QString, menu);
  QFETCH(QStringList, captions);

  ScopedSettings settings;
  fixtures::AppWindows form;
  // The lookup goes by object name. QWidget is the common base of QMenuBar and QMenu, so one test
  // serves the bar, its menus and the pop-up.
  const QWidget* widget = form->findChild<QWidget*>(menu);
  QVERIFY2(widget != nullptr, qPrintable(menu));
  QCOMPARE(Captions(*widget), captions);
}

void TestMenus::itemsAndHandlers() {
  ScopedSettings settings;
  fixtures::AppWindows form;
  // The bar holds the two menus, the pop-up the window's own two actions.
  const QList<QAction*> bar = form->ui.MainMenu->actions();
  // Must come before the indexing below: a failed QCOMPARE leaves the function, so bar[1] is not
  // reached with a shorter list.
  QCOMPARE(bar.size(), 2);
  QCOMPARE(bar[0]->menu(), form->ui.FileMenu);
  QCOMPARE(bar[1]->menu(), form->ui.HelpMenu);
  // value() yields a null pointer for an index out of range, so a menu that is too short fails the
  // comparison instead of crashing the test.
  QCOMPARE(form->ui.FileMenu->actions().value(0), form->ui.FileExitItem);
  QCOMPARE(form->ui.HelpMenu->actions().value(0), form->ui.HelpAboutItem);
  QCOMPARE(form->ui.HelpMenu->actions().value(2), form->ui.VisitBrelmontWebsite1);
  QCOMPARE(form->PopupMenu1->actions().value(0), form->ui.RestoreMainForm1);
  QCOMPARE(form->PopupMenu1->actions().value(2), form->ui.Exit1);
  QVERIFY(form->PopupMenu1->parentWidget() == &*form);
  QCOMPARE(form->ui.FileExitItem->statusTip(), QStringLiteral("Exit this application"));
  QCOMPARE(form->ui.HelpAboutItem->statusTip(), QStringLiteral("Show program information"));
}

void TestMenus::websiteItem() {
  ScopedSettings settings;
  fixtures::AppWindows form;
  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  // Both recorders have to exist by now, since triggering the item runs its handler at once. One
  // URL and no box is the expected outcome.
  form->ui.VisitBrelmontWebsite1->trigger();
  QCOMPARE(shell.urls.size(), std::size_t{1});
  QCOMPARE(shell.urls.front(), QUrl(QStringLiteral("https://brelmont.example/")));
  QCOMPARE(shell.urls.front().toString(), QStringLiteral("https://brelmont.example/"));
  QVERIFY(answers.shown.empty());
}

void TestMenus::linkLabels_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<int>("gesture");
  // An empty text means that the gesture must open nothing.
  QTest::addColumn<QString>("opened");

  QTest::newRow("first label") << "acURLLabel1" << int(LeftClick) << "https://brelmont.example/";
  QTest::newRow("second label") << "acURLLabel2" << int(LeftClick)
                                << "https://brelmont.example/files/";
  QTest::newRow("right button") << "acURLLabel1" << int(RightClick) << "";
  QTest::newRow("released outside the label") << "acURLLabel1" << int(ReleasedOutside) << "";
}

void TestMenus::linkLabels() {
  QFETCH(QString, label);
  QFETCH(int, gesture);
  QFETCH(QString, opened);

  ScopedSettings settings;
  fixtures::AppWindows form;
  // The window is shown first so that the label has its place and size before rect() is used to
  // aim the mouse.
  QVERIFY(fixtures::ShowActive(*form));
  auto* link = form->findChild<TacURLLabel*>(label);
  QVERIFY(link != nullptr);
  // A click opens the label's own text.
  if (gesture == LeftClick) QCOMPARE(link->text(), opened);
  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  const QPoint inside = link->rect().center();
  switch (gesture) {
    case LeftClick:
      QTest::mouseClick(link, Qt::LeftButton, {}, inside);
      break;
    case RightClick:
      QTest::mouseClick(link, Qt::RightButton, {}, inside);
      break;
    default:
      // The press lands on the label, but the release comes 20 pixels right of and below its
      // bottom right corner. A label that acted on the press alone would already have opened its
      // URL.
      QTest::mousePress(link, Qt::LeftButton, {}, inside);
      QTest::mouseRelease(link, Qt::LeftButton, {}, link->rect().bottomRight() + QPoint(20, 20));
  }
  if (opened.isEmpty()) {
    QVERIFY(shell.urls.empty());
  } else {
    QCOMPARE(shell.urls.size(), std::size_t{1});
    QCOMPARE(shell.urls.front(), QUrl(opened));
  }
  QVERIFY(answers.shown.empty());
}

void TestMenus::linkLabelLook() {
  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  TacURLLabel& link = *form->ui.acURLLabel1;
  QVERIFY(link.font().underline());
  QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
  QTest::mouseMove(&link, link.rect().center());
  // Entering and leaving the label reach it as events, so the colour may change a little later.
  // QTRY_COMPARE keeps the event loop running and retries until the value fits or its time is up.
  QTRY_COMPARE(link.palette().color(QPalette::WindowText), QColor(Qt::red));
  // Moving to a spot near the corner of the page control takes the pointer off the label, which
  // has to turn blue again.
  QTest::mouseMove(form->ui.PageControl1, QPoint(5, 5));
  QTRY_COMPARE(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
}

void TestMenus::exitEndsLoop_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("shown");

  QTest::newRow("File > Exit, window shown") << "FileExitItem" << true;
  // The window is never shown in this row, so the loop has to end without any visible window being
  // closed.
  QTest::newRow("tray Exit, window hidden") << "Exit1" << false;
}

void TestMenus::exitEndsLoop() {
  QFETCH(QString, item);
  QFETCH(bool, shown);

  ScopedSettings settings;
  {
    // The inner block destroys the form before the settings are read, while the settings fixture
    // outside it stays alive.
    fixtures::AppWindows form;
    if (shown) QVERIFY(fixtures::ShowActive(*form));
    // A recognisable value, looked for under TextToFind after the form is gone.
    form->ui.Edit1->setText(QStringLiteral("kept at exit"));
    auto* action = form->findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    action->trigger();

    // The request is posted: the loop that the program runs takes it and ends.
    bool timedOut = false;
    // Without the timer a lost exit request would hang the test in exec(). After five seconds it
    // ends the loop with code 1, so a timeout differs from a normal end both in timedOut and in
    // the result.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    const int result = QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(result, 0);
    QVERIFY(Application().Terminated());
  }
  // Checked outside the block, so text written at any point up to the form's destruction counts.
  QVERIFY(settings.Contents().contains("TextToFind=kept at exit"));
}

// Supplies the program's entry point for this class. The moc output is included below because a
// class with Q_OBJECT that is defined in a .cpp file needs it in the same translation unit.
TARNWICK_APP_TEST_MAIN(TestMenus)
#include "test_menus.moc"
