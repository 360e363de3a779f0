// The main window's layout: pages and their access keys, tab order, hidden labels, the page
// it opens on, fixed control geometry and tooltips.
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <QToolTip>

#include "app/Unit1.h"
#include "platform/ui/ListBox.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::ScopedSettings;

namespace {

QStringList Names(const QList<QWidget*>& widgets) {
  QStringList names;
  for (const QWidget* widget : widgets) names << widget->objectName();
  return names;
}

// The widgets that take the focus by Tab, in the window's focus chain from its start.
QList<QWidget*> TabChain(QWidget& window) {
  QList<QWidget*> chain;
  // The focus chain is a ring, so the walk ends when it is back at the window. The counter stops
  // it after 999 widgets in case it does not get back there.
  int guard = 0;
  for (QWidget* w = window.nextInFocusChain(); w != &window && ++guard < 1000;
       w = w->nextInFocusChain()) {
    // The focus policy is a set of bits, so the test also takes widgets that accept clicks or the
    // wheel besides Tab. Unnamed widgets and those named "qt_..." are inner parts of other
    // controls and are left out. Visibility is not asked for, so controls on hidden pages are in
    // the result.
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->objectName().isEmpty() &&
        !w->objectName().startsWith(QLatin1String("qt_"))) {
      chain << w;
    }
  }
  return chain;
}

// The geometry of every widget below the window's client area, by path of names.
QMap<QString, QRect> Geometries(const QWidget& root) {
  QMap<QString, QRect> result;
  const QList<QWidget*> all = root.findChildren<QWidget*>();
  for (const QWidget* w : all) {
    QString key;
    // Walks up from the widget to the root and puts each parent in front, so the key reads from
    // the outside in. The root itself is left out.
    for (const QWidget* p = w; p != nullptr && p != &root; p = p->parentWidget()) {
      key.prepend(QStringLiteral("/%1:%2").arg(p->metaObject()->className(), p->objectName()));
    }
    // Inner widgets often have no name, and two of the same class would share a path and overwrite
    // each other in the map. The address keeps them apart, but it also means that two results can
    // be compared only for the same living window. The geometry is relative to the widget's
    // parent.
    result.insert(key + QStringLiteral("#%1").arg(quintptr(w)), w->geometry());
  }
  return result;
}

// Controls by name with their places and sizes.
using Boxes = QMap<QString, QRect>;

// Gives texts such as "Label6 (260,132 305x13)" for the failure messages of controlsKeptApart().
QString Describe(const QString& name, const QRect& box) {
  return QStringLiteral("%1 (%2,%3 %4x%5)")
      .arg(name)
      .arg(box.x())
      .arg(box.y())
      .arg(box.width())
      .arg(box.height());
}

// grab() draws a widget even while it is hidden, which is how the hidden busy labels can be tested
// for their colour.
int RedPixels(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Counts strong red and leaves out the pale pixels at the smoothed edges of the letters:
      // 255,0,0 counts, 255,128,128 does not.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
    }
  }
  return count;
}

}  // namespace

// Each test makes its ScopedSettings before the TForm1, since the form reads its settings while it
// is constructed. Tests that look at focus, keys, layout or drawing also show the form first. The
// tabs do not follow the names of the pages: the indexes 0 to 3 are TabSheet1, TabSheet4,
// TabSheet2 and TabSheet3, so a test that takes an index and one that takes a name can look at
// odds and still mean the same page.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void pages_data();
  void pages();
  void accessKeysSelectPages_data();
  void accessKeysSelectPages();
  void tabOrder_data();
  void tabOrder();
  void busyLabelsHiddenRedBold_data();
  void busyLabelsHiddenRedBold();
  void openingPage_data();
  void openingPage();
  void storedGeometry_data();
  void storedGeometry();
  void geometryKeptOnResize_data();
  void geometryKeptOnResize();
  void controlsKeptApart_data();
  void controlsKeptApart();
  void framesEtched_data();
  void framesEtched();
  void tooltips();
  void linkLabels_data();
  void linkLabels();

 private:
  fixtures::PrivateRuntimeDir runtime_;
};

