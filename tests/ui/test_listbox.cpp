// The list box of paths: laid out as the platform's list widget lays out the same texts
// (rows, widths, scroll bars), filled in one change for the views, selected by the primary
// button and the keyboard only, and its click and double-click as a list box reports them.
#include <QFile>
#include <QFont>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/ListBox.h"
#include "platform/ui/WindowStyle.h"
#include "tests/support/ui/ListBoxRows.h"

using fixtures::RowCentre;

namespace {

using Paths = std::vector<std::string>;

// Numbers start at 0 without padding: Numbered(3, "/a/") gives /a/0.txt, /a/1.txt and /a/2.txt.
Paths Numbered(int count, const std::string& stem) {
  Paths paths;
  for (int i = 0; i < count; ++i) paths.push_back(stem + std::to_string(i) + ".txt");
  return paths;
}

// The same geometry for the box under test and the reference.
void Place(QAbstractItemView& view) {
  // Whether scroll bars appear depends on the size of the view, so both lists need exactly this
  // one for their ranges to be comparable.
  view.setGeometry(20, 32, 300, 160);
  view.show();
}

// Below the last of a few entries.
QPoint Blank(const TListBox& list) {
  // Five pixels above the lower edge of the viewport. The point is blank only while the rows end
  // above it, which mouse() checks before it clicks there.
  return {20, list.viewport()->height() - 5};
}

}  // namespace

// Qt Test runs initTestCase once before the others, and runs a test that has a matching _data slot
// once for each row that slot adds. Each test builds its own boxes, so no selection or contents
// pass from one to the next.
class TestListBox : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void layoutAsListWidget_data();
  void layoutAsListWidget();
  void oneLineHeight();
  void refillMeasuresAfresh();
  void fillIsOneChange();
  void keepsBytesShowsDecoded();
  void mouse_data();
  void mouse();
  void keyboard_data();
  void keyboard();
};

void TestListBox::initTestCase() {
  UseWindowLook();
}

void TestListBox::layoutAsListWidget_data() {
  QTest::addColumn<std::vector<std::string>>("paths");
  QTest::newRow("empty") << Paths{};
  QTest::newRow("a few short") << Numbered(3, "/a/");
  QTest::newRow("taller than the box") << Numbered(40, "/a/b/");
  // The wide entry stands in the middle, so a width taken from the first or last row alone would
  // give the wrong scroll range.
  QTest::newRow("one wider than the box, not the last") << Paths{
      "/a.txt", "/" + std::string(30, 'W') + "/" + std::string(40, 'm') + ".txt", "/b.txt"};
  QTest::newRow("wider and taller") << [] {
    Paths paths = Numbered(40, "/short/");
    // Replaces one of the 40 short entries, so that both scroll bars are needed at once.
    paths[7] = "/" + std::string(120, 'x') + ".txt";
    return paths;
  }();
  // Narrow and wide letters: the widest text is not the one with the most bytes.
  QTest::newRow("widest is not the longest")
      << Paths{"/" + std::string(60, 'i') + ".txt", "/" + std::string(45, 'M') + ".txt"};
  // The first three entries are valid UTF-8, the third with a combining accent after a plain e. In
  // the last one the bytes e9 and ff are not, and both lists have to give their decoded form the
  // same width.
  QTest::newRow("accents, Cyrillic, combining marks and bytes that are not UTF-8") << Paths{
      "/caf\xc3\xa9-" + std::string(40, 'A') + ".txt",
      "/\xd0\x96\xd0\xb8\xd0\xb2\xd0\xbe" + std::string(40, 'W') + ".txt",
      "/e\xcc\x81" + std::string(44, 'W') + ".txt", "/caf\xe9 \xff" + std::string(46, 'W')};
}

void TestListBox::layoutAsListWidget() {
  QFETCH(std::vector<std::string>, paths);
  TListBox box;
  box.Assign(paths);
  QListWidget reference;
  for (const std::string& path : paths) {
    // The reference gets the decoded text, as QListWidget holds strings and not the raw bytes of a
    // path.
    reference.addItem(QFile::decodeName(QByteArray::fromStdString(path)));
  }
  Place(box);
  Place(reference);
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QVERIFY(QTest::qWaitForWindowExposed(&reference));

  // The page step follows the visible extent and the maximum follows what lies beyond it, so equal
  // values mean equal content sizes. Visibility is waited for, since item views may put off their
  // layout until the event loop runs.
  for (auto [ours, theirs] : {std::pair{box.horizontalScrollBar(), reference.horizontalScrollBar()},
                              std::pair{box.verticalScrollBar(), reference.verticalScrollBar()}}) {
    QTRY_COMPARE(ours->isVisible(), theirs->isVisible());
    QCOMPARE(ours->maximum(), theirs->maximum());
    QCOMPARE(ours->pageStep(), theirs->pageStep());
  }
  for (int row = 0; row < static_cast<int>(paths.size()); ++row) {
    // Only the top left corners are compared. Each top also fixes the heights of the rows above
    // it, while the width of a single item may differ from the reference.
    QCOMPARE(box.visualRect(box.model()->index(row, 0)).topLeft(),
             reference.visualItemRect(reference.item(row)).topLeft());
  }
}

