// The about window: its texts and fixed size, Help > About showing it modally with the focus
// on OK, the ways of closing it, the place it keeps, and its link opening the maker's page
// while it stays up.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Unit1.h"
#include "app/viewAbout.h"
#include "platform/ui/URLLabel.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AnswerModal.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ShellRecorder.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::BoxAnswers;
using fixtures::ScopedSettings;

namespace {

enum Closing { OkButton, EnterKey, TitleBarClose };

// What one Help > About showed, and whether the call came back with the window hidden.
struct Showing {
  bool Modal = false;
  bool Owned = false;
  bool OkFocused = false;
  bool StayedOpen = false;
  bool Returned = false;
  QPoint Position;
};

// Chooses Help > About; while the window is up, during runs and then closing closes it. A
// window still up a second after that is closed by force and reported.
Showing ShowAbout(TForm1& form, Closing closing, const std::function<void()>& during = {}) {
  Showing showing;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    if (AboutBox->isVisible()) {
      showing.StayedOpen = true;
      AboutBox->reject();
    }
  });
  fixtures::AnswerModal([&](QWidget* modal) {
    showing.Modal = modal == AboutBox && AboutBox->isModal();
    showing.Owned = AboutBox->windowHandle()->transientParent() == form.windowHandle();
    // The focus arrives once the window system has activated the window.
    showing.OkFocused =
        QTest::qWaitFor([] { return QApplication::focusWidget() == AboutBox->ui.OKButton; });
    if (during) during();
    showing.Position = AboutBox->pos();
    switch (closing) {
      case OkButton:
        QTest::mouseClick(AboutBox->ui.OKButton, Qt::LeftButton);
        break;
      case EnterKey:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : AboutBox,
                        Qt::Key_Return);
        break;
      case TitleBarClose:
        AboutBox->close();
    }
    watchdog.start(1000);
  });
  form.ui.HelpAboutItem->trigger();
  showing.Returned = !AboutBox->isVisible();
  return showing;
}

}  // namespace

class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void texts_data();
  void texts();
  void fixedSize();
  void showsModallyAndCloses_data();
  void showsModallyAndCloses();
  void keepsMovedPlace();
  void linkOpensWhileModal();

 private:
  fixtures::PrivateRuntimeDir runtimeDir_;
};

void TestAbout::texts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");

  QTest::newRow("company") << "ProductName"
                           << "Brelmont Pty Ltd";
  QTest::newRow("product") << "Version"
                           << "Tarnwick";
  QTest::newRow("version") << "Label1"
                           << "Version 7-09A";
  QTest::newRow("link") << "acURLLabel1"
                        << "https://brelmont.example/";
}

void TestAbout::texts() {
  QFETCH(QString, name);
  QFETCH(QString, text);

  TAboutBox box;
  const auto* label = box.findChild<QLabel*>(name);
  QVERIFY2(label != nullptr, qPrintable(name));
  QCOMPARE(label->text(), text);
}

void TestAbout::fixedSize() {
  TAboutBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("About"));
  QCOMPARE(box.minimumSize(), QSize(210, 174));
  QCOMPARE(box.maximumSize(), QSize(210, 174));
  QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
  QCOMPARE(box.ui.OKButton->text(), QStringLiteral("OK"));
  QVERIFY(box.ui.OKButton->isDefault());
  QVERIFY(!box.ui.Label2->text().isEmpty());
}

void TestAbout::showsModallyAndCloses_data() {
  QTest::addColumn<int>("closing");
  QTest::newRow("OK button") << int(OkButton);
  QTest::newRow("Enter") << int(EnterKey);
  QTest::newRow("title bar's close button") << int(TitleBarClose);
}

void TestAbout::showsModallyAndCloses() {
  QFETCH(int, closing);

  ScopedSettings settings;
  fixtures::AppWindows windows(true);
  QVERIFY(fixtures::ShowActive(*windows));
  const QPointer<TAboutBox> box = AboutBox;
  BoxAnswers answers;

  const Showing first = ShowAbout(*windows, Closing(closing));
  QVERIFY(first.Modal);
  QVERIFY(first.Owned);
  QVERIFY(first.OkFocused);
  QVERIFY(!first.StayedOpen);
  QVERIFY(first.Returned);
  // Centred on the screen the first time (give or take the frame).
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  QVERIFY2((box->geometry().center() - centre).manhattanLength() <= 8,
           qPrintable(QStringLiteral("centre %1,%2")
                          .arg(box->geometry().center().x())
                          .arg(box->geometry().center().y())));

  // Hidden, not destroyed: the same window comes again with the focus on OK.
  const Showing second = ShowAbout(*windows, Closing(closing));
  QVERIFY(box);
  QVERIFY(second.Modal);
  QVERIFY(second.OkFocused);
  QVERIFY(!second.StayedOpen);
  QVERIFY(answers.shown.empty());
}

void TestAbout::keepsMovedPlace() {
  ScopedSettings settings;
  fixtures::AppWindows windows(true);
  QVERIFY(fixtures::ShowActive(*windows));
  QPoint moved;
  ShowAbout(*windows, OkButton, [&] {
    moved = AboutBox->pos() + QPoint(-60, 45);
    AboutBox->move(moved);
  });
  const Showing again = ShowAbout(*windows, OkButton);
  QCOMPARE(again.Position, moved);
  QVERIFY(!again.StayedOpen);
}

void TestAbout::linkOpensWhileModal() {
  ScopedSettings settings;
  fixtures::AppWindows windows(true);
  QVERIFY(fixtures::ShowActive(*windows));
  fixtures::ShellRecorder shell;
  bool stillModal = false;
  const Showing showing = ShowAbout(*windows, OkButton, [&] {
    QTest::mouseClick(AboutBox->ui.acURLLabel1, Qt::LeftButton);
    stillModal = QApplication::activeModalWidget() == AboutBox && AboutBox->isVisible();
  });
  QVERIFY(stillModal);
  QVERIFY(showing.Returned);
  QCOMPARE(shell.urls.size(), std::size_t{1});
  QCOMPARE(shell.urls.front(), QUrl(QStringLiteral("https://brelmont.example/")));
}

TARNWICK_APP_TEST_MAIN(TestAbout)
#include "test_about.moc"