// The "&" in a caption marks the access key, so "Step &2" answers to Alt+2.
// accessKeysSelectPages() presses the keys that are set here.
void TestMainWindow::pages_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("caption");
  QTest::newRow("step 1") << 0 << "TabSheet1"
                          << "Step &1- Select Text Files To Search";
  QTest::newRow("step 2") << 1 << "TabSheet4"
                          << "Step &2 - Review Selected Files";
  QTest::newRow("step 3") << 2 << "TabSheet2"
                          << "Step &3 - Search String Criteria";
  QTest::newRow("step 4") << 3 << "TabSheet3"
                          << "Step &4 - Review Search Results";
}

void TestMainWindow::pages() {
  QFETCH(int, tab);
  QFETCH(QString, page);
  QFETCH(QString, caption);
  ScopedSettings settings;
  TForm1 form;
  // The count comes first: widget() gives null for an index out of range, and a failure here
  // leaves the test before that pointer is used.
  QCOMPARE(form.ui.PageControl1->count(), 4);
  QCOMPARE(form.ui.PageControl1->widget(tab)->objectName(), page);
  QCOMPARE(form.ui.PageControl1->tabText(tab), caption);
}

void TestMainWindow::accessKeysSelectPages_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("startTab");
  QTest::addColumn<QString>("page");
  // Each row starts on a page other than the one it expects, so a key that does nothing fails.
  // This is why Alt+1 starts on the last tab and the others on the first.
  QTest::newRow("Alt+1") << int(Qt::Key_1) << 3 << "TabSheet1";
  QTest::newRow("Alt+2") << int(Qt::Key_2) << 0 << "TabSheet4";
  QTest::newRow("Alt+3") << int(Qt::Key_3) << 0 << "TabSheet2";
  QTest::newRow("Alt+4") << int(Qt::Key_4) << 0 << "TabSheet3";
}

void TestMainWindow::accessKeysSelectPages() {
  QFETCH(int, key);
  QFETCH(int, startTab);
  QFETCH(QString, page);
  ScopedSettings settings;
  TForm1 form;
  // Access keys work in the active window only, so the form has to be shown and active before the
  // key is sent.
  QVERIFY(fixtures::ShowActive(form));
  form.ui.PageControl1->setCurrentIndex(startTab);
  QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
  QCOMPARE(form.ui.PageControl1->currentWidget()->objectName(), page);
}

void TestMainWindow::tabOrder_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("step 1") << "TabSheet1"
                          << QStringList{"btnOpenFolder", "CheckBox1", "Edit3", "Button2"};
  QTest::newRow("step 2") << "TabSheet4" << QStringList{"TextFileList"};
  // Button1 comes first although it lies below the two edit fields (top 144 against 44), so this
  // order cannot be derived from the places of the controls. After it the three controls on the
  // left are reached, then those on the right.
  QTest::newRow("step 3, search button first")
      << "TabSheet2" << QStringList{"Button1", "Edit1",       "CSensitive1", "PMatch1",
                                    "Edit2",   "CSensitive2", "PMatch2"};
  QTest::newRow("step 4") << "TabSheet3" << QStringList{"HitList"};
}

void TestMainWindow::tabOrder() {
  QFETCH(QString, page);
  QFETCH(QStringList, order);
  ScopedSettings settings;
  TForm1 form;
  // The page is looked up by its object name; the same name stands in pages_data().
  QWidget* pageWidget = form.findChild<QWidget*>(page);
  QVERIFY(pageWidget != nullptr);

  // The window's focus chain: the page control leads, every other control that takes the
  // focus by Tab lies on a page (the link labels take none).
  const QList<QWidget*> chain = TabChain(form);
  QVERIFY(!chain.isEmpty());
  // The cast gives both sides the same pointer type, which QCOMPARE needs.
  QCOMPARE(chain.front(), static_cast<QWidget*>(form.ui.PageControl1));
  QList<QWidget*> onPage;
  for (QWidget* w : chain) {
    QVERIFY2(w == form.ui.PageControl1 || form.ui.PageControl1->isAncestorOf(w),
             qPrintable(w->objectName()));
    // The chain covers the whole window, so the page's own controls are picked out of it in the
    // order in which they come.
    if (pageWidget->isAncestorOf(w)) onPage << w;
  }
  QCOMPARE(Names(onPage), order);

  // Tab from the page's tab goes through the page's controls and back to the tab.
  QVERIFY(fixtures::ShowActive(form));
  // The page has to be the current one, because Tab passes over controls that are not visible.
  form.ui.PageControl1->setCurrentWidget(pageWidget);
  form.ui.PageControl1->setFocus();
  // The page control hands the focus to its row of tabs. The widget that really has it is kept, so
  // that the return to the tabs can be recognised below.
  QWidget* tabs = QApplication::focusWidget();
  QVERIFY(tabs != nullptr && form.ui.PageControl1->isAncestorOf(tabs));
  QStringList reached;
  // One press more than the page has controls, the last one leading back to the tabs: 5 presses
  // for the four controls of step 1.
  for (int press = 0; press <= order.size(); ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    reached << (now == tabs ? QStringLiteral("(tabs)") : now ? now->objectName() : QString());
  }
  QCOMPARE(reached, order + QStringList{"(tabs)"});
}