void TestListBox::oneLineHeight() {
  // A name in a script that the font lacks is drawn with a fallback font; its row keeps the
  // height of the others.
  TListBox plain;
  // Plain entries give the normal row height to measure the mixed box against.
  plain.Assign({"/a.txt", "/b.txt"});
  TListBox mixed;
  mixed.Assign({"/a.txt", "/\xe6\x96\x87\xe5\xad\x97\xf0\x9f\x93\x84.txt", "/b.txt"});
  for (TListBox* box : {&plain, &mixed}) Place(*box);
  QVERIFY(QTest::qWaitForWindowExposed(&mixed));
  // Row 0 starts at the top, so the top of row 1 equals the height of one row.
  const int height = plain.visualRect(plain.model()->index(1, 0)).top();
  QVERIFY(height > 0);
  QCOMPARE(mixed.visualRect(mixed.model()->index(1, 0)).top(), height);
  // This is the line that tests the fallback row itself: row 2 starts where row 1 ends. With a
  // height of 16, the tops must be 16 and 32, and a taller row 1 would push the second beyond 32.
  QCOMPARE(mixed.visualRect(mixed.model()->index(2, 0)).top(), 2 * height);
}

// Refills one box with ever shorter texts and then enlarges its font, so a width remembered from
// an earlier fill or font would show up as a wrong scroll range.
void TestListBox::refillMeasuresAfresh() {
  TListBox box;
  Place(box);
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  box.Assign({"/" + std::string(200, 'W') + ".txt"});
  QTRY_VERIFY(box.horizontalScrollBar()->isVisible());
  const int wide = box.horizontalScrollBar()->maximum();
  box.Assign({"/" + std::string(100, 'W') + ".txt"});
  QTRY_VERIFY(box.horizontalScrollBar()->maximum() < wide);
  // Half as many letters still overflow the box, so the range has to shrink without vanishing.
  QVERIFY(box.horizontalScrollBar()->maximum() > 0);
  box.Assign({"/a.txt"});
  QTRY_VERIFY(!box.horizontalScrollBar()->isVisible());
  QFont larger = box.font();
  larger.setPixelSize(30);
  box.setFont(larger);
  box.Assign(Numbered(3, "/" + std::string(10, 'W')));
  const int before = box.horizontalScrollBar()->maximum();
  // No Assign follows this font change, so the range can grow only if the box measures its present
  // entries again.
  larger.setPixelSize(60);
  box.setFont(larger);
  QTRY_VERIFY(box.horizontalScrollBar()->maximum() > before);
}

void TestListBox::fillIsOneChange() {
  TListBox box;
  box.Assign({"/old.txt"});
  // The spies are attached after the first fill, so they count the signals of the second one
  // alone.
  QSignalSpy resets(box.model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(box.model(), &QAbstractItemModel::rowsInserted);
  box.Assign(Numbered(500, "/new/"));
  // The views and the accessibility bridge follow these signals.
  QCOMPARE(resets.count(), 1);
  QCOMPARE(inserted.count(), 0);
  QCOMPARE(box.Count(), 500);
  QCOMPARE(box.Path(499), std::string("/new/499.txt"));
  // After a refill no entry is selected, which the box reports as -1.
  QCOMPARE(box.ItemIndex(), -1);
}

void TestListBox::keepsBytesShowsDecoded() {
  // The second and third names differ only in how the accented letter is stored: one byte e9, or
  // the two bytes c3 a9. The list is also out of alphabetical order, so sorting or re-encoding the
  // paths would fail the comparison.
  const Paths paths = {"/b.txt", "/caf\xe9.txt", "/caf\xc3\xa9.txt", "/a.txt"};
  TListBox box;
  box.Assign(paths);
  QCOMPARE(box.Paths(), paths);
  QCOMPARE(box.model()->index(2, 0).data().toString(), QString::fromUtf8("/café.txt"));
  // The expected text comes from QFile::decodeName and not from a literal, so the test holds
  // whatever that function makes of the invalid byte.
  QCOMPARE(box.model()->index(1, 0).data().toString(), QFile::decodeName("/caf\xe9.txt"));
  QCOMPARE(box.model()->index(0, 0).data(Qt::ToolTipRole), QVariant());
  box.Clear();
  QCOMPARE(box.Count(), 0);
}

// The start of "where" says which point is pressed, and "selected entry" anywhere in it selects
// row 0 beforehand. So "entry, selected entry" presses row 1 while row 0 is selected, and "blank,
// selected entry" presses below the rows.
void TestListBox::mouse_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("where");  // "entry", "selected entry", "blank"
  QTest::addColumn<bool>("twice");     // a double-click
  QTest::addColumn<int>("clicks");
  QTest::addColumn<int>("doubleClicks");
  QTest::addColumn<int>("selected");  // row 0 is selected before, where "selected entry" says so

  const int left = Qt::LeftButton;
  QTest::newRow("primary click on an entry") << left << "entry" << false << 1 << 0 << 1;
  QTest::newRow("primary click on the selected entry")
      << left << "selected entry" << false << 1 << 0 << 0;
  QTest::newRow("primary click below the entries") << left << "blank" << false << 0 << 0 << -1;
  // One click and one double-click: the release after the second press must not count as another
  // click.
  QTest::newRow("primary double-click on an entry") << left << "entry" << true << 1 << 1 << 1;
  QTest::newRow("primary double-click below the entries")
      << left << "blank" << true << 0 << 1 << -1;
  // A double-click below the entries is reported although no click is, and it leaves the selection
  // on row 0.
  QTest::newRow("primary double-click below, an entry selected")
      << left << "blank, selected entry" << true << 0 << 1 << 0;
  for (const auto& [name, button] :
       {std::pair{"secondary", int(Qt::RightButton)}, std::pair{"middle", int(Qt::MiddleButton)}}) {
    QTest::addRow("%s click on an entry", name) << button << "entry" << false << 0 << 0 << -1;
    QTest::addRow("%s double-click on an entry", name) << button << "entry" << true << 0 << 0 << -1;
    // Row 0 stays selected although row 1 is pressed, so these buttons neither move nor clear a
    // selection.
    QTest::addRow("%s click, another selected", name)
        << button << "entry, selected entry" << false << 0 << 0 << 0;
  }
}

