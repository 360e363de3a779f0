// The tray icon without a notification area, as offscreen: the "/minimized" switch, the
// pop-up menu opening where the right button was released, the restore item's state as the
// menu opens, minimizing leaving the window on the taskbar, and the restore step bringing a
// hidden window back.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include "app/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/TrayIcon.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::BoxAnswers;
using fixtures::ScopedSettings;

namespace {

// Opens the tray's pop-up menu as the icon does, so that the restore item is brought up to
// date; gives whether the item is then enabled and the menu's default.
struct RestoreItemState {
  // Both fields are read while the menu is open, since opening it is what brings the restore item
  // up to date.
  bool Enabled = false;
  bool Default = false;
};

RestoreItemState OpenPopup(TForm1& form) {
  form.acTrayIcon1->RightButtonReleased(QPoint(50, 50));
  const RestoreItemState state{form.ui.RestoreMainForm1->isEnabled(),
                               form.PopupMenu1->defaultAction() == form.ui.RestoreMainForm1};
  return state;
}

// The notification-area icon of the form's tray component.
QSystemTrayIcon* TrayIconOf(const TForm1& form) {
  return form.acTrayIcon1->findChild<QSystemTrayIcon*>();
}

// Waits until the menu has really gone. If it does not go, the macro records the failure and
// returns from this helper only, so the calling test still runs its next line.
void ClosePopup(TForm1& form) {
  form.PopupMenu1->close();
  QTRY_VERIFY(!form.PopupMenu1->isVisible());
}

// The two ways a user asks for the window back. The enum is unscoped so that its values compare
// directly with the int column of the data table.
enum Restore { IconDoubleClick, ItemChosen };

}  // namespace

class TestTray : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void minimizedSwitch_data();
  void minimizedSwitch();
  void menuWhereReleased_data();
  void menuWhereReleased();
  void restoreItemFollowsWindow_data();
  void restoreItemFollowsWindow();
  void minimizeStaysOnTaskbar_data();
  void minimizeStaysOnTaskbar();
  void doubleClickKeepsShownWindow();
  void restoreStepShowsHiddenWindow_data();
  void restoreStepShowsHiddenWindow();
  void restoreItemHandler();
  // Last: once the loop has been told to end, the application stays terminated.
  void noRestoreOnceEnding();

 private:
  fixtures::PrivateRuntimeDir runtimeDir_;
};

// A skip raised here skips every test of the class, not just this function.
void TestTray::initTestCase() {
  // These tests are about a desktop without a notification area; with one, the Xvfb tests
  // cover the hiding.
  if (QSystemTrayIcon::isSystemTrayAvailable()) QSKIP("a notification area is available");
}

// The switch has to be a whole parameter, in any letter case and at any position. "/minimized2"
// and "/minimize" rule out a match by prefix, and the rows with a blank show that parameters are
// not trimmed.
void TestTray::minimizedSwitch_data() {
  QTest::addColumn<QStringList>("parameters");
  QTest::addColumn<bool>("recognised");

  QTest::newRow("lower case") << QStringList{"/minimized"} << true;
  QTest::newRow("upper case") << QStringList{"/MINIMIZED"} << true;
  QTest::newRow("mixed case") << QStringList{"/Minimized"} << true;
  QTest::newRow("among others") << QStringList{"x", "/mInImIzEd", "y"} << true;
  QTest::newRow("longer") << QStringList{"/minimized2"} << false;
  QTest::newRow("no slash") << QStringList{"minimized"} << false;
  QTest::newRow("shorter") << QStringList{"/minimize"} << false;
  QTest::newRow("dash") << QStringList{"-minimized"} << false;
  QTest::newRow("leading blank") << QStringList{" /minimized"} << false;
  QTest::newRow("trailing blank") << QStringList{"/minimized "} << false;
  QTest::newRow("none") << QStringList{} << false;
}

void TestTray::minimizedSwitch() {
  QFETCH(QStringList, parameters);
  QFETCH(bool, recognised);
  QCOMPARE(TacTrayIcon::HasMinimizedSwitch(parameters), recognised);
}

void TestTray::menuWhereReleased_data() {
  QTest::addColumn<bool>("drawnByDesktop");
  QTest::newRow("icon in its own window: the release") << false;
  QTest::newRow("icon drawn by the desktop: its menu request") << true;
}

void TestTray::menuWhereReleased() {
  QFETCH(bool, drawnByDesktop);

  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  const QPoint released(120, 90);
  if (drawnByDesktop) {
    // Such a desktop asks for the menu once the click is over, with the pointer where it was.
    QCursor::setPos(released);
    QTRY_COMPARE(QCursor::pos(), released);
    emit TrayIconOf(*form)->activated(QSystemTrayIcon::Context);
  } else {
    form->acTrayIcon1->RightButtonReleased(released);
  }
  QTRY_VERIFY(form->PopupMenu1->isVisible());
  QCOMPARE(form->PopupMenu1->pos(), released);
  ClosePopup(*form);
}