// "tab" is the index of the page that holds the label. Label6 belongs to the search for files on
// step 1, Label26 to the search for text on step 3.
void TestMainWindow::busyLabelsHiddenRedBold_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("text");
  QTest::newRow("Label6") << "Label6" << 0 << "Now Searching For Selected Files ....";
  QTest::newRow("Label26") << "Label26" << 2 << "Now Searching For Selected Text ....";
}

void TestMainWindow::busyLabelsHiddenRedBold() {
  QFETCH(QString, label);
  QFETCH(int, tab);
  QFETCH(QString, text);
  ScopedSettings settings;
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  // The label's page is made current so that the label is invisible for its own sake. On another
  // page isVisible() would be false in any case.
  form.ui.PageControl1->setCurrentIndex(tab);
  auto* widget = form.findChild<QLabel*>(label);
  QVERIFY(widget != nullptr);
  QVERIFY(form.ui.PageControl1->widget(tab)->isAncestorOf(widget));
  // isHidden() is about the label's own state, whatever its parents do; isVisible() takes the
  // parents into account.
  QVERIFY(widget->isHidden());
  QVERIFY(!widget->isVisible());
  QCOMPARE(widget->text(), text);
  // QFontInfo describes the font that is really used for drawing, while the widget's font holds
  // what was asked for.
  QVERIFY(QFontInfo(widget->font()).bold());
  QVERIFY2(RedPixels(*widget) > 20, "the text is drawn in red");
}

void TestMainWindow::openingPage_data() {
  QTest::addColumn<bool>("hasFile");
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("page");
  // The text is compared as a whole, and the blank at its end matters: "0 " in the last row is the
  // text stored with the form, "0" the one that the code sets at the start.
  QTest::addColumn<QString>("count");
  QTest::newRow("first start") << false << QByteArray() << "TabSheet1"
                               << "Number Of Files In Directory: 0";
  QTest::newRow("stored folder") << true << QByteArray("[General]\nInitialFolder=/\n")
                                 << "TabSheet1"
                                 << "Number Of Files In Directory: 0";
  // FormCreate stops before it switches the page: the stored page and the stored text.
  QTest::newRow("empty folder") << true << QByteArray("[General]\nInitialFolder=\n") << "TabSheet3"
                                << "Number Of Files In Directory: 0 ";
}

void TestMainWindow::openingPage() {
  QFETCH(bool, hasFile);
  QFETCH(QByteArray, contents);
  QFETCH(QString, page);
  QFETCH(QString, count);
  ScopedSettings settings;
  // The file has to be written between the two objects around it: the settings object gives the
  // path, and the form reads the file when it is constructed. Without a file the form starts as on
  // the first run.
  if (hasFile) QVERIFY(fixtures::WriteFile(settings.Path(), contents.toStdString()));
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  QCOMPARE(form.ui.PageControl1->currentWidget()->objectName(), page);
  QVERIFY(form.ui.PageControl1->currentWidget()->isVisible());
  QCOMPARE(form.ui.Label7->text(), count);
}