void TestListBox::mouse() {
  QFETCH(int, button);
  QFETCH(QString, where);
  QFETCH(bool, twice);
  QFETCH(int, clicks);
  QFETCH(int, doubleClicks);
  QFETCH(int, selected);

  TListBox box;
  box.Assign({"/a.txt", "/b.txt", "/c.txt"});
  Place(box);
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  if (where.contains(QLatin1String("selected entry"))) {
    // Selected before the spies exist, so a click reported for this step would not be counted.
    fixtures::SelectRow(box, 0);
  }
  QSignalSpy clicked(&box, &TListBox::Click);
  QSignalSpy doubleClicked(&box, &TListBox::DblClick);
  // The blank and selected cases are tried first by their prefix; a text that starts with "entry"
  // falls through to row 1, even when it goes on to mention a selected entry.
  const QPoint at = where.startsWith(QLatin1String("blank"))      ? Blank(box)
                    : where.startsWith(QLatin1String("selected")) ? RowCentre(box, 0)
                                                                  : RowCentre(box, 1);
  // Makes sure the three rows end above the blank point; otherwise the blank cases would click on
  // an entry and test something else.
  QVERIFY(!box.indexAt(Blank(box)).isValid());
  const auto pressed = Qt::MouseButton(button);
  QTest::mouseClick(box.viewport(), pressed, {}, at);
  if (twice) {
    // The second press arrives as the double-click, then its release.
    QTest::mouseDClick(box.viewport(), pressed, {}, at);
    QTest::mouseRelease(box.viewport(), pressed, {}, at);
  }
  QCOMPARE(clicked.count(), clicks);
  QCOMPARE(doubleClicked.count(), doubleClicks);
  QCOMPARE(box.ItemIndex(), selected);
}

// The rows refer to the ten entries built in keyboard(): 0 to 8 are numbered and 9 is z.txt, hence
// the 9 expected for End and for the letter.
void TestListBox::keyboard_data() {
  QTest::addColumn<int>("startRow");  // -1: nothing selected
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<int>("selected");

  QTest::newRow("down") << 1 << int(Qt::Key_Down) << 1 << 2;
  QTest::newRow("up") << 1 << int(Qt::Key_Up) << 1 << 0;
  QTest::newRow("home") << 2 << int(Qt::Key_Home) << 1 << 0;
  QTest::newRow("end") << 0 << int(Qt::Key_End) << 1 << 9;
  QTest::newRow("a letter finds its entry") << 0 << int(Qt::Key_Z) << 1 << 9;
  // Pressing a navigation key is not enough for a click; the selection has to move.
  QTest::newRow("up at the first entry moves nothing") << 0 << int(Qt::Key_Up) << 0 << 0;
  QTest::newRow("a key that selects nothing") << 1 << int(Qt::Key_F5) << 0 << 1;
}

void TestListBox::keyboard() {
  QFETCH(int, startRow);
  QFETCH(int, key);
  QFETCH(int, clicks);
  QFETCH(int, selected);

  Paths paths = Numbered(9, "/a/");
  // Without a leading slash this is the only entry whose text begins with z, which is what the
  // keyboard search of an item view matches.
  paths.push_back("z.txt");
  TListBox box;
  box.Assign(paths);
  Place(box);
  box.activateWindow();
  // A widget gets the keyboard focus only while its window is active, so the test waits for that
  // before it calls setFocus.
  QVERIFY(QTest::qWaitForWindowActive(&box));
  box.setFocus();
  if (startRow >= 0) fixtures::SelectRow(box, startRow);
  QSignalSpy clicked(&box, &TListBox::Click);
  QTest::keyClick(&box, Qt::Key(key));
  QCOMPARE(clicked.count(), clicks);
  QCOMPARE(box.ItemIndex(), selected);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestListBox)
#include "test_listbox.moc"