void TestTray::restoreItemFollowsWindow_data() {
  QTest::addColumn<bool>("shown");
  QTest::newRow("window shown: greyed, no default") << true;
  QTest::newRow("window hidden: enabled, default") << false;
}

void TestTray::restoreItemFollowsWindow() {
  QFETCH(bool, shown);

  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  if (!shown) form->hide();
  const RestoreItemState state = OpenPopup(*form);
  ClosePopup(*form);
  QCOMPARE(state.Enabled, !shown);
  QCOMPARE(state.Default, !shown);
  QCOMPARE(form->acTrayIcon1->WindowHidden(), !shown);
}

void TestTray::minimizeStaysOnTaskbar_data() {
  QTest::addColumn<bool>("byApplication");
  QTest::newRow("the window minimized") << false;
  QTest::newRow("the application minimized (by an owned window)") << true;
}

void TestTray::minimizeStaysOnTaskbar() {
  QFETCH(bool, byApplication);

  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  QCOMPARE(Application().MainForm(), static_cast<QWidget*>(&*form));

  QVERIFY(TrayIconOf(*form) != nullptr);
  if (byApplication) {
    Application().Minimize();
  } else {
    form->showMinimized();
  }
  QTRY_VERIFY(form->isMinimized());
  QCoreApplication::processEvents();
  // Nothing to bring a hidden window back: it stays minimized on the taskbar.
  QVERIFY(form->isVisible());
  QVERIFY(form->isMinimized());
  QVERIFY(!TrayIconOf(*form)->isVisible());
  QVERIFY(!form->acTrayIcon1->WindowHidden());
  const RestoreItemState state = OpenPopup(*form);
  ClosePopup(*form);
  QVERIFY(!state.Enabled);
  QVERIFY(!state.Default);
}

void TestTray::doubleClickKeepsShownWindow() {
  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  form->acTrayIcon1->DoubleClick();
  form->acTrayIcon1->HideToTray();
  QVERIFY(form->isVisible());
  QVERIFY(!form->isMinimized());
  QVERIFY(TrayIconOf(*form) != nullptr);
  QVERIFY(!TrayIconOf(*form)->isVisible());
}

void TestTray::restoreStepShowsHiddenWindow_data() {
  QTest::addColumn<int>("restore");
  QTest::newRow("double-click on the icon") << int(IconDoubleClick);
  QTest::newRow("restore item chosen in the pop-up") << int(ItemChosen);
}

void TestTray::restoreStepShowsHiddenWindow() {
  QFETCH(int, restore);

  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  const QPoint place = form->pos();
  form->hide();
  BoxAnswers answers;
  if (restore == IconDoubleClick) {
    QVERIFY(OpenPopup(*form).Default);
    ClosePopup(*form);
    form->acTrayIcon1->DoubleClick();
  } else {
    QVERIFY(OpenPopup(*form).Enabled);
    QVERIFY(QTest::qWaitForWindowExposed(form->PopupMenu1));
    const QRect item = form->PopupMenu1->actionGeometry(form->ui.RestoreMainForm1);
    QTest::mouseClick(form->PopupMenu1, Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!form->PopupMenu1->isVisible());
  }
  QTRY_VERIFY(form->isVisible());
  QVERIFY(!form->isMinimized());
  QCOMPARE(form->pos(), place);
  QVERIFY(!form->acTrayIcon1->WindowHidden());
  const RestoreItemState state = OpenPopup(*form);
  ClosePopup(*form);
  QVERIFY(!state.Enabled);
  QVERIFY(!state.Default);
  QVERIFY(answers.shown.empty());
}

void TestTray::restoreItemHandler() {
  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  // Not minimized: nothing happens.
  form->RestoreMainForm1Click();
  QVERIFY(form->isVisible());
  QVERIFY(!form->isMinimized());
  // Minimized: the window comes back.
  form->showMinimized();
  QTRY_VERIFY(form->isMinimized());
  form->RestoreMainForm1Click();
  QTRY_VERIFY(!form->isMinimized());
  QVERIFY(form->isVisible());
}

void TestTray::noRestoreOnceEnding() {
  ScopedSettings settings;
  fixtures::AppWindows form;
  QVERIFY(fixtures::ShowActive(*form));
  form->hide();
  form->ui.Exit1->trigger();
  QTRY_VERIFY(Application().Terminated());
  // Neither way of restoring brings back a window that is being taken down.
  form->acTrayIcon1->DoubleClick();
  form->ui.RestoreMainForm1->trigger();
  form->acTrayIcon1->RestoreFromTray();
  QCoreApplication::processEvents();
  QVERIFY(form->isHidden());
}

TARNWICK_APP_TEST_MAIN(TestTray)
#include "test_tray.moc"