// The rows give the controls that must sit exactly on their stored place. Most of the text labels
// are missing here, because the font may change their size; controlsKeptApart() holds them to a
// looser rule.
void TestMainWindow::storedGeometry_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QRect>("geometry");
  // The name serves as the name of the row and as the object name that storedGeometry() looks for.
  // Left and top count from the control's parent, so a control on a page is placed relative to
  // that page and not to the window.
  const auto row = [](const char* name, int left, int top, int width, int height) {
    QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
  };
  row("PageControl1", 16, 8, 693, 445);
  row("Bevel1", 24, 220, 653, 169);
  row("Bevel4", 24, 8, 653, 185);
  row("Label6", 260, 132, 305, 13);
  row("btnOpenFolder", 480, 24, 189, 25);
  row("txtFolder", 188, 28, 277, 17);
  row("CheckBox1", 44, 56, 269, 17);
  row("Edit3", 148, 84, 121, 21);
  row("Button2", 44, 128, 193, 25);
  row("TextFileList", 20, 32, 641, 337);
  row("Bevel2", 28, 8, 625, 169);
  row("Bevel3", 28, 180, 625, 217);
  row("Label26", 360, 152, 249, 13);
  row("Button1", 52, 144, 297, 25);
  row("Edit1", 56, 44, 189, 21);
  row("CSensitive1", 56, 84, 97, 17);
  row("PMatch1", 56, 112, 97, 17);
  row("Edit2", 328, 44, 189, 21);
  row("CSensitive2", 328, 84, 97, 17);
  row("PMatch2", 328, 112, 97, 17);
  row("HitList", 24, 24, 633, 293);
  row("acURLLabel1", 544, 456, 153, 13);
  row("acURLLabel2", 328, 457, 193, 13);
}

void TestMainWindow::storedGeometry() {
  QFETCH(QString, control);
  QFETCH(QRect, geometry);
  ScopedSettings settings;
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  auto* widget = form.findChild<QWidget*>(control);
  QVERIFY(widget != nullptr);
  // No tolerance is given. The rows also cover pages that are not current, so their controls must
  // be in place without the page having been opened.
  QCOMPARE(widget->geometry(), geometry);
}

void TestMainWindow::geometryKeptOnResize_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("maximize");
  QTest::newRow("enlarged") << QSize(1100, 900) << false;
  // Smaller than the page control alone, which takes 693 by 445: the controls are to be cut off at
  // the window's edge, not moved or squeezed.
  QTest::newRow("shrunk") << QSize(300, 200) << false;
  // The size is left invalid because the test does not read it when it maximizes.
  QTest::newRow("maximized") << QSize() << true;
}

void TestMainWindow::geometryKeptOnResize() {
  QFETCH(QSize, size);
  QFETCH(bool, maximize);
  ScopedSettings settings;
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  QWidget* client = form.centralWidget();
  // Taken after the form is shown, so that the layout of the first showing does not count as a
  // change.
  const QMap<QString, QRect> before = Geometries(*client);
  // A comparison of two empty maps would pass, so the map must hold a fair number of widgets
  // first.
  QVERIFY(before.size() > 50);
  const QSize windowBefore = form.size();
  if (maximize) {
    form.showMaximized();
  } else {
    form.resize(size);
  }
  // The window system may apply a new size later than the call, so this waits for it. Without the
  // wait the old geometry could be compared with itself.
  QTRY_VERIFY(form.size() != windowBefore);
  // The window's layout has given the client area the new size.
  QTRY_COMPARE(client->geometry().bottomRight(), form.rect().bottomRight());
  // Both maps come from the same form, so the addresses in the keys agree. The loop goes over the
  // earlier map: a widget that has appeared since is not looked at.
  const QMap<QString, QRect> after = Geometries(*client);
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
  }
}

// Each row gives the direct children of one parent. The test compares their number with the row's,
// so a control that is added to a page or to the client area has to be added here as well.
void TestMainWindow::controlsKeptApart_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<Boxes>("stored");

  // Every control of a page (or of the window's client area) with its stored place and size.
  QTest::newRow("step 1")
      << "TabSheet1"
      << Boxes{{"Bevel1", {24, 220, 653, 169}},   {"Label5", {44, 32, 145, 13}},
               {"Label16", {44, 88, 101, 13}},    {"Label17", {336, 88, 175, 13}},
               {"Label18", {272, 88, 25, 13}},    {"Label19", {36, 252, 613, 125}},
               {"Label22", {36, 236, 129, 13}},   {"Bevel4", {24, 8, 653, 185}},
               {"Label6", {260, 132, 305, 13}},   {"btnOpenFolder", {480, 24, 189, 25}},
               {"txtFolder", {188, 28, 277, 17}}, {"CheckBox1", {44, 56, 269, 17}},
               {"Edit3", {148, 84, 121, 21}},     {"Button2", {44, 128, 193, 25}}};
  QTest::newRow("step 2") << "TabSheet4"
                          << Boxes{{"Label3", {20, 12, 253, 13}},
                                   {"Label7", {32, 372, 147, 13}},
                                   {"TextFileList", {20, 32, 641, 337}}};
  QTest::newRow("step 3")
      << "TabSheet2" << Boxes{{"Label1", {56, 24, 89, 13}},       {"Label9", {328, 24, 89, 13}},
                              {"Label11", {52, 264, 505, 39}},    {"Label12", {52, 248, 145, 13}},
                              {"Label14", {52, 312, 129, 13}},    {"Label15", {52, 324, 510, 65}},
                              {"Label10", {52, 184, 141, 13}},    {"Label13", {52, 200, 520, 39}},
                              {"Bevel2", {28, 8, 625, 169}},      {"Bevel3", {28, 180, 625, 217}},
                              {"Label26", {360, 152, 249, 13}},   {"Button1", {52, 144, 297, 25}},
                              {"Edit1", {56, 44, 189, 21}},       {"CSensitive1", {56, 84, 97, 17}},
                              {"PMatch1", {56, 112, 97, 17}},     {"Edit2", {328, 44, 189, 21}},
                              {"CSensitive2", {328, 84, 97, 17}}, {"PMatch2", {328, 112, 97, 17}}};
  QTest::newRow("step 4") << "TabSheet3"
                          << Boxes{
                                 {"Label2", {24, 8, 549, 13}},     {"Label4", {155, 352, 190, 13}},
                                 {"Label20", {32, 352, 114, 13}},  {"Label24", {104, 372, 42, 13}},
                                 {"Label25", {155, 372, 186, 13}}, {"Label21", {60, 332, 85, 13}},
                                 {"Label23", {155, 332, 186, 13}}, {"Label27", {360, 332, 278, 65}},
                                 {"HitList", {24, 24, 633, 293}}};
  QTest::newRow("window") << "centralwidget"
                          << Boxes{{"PageControl1", {16, 8, 693, 445}},
                                   {"acURLLabel1", {544, 456, 153, 13}},
                                   {"acURLLabel2", {328, 457, 193, 13}}};
}

void TestMainWindow::controlsKeptApart() {
  QFETCH(QString, parent);
  QFETCH(Boxes, stored);
  ScopedSettings settings;
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  const auto* parentWidget = form.findChild<QWidget*>(parent);
  QVERIFY(parentWidget != nullptr);
  // Direct children only: the inner widgets of lists and of the page control are not controls of
  // the form and would upset the count.
  const QList<QWidget*> controls =
      parentWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QCOMPARE(controls.size(), stored.size());

  // Controls whose stored boxes do not meet may not meet now either, whatever the font did
  // to the labels' sizes.
  for (auto a = stored.cbegin(); a != stored.cend(); ++a) {
    const auto* first = parentWidget->findChild<QWidget*>(a.key(), Qt::FindDirectChildrenOnly);
    QVERIFY2(first != nullptr, qPrintable(a.key()));
    // Starting behind "a" takes each pair once and does not compare a control with itself.
    for (auto b = std::next(a); b != stored.cend(); ++b) {
      // Boxes that meet in the stored layout may do so: Bevel4 (24,8 653x185) surrounds Edit3
      // (148,84 121x21). Label16 and Edit3 may not meet: the label starts at 44 and is stored 101
      // wide, so it can grow to 104 before it reaches 148.
      if (a.value().intersects(b.value())) continue;
      const auto* second = parentWidget->findChild<QWidget*>(b.key(), Qt::FindDirectChildrenOnly);
      QVERIFY2(second != nullptr, qPrintable(b.key()));
      QVERIFY2(!first->geometry().intersects(second->geometry()),
               qPrintable(Describe(a.key(), first->geometry()) + QStringLiteral(" meets ") +
                          Describe(b.key(), second->geometry())));
    }
  }
}

void TestMainWindow::framesEtched_data() {
  QTest::addColumn<QString>("frame");
  QTest::addColumn<int>("tab");
  QTest::newRow("Bevel1, step 1") << "Bevel1" << 0;
  QTest::newRow("Bevel4, step 1") << "Bevel4" << 0;
  QTest::newRow("Bevel2, step 3") << "Bevel2" << 2;
  QTest::newRow("Bevel3, step 3") << "Bevel3" << 2;
}

void TestMainWindow::framesEtched() {
  QFETCH(QString, frame);
  QFETCH(int, tab);
  ScopedSettings settings;
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  // The frame is drawn only while its page is the current one, and the picture is taken from the
  // whole form.
  form.ui.PageControl1->setCurrentIndex(tab);
  const auto* bevel = form.findChild<QWidget*>(frame);
  QVERIFY(bevel != nullptr);
  // The picture takes in the whole window because the test also needs the page's colour just
  // outside the frame. mapTo() turns the frame's corner into a place in that picture.
  const QImage image = form.grab().toImage();
  const QPoint origin = bevel->mapTo(&form, QPoint(0, 0));
  const auto grey = [&](QPoint at) { return qGray(image.pixel(at)); };

  // Across the middle of the left edge and of the top edge, from the page outside: a line
  // clearly darker than the page, then one clearly lighter.
  const struct {
    // "edge" is a point on the frame's outermost line, "inward" the step of one pixel from there
    // into the frame: to the right for the left edge, down for the top edge.
    QPoint edge;
    QPoint inward;
  } crossings[] = {{origin + QPoint(0, bevel->height() / 2), QPoint(1, 0)},
                   {origin + QPoint(bevel->width() / 2, 0), QPoint(0, 1)}};
  for (const auto& crossing : crossings) {
    // Three pixels outside the frame lies the plain page, whose grey is the measure for both
    // lines. The dark line is on the edge itself, the light one a pixel further in.
    const int page = grey(crossing.edge - 3 * crossing.inward);
    const int dark = grey(crossing.edge);
    const int light = grey(crossing.edge + crossing.inward);
    // The limits are relative, so the exact colours may differ. On a page with grey 240 the first
    // line must be 200 or darker and the second 252 or lighter. As grey ends at 255, the page
    // itself can be no lighter than 243.
    QVERIFY2(dark <= page - 40 && light >= page + 12,
             qPrintable(QStringLiteral("page %1, dark line %2, light line %3 at %4,%5")
                            .arg(page)
                            .arg(dark)
                            .arg(light)
                            .arg(crossing.edge.x())
                            .arg(crossing.edge.y())));
  }
}

void TestMainWindow::tooltips() {
  ScopedSettings settings;
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  // Resting the pointer over a list: the tooltip event at its middle.
  const auto rest = [](TListBox& list) {
    QWidget* viewport = list.viewport();
    const QPoint at = viewport->rect().center();
    // The event is sent straight to the list's viewport, the widget that lies under the pointer,
    // so the test needs neither a real pointer nor the usual delay.
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
  };

  // The list without a tooltip comes first. In the other order the tooltip of the result list
  // could still be showing and spoil the check that none is visible.
  form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet4);
  form.ui.TextFileList->Assign({"/a.txt"});
  QVERIFY(form.ui.TextFileList->toolTip().isEmpty());
  rest(*form.ui.TextFileList);
  QVERIFY(!QToolTip::isVisible());

  form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet3);
  QCOMPARE(form.ui.HitList->toolTip(), QStringLiteral("Click to play"));
  rest(*form.ui.HitList);
  // The tooltip may appear a little after the event, so this waits for it. Its text is asked for
  // only then.
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), QStringLiteral("Click to play"));
  // The tooltip belongs to the application and not to the form, so it is put away before the test
  // ends.
  QToolTip::hideText();
}

void TestMainWindow::linkLabels_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("address");
  QTest::newRow("main address") << "acURLLabel1"
                                << "https://brelmont.example/";
  QTest::newRow("second address") << "acURLLabel2"
                                  << "https://brelmont.example/files/";
}

// The form is not shown, as only properties are read here.
void TestMainWindow::linkLabels() {
  QFETCH(QString, label);
  QFETCH(QString, address);
  ScopedSettings settings;
  TForm1 form;
  auto* widget = form.findChild<QLabel*>(label);
  QVERIFY(widget != nullptr);
  // The labels lie on the client area beside the page control, so they stay in view whichever page
  // is current.
  QCOMPARE(widget->parentWidget(), form.centralWidget());
  QCOMPARE(widget->text(), address);
  // tabOrder() depends on this: it expects the controls reached by Tab to be the page control or
  // to lie inside it, and these labels do neither.
  QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
  // The alignment also holds a vertical part, so the one bit is tested instead of comparing the
  // whole value.
  QVERIFY(widget->alignment() & Qt::AlignHCenter);
}

TARNWICK_APP_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
