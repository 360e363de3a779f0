// Step 4's details of a selected result and the opening of listed files: size and dates in
// the zone's standard time, blank dates when they cannot be read, the notice for a listed file
// that is gone, lists with nothing to act on, and the open request's exact path.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QDateTime>
#include <QLocale>
#include <QSignalBlocker>
#include <QTest>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/DateText.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZoneScope.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ListBoxRows.h"
#include "tests/support/ui/ShellRecorder.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::BoxAnswers;
using fixtures::ClickRow;
using fixtures::PathsOf;
using fixtures::RowCentre;
using fixtures::ScopedSettings;
using fixtures::Texts;

namespace {

// Days since 30 December 1899 of an instant given in Unix seconds and milliseconds, shifted by
// the zone's base bias (minutes west of UTC).
double DaysOf(qint64 seconds, qint64 milliseconds, int biasMinutes) {
  // 25569 is the number of days from 30 December 1899 to 1 January 1970, the start of Unix time. A
  // bias of 300 takes five hours off, so 18:00 UTC becomes 13:00 of the same day.
  return 25569.0 + static_cast<double>(seconds - biasMinutes * 60) / 86400.0 +
         static_cast<double>(milliseconds) / 86400000.0;
}

bool SetModified(const std::string& path, qint64 seconds) {
  // Sets the access and the modification time alike, to a whole second. The birth time cannot be
  // set this way, which is why the tests read it back with CreationTime.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The time the file system gives as the creation time: the birth time where it keeps one,
// otherwise the last write, as seconds and milliseconds.
bool CreationTime(const std::string& path, qint64& seconds, qint64& milliseconds) {
  struct statx times {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &times) != 0) return false;
  // A file system without birth times leaves STATX_BTIME out of the returned mask, and stx_btime
  // then holds nothing usable.
  const statx_timestamp& stamp = (times.stx_mask & STATX_BTIME) ? times.stx_btime : times.stx_mtime;
  seconds = stamp.tv_sec;
  // Cuts nanoseconds down to whole milliseconds without rounding: 1999999 gives 1.
  milliseconds = stamp.tv_nsec / 1000000;
  return true;
}

bool ShowPage(TForm1& form, QWidget* page) {
  // The page is chosen before the form is shown, so the list to be clicked is the one on screen
  // when the mouse events come.
  form.ui.PageControl1->setCurrentWidget(page);
  return fixtures::ShowActive(form);
}

// The results or the file list, on its page on screen, holding paths.
TListBox* ShownList(TForm1& form, bool results, const std::vector<std::string>& paths) {
  // nullptr tells the caller that the form did not become active; the tests check it before they
  // use the list.
  if (!ShowPage(form, results ? form.ui.TabSheet3 : form.ui.TabSheet4)) return nullptr;
  TListBox* list = results ? form.ui.HitList : form.ui.TextFileList;
  list->Assign(paths);
  return list;
}

// Press, release, then the second press that the system reports as a double-click, and its
// release.
void DoubleClickAt(TListBox& list, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(list.viewport(), button, {}, at);
  QTest::mouseDClick(list.viewport(), button, {}, at);
  QTest::mouseRelease(list.viewport(), button, {}, at);
}

void DoubleClickRow(TListBox& list, int row) {
  // RowCentre scrolls the row into view first, so the point is inside the viewport even in a long
  // list.
  DoubleClickAt(list, RowCentre(list, row));
}

// The notice for a listed file that is gone.
QString GoneNotice(const std::string& path) {
  return QStringLiteral("TextFile: \r\n%1\r\ndoes not exist!").arg(QString::fromStdString(path));
}

// The three value labels with marks that no handler writes.
void MarkLabels(TForm1& form) {
  // With these in place a test can tell a handler that wrote nothing from one that wrote a blank
  // or the same value again.
  form.ui.Label23->setText(QStringLiteral("created mark"));
  form.ui.Label4->setText(QStringLiteral("written mark"));
  form.ui.Label25->setText(QStringLiteral("size mark"));
}

// True while none of the three labels has been written to. False proves that at least one has
// changed, not that all have.
bool LabelsMarked(const TForm1& form) {
  return form.ui.Label23->text() == QLatin1String("created mark") &&
         form.ui.Label4->text() == QLatin1String("written mark") &&
         form.ui.Label25->text() == QLatin1String("size mark");
}

// The way a test reaches the form's code: a click on a result, a double-click on a result, or a
// double-click in the file list. The values pass through the data tables as int.
enum Handler { ResultSelect, ResultDoubleClick, FileListDoubleClick };
// What has become of the path since it was listed. In the last two cases something still exists
// under that name, so a check for a mere directory entry would not notice the loss.
enum Missing { Deleted, NowFolder, NowBrokenLink };

}  // namespace

// Drives the main window's two lists with mouse and keyboard and looks at three places: the value
// labels, the recorded message boxes and the recorded open requests. The tests declare the
// settings before the form, so that the form, which writes its settings when it goes, is destroyed
// first. Qt Test pairs a slot with the one of the same name ending in _data and runs it once per
// row of that table.
class TestDetails : public QObject {
  Q_OBJECT

 private slots:
  void sizeAndDates_data();
  void sizeAndDates();
  void largeFileSizeInFull();
  void unreadableDatesShowBlanks();
  void listedFileGone_data();
  void listedFileGone();
  void nothingToActOn_data();
  void nothingToActOn();
  void fileListClickShowsNoDetails();
  void openExactPath_data();
  void openExactPath();
  void clickOnSelectedResult_data();
  void clickOnSelectedResult();
  void onlyPrimaryButton_data();
  void onlyPrimaryButton();
  void doubleClickBelowEntries_data();
  void doubleClickBelowEntries();
  void keyboardSelectionShowsDetails();

 private:
  // As a member it is in place before the first test makes its form and outlives the last one.
  fixtures::PrivateRuntimeDir runtimeDir_;
};

// The column shown holds the expected reading of the clock in standard time. It is stored as a UTC
// value merely so that Qt does not convert it once more. The bias counts minutes west of UTC, so a
// zone three hours east has -180.
void TestDetails::sizeAndDates_data() {
  QTest::addColumn<QByteArray>("zone");
  QTest::addColumn<int>("bias");
  QTest::addColumn<QDateTime>("written");
  QTest::addColumn<QDateTime>("shown");
  QTest::addColumn<QByteArray>("content");

  QTest::newRow("UTC") << QByteArray("UTC0") << 0
                       << QDateTime(QDate(2021, 3, 4), QTime(15, 16, 17), Qt::UTC)
                       << QDateTime(QDate(2021, 3, 4), QTime(15, 16, 17), Qt::UTC)
                       << QByteArray("hello\n");
  // 14:00 on the clocks in summer is 13:00 standard time.
  QTest::newRow("summer time shows standard time")
      << QByteArray("EST5EDT,M3.2.0,M11.1.0") << 300
      << QDateTime(QDate(2021, 7, 1), QTime(18, 0), Qt::UTC)
      << QDateTime(QDate(2021, 7, 1), QTime(13, 0), Qt::UTC) << QByteArray("x");
  // 21:00 UTC on 31 May plus three hours is 00:00 on 1 June, so the day changes as well. The empty
  // content also covers a size of 0 bytes.
  QTest::newRow("east of UTC, midnight: the date alone")
      << QByteArray("XST-3") << -180 << QDateTime(QDate(2021, 5, 31), QTime(21, 0), Qt::UTC)
      << QDateTime(QDate(2021, 6, 1), QTime(0, 0), Qt::UTC) << QByteArray();
  // Every existing file counts, whatever its year.
  QTest::newRow("written in 1979")
      << QByteArray("UTC0") << 0 << QDateTime(QDate(1979, 6, 15), QTime(10, 0), Qt::UTC)
      << QDateTime(QDate(1979, 6, 15), QTime(10, 0), Qt::UTC) << QByteArray("old");
}

void TestDetails::largeFileSizeInFull() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "large.txt";
  QVERIFY(fixtures::WriteFile(path, ""));
  // 3 * 2^30 = 3221225472 is more than a signed 32-bit number can hold (2147483647), so a size
  // squeezed into one would show up as negative.
  const qint64 size = 3LL << 30;
  // Growing the file with truncate leaves a hole instead of writing three gigabytes.
  QVERIFY(truncate(path.c_str(), size) == 0);
  fixtures::AppWindows form;
  form->ui.HitList->Assign({path});
  BoxAnswers answers;
  ClickRow(*form->ui.HitList, 0);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("3221225472 Bytes"));
  QVERIFY(answers.shown.empty());
}

void TestDetails::sizeAndDates() {
  QFETCH(QByteArray, zone);
  QFETCH(int, bias);
  QFETCH(QDateTime, written);
  QFETCH(QDateTime, shown);
  QFETCH(QByteArray, content);

  // The zone must be set before the form works out a date, and it stays set until the test ends.
  const fixtures::ZoneScope timeZone(zone.constData());
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "result.txt";
  QVERIFY(fixtures::WriteFile(path, content.toStdString()));
  // This comes after the file is written, as writing would set the modification time to now.
  QVERIFY(SetModified(path, written.toSecsSinceEpoch()));
  qint64 createdSeconds = 0, createdMs = 0;
  // Read after SetModified, because without a birth time this falls back on the modification time,
  // which has just changed.
  QVERIFY(CreationTime(path, createdSeconds, createdMs));

  fixtures::AppWindows form;
  QVERIFY(ShowPage(*form, form->ui.TabSheet3));
  form->ui.HitList->Assign({path});
  BoxAnswers answers;
  ClickRow(*form->ui.HitList, 0);

  QVERIFY(answers.shown.empty());
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("%1 Bytes").arg(content.size()));
  // Whole days come from the date and the fraction from the time: 13:00 is 46800000 / 86400000,
  // about 0.5417 of a day.
  const double shownDays =
      QDate(1899, 12, 30).daysTo(shown.date()) + shown.time().msecsSinceStartOfDay() / 86400000.0;
  // Checks the table against the test's own conversion before the form is judged: the UTC instant
  // shifted by the bias must land on the clock reading worked out by hand.
  QCOMPARE(DaysOf(written.toSecsSinceEpoch(), 0, bias), shownDays);
  QCOMPARE(form->ui.Label4->text(), DateText(shownDays));
  // The previous check relies on DateText; this one ties the label to the system's short date
  // format independently of it.
  QVERIFY(form->ui.Label4->text().startsWith(
      QLocale::system().toString(shown.date(), QLocale::ShortFormat)));
  // At midnight the date must stand alone, with no time after it. Of the rows above, the one east
  // of UTC gets here.
  if (shown.time() == QTime(0, 0)) {
    QCOMPARE(form->ui.Label4->text(),
             QLocale::system().toString(shown.date(), QLocale::ShortFormat));
  }
  // The creation time is whatever the file system gave, so the expected text is computed from it,
  // milliseconds included.
  QCOMPARE(form->ui.Label23->text(), DateText(DaysOf(createdSeconds, createdMs, bias)));
}

void TestDetails::unreadableDatesShowBlanks() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string readable = dir / "readable.txt";
  // A socket's entry exists, but it cannot be opened for its dates.
  const std::string socket = dir / "x.txt";
  QVERIFY(fixtures::WriteFile(readable, "four"));
  QVERIFY(fixtures::MakeSocket(socket));
  // Confirms the premise. Opening a socket through its path fails for root too, whereas a file
  // with its read permission taken away would still open for root.
  QVERIFY(open(socket.c_str(), O_RDONLY | O_NONBLOCK) < 0);

  fixtures::AppWindows form;
  QVERIFY(ShowPage(*form, form->ui.TabSheet3));
  fixtures::AddPaths(*form->ui.HitList, {readable, socket});
  BoxAnswers answers;
  // The readable file goes first, so that the labels hold real values which the second click has
  // to replace.
  ClickRow(*form->ui.HitList, 0);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("4 Bytes"));
  QVERIFY(form->ui.Label4->text().trimmed().size() > 0);

  ClickRow(*form->ui.HitList, 1);
  // The size needs no opening of the file, so it is still shown when the dates are not.
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("0 Bytes"));
  // The dates become a single blank, not an empty text and not the previous file's dates.
  QCOMPARE(form->ui.Label23->text(), QStringLiteral(" "));
  QCOMPARE(form->ui.Label4->text(), QStringLiteral(" "));
  QVERIFY(answers.shown.empty());
}

void TestDetails::listedFileGone_data() {
  QTest::addColumn<int>("handler");
  QTest::addColumn<int>("missing");

  const struct {
    const char* name;
    Missing kind;
  } kinds[] = {{"deleted since listing", Deleted},
               {"now a folder", NowFolder},
               {"now a broken link", NowBrokenLink}};
  // Three kinds of loss by three handlers make nine rows.
  for (const auto& kind : kinds) {
    QTest::addRow("result selected, %s", kind.name) << int(ResultSelect) << int(kind.kind);
    QTest::addRow("result double-clicked, %s", kind.name)
        << int(ResultDoubleClick) << int(kind.kind);
    QTest::addRow("file list double-clicked, %s", kind.name)
        << int(FileListDoubleClick) << int(kind.kind);
  }
}

void TestDetails::listedFileGone() {
  QFETCH(int, handler);
  QFETCH(int, missing);

  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "gone.txt";
  QVERIFY(fixtures::WriteFile(path, "soon gone"));
  fixtures::AppWindows form;
  TListBox& list = handler == FileListDoubleClick ? *form->ui.TextFileList : *form->ui.HitList;
  QWidget* page = handler == FileListDoubleClick ? form->ui.TabSheet4 : form->ui.TabSheet3;
  QVERIFY(ShowPage(*form, page));
  list.Assign({path});
  // For the double-clicks the row is selected beforehand, with the list's own signals blocked,
  // while the file still exists.
  if (handler != ResultSelect) {
    const QSignalBlocker quiet(list);
    fixtures::SelectRow(list, 0);
  }
  // Marked after the selection above, so that nothing it may have written to the labels counts
  // against the handler.
  MarkLabels(*form);
  // The name has to be free before a folder or a link can take it.
  QVERIFY(unlink(path.c_str()) == 0);
  if (missing == NowFolder) QVERIFY(fixtures::MakeDir(path));
  // The link points to nowhere.txt, which this test does not create, so following it leads to
  // nothing.
  if (missing == NowBrokenLink) QVERIFY(fixtures::MakeLink(dir / "nowhere.txt", path));

  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  if (handler == ResultSelect) {
    ClickRow(list, 0);
  } else {
    DoubleClickRow(list, 0);
  }

  const QString notice = GoneNotice(path);
  // In the results the click that starts a double-click shows the details, so the notice too.
  const QStringList expected =
      handler == ResultDoubleClick ? QStringList{notice, notice} : QStringList{notice};
  // Compares number, order and wording at once. A failed comparison leaves the test here, so
  // front() below is not reached with an empty list.
  QCOMPARE(Texts(answers.shown), expected);
  QCOMPARE(answers.shown.front().Style, MB_NOTICE);
  QCOMPARE(QString::fromStdString(answers.shown.front().Caption),
           QString::fromStdString(Application().Title()));
  QVERIFY(shell.urls.empty());
  QVERIFY(LabelsMarked(*form));
  // The notice does not remove the entry: the list still holds the path and the same page stays in
  // front.
  QCOMPARE(PathsOf(list), QStringList{QString::fromStdString(path)});
  QCOMPARE(form->ui.PageControl1->currentWidget(), page);
}

void TestDetails::nothingToActOn_data() {
  QTest::addColumn<int>("handler");
  QTest::addColumn<bool>("withItems");

  for (bool withItems : {false, true}) {
    const char* state = withItems ? "items, none selected" : "empty list";
    QTest::addRow("result select, %s", state) << int(ResultSelect) << withItems;
    QTest::addRow("result double-click, %s", state) << int(ResultDoubleClick) << withItems;
    QTest::addRow("file list double-click, %s", state) << int(FileListDoubleClick) << withItems;
  }
}

// Calls the handlers with no row selected. They must return without a notice, without an open
// request and without touching the labels.
void TestDetails::nothingToActOn() {
  QFETCH(int, handler);
  QFETCH(bool, withItems);

  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  if (withItems) {
    // One listed file that exists and one that does not: neither may be acted on.
    const std::string present = dir / "present.txt";
    QVERIFY(fixtures::WriteFile(present, "here"));
    // Had a handler fallen back on the first entry, the present file would be opened or its
    // details shown.
    for (TListBox* list : {form->ui.HitList, form->ui.TextFileList}) {
      fixtures::AddPaths(*list, {present, dir / "absent.txt"});
    }
  }
  MarkLabels(*form);
  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  // The handlers are called directly, since a click on an entry would select it first. The default
  // branch is the file list's double-click.
  switch (handler) {
    case ResultSelect:
      form->HitListClick();
      break;
    case ResultDoubleClick:
      form->HitListDblClick();
      break;
    default:
      form->TextFileListDblClick();
  }
  QVERIFY(answers.shown.empty());
  QVERIFY(shell.urls.empty());
  QVERIFY(LabelsMarked(*form));
}

void TestDetails::fileListClickShowsNoDetails() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "listed.txt";
  QVERIFY(fixtures::WriteFile(path, "listed"));
  fixtures::AppWindows form;
  QVERIFY(ShowPage(*form, form->ui.TabSheet4));
  form->ui.TextFileList->Assign({path});
  MarkLabels(*form);
  BoxAnswers answers;
  ClickRow(*form->ui.TextFileList, 0);
  // Shows that the click did reach the row; otherwise the unchanged labels below would prove
  // nothing.
  QCOMPARE(form->ui.TextFileList->ItemIndex(), 0);
  QVERIFY(LabelsMarked(*form));
  QVERIFY(answers.shown.empty());
}

void TestDetails::openExactPath_data() {
  QTest::addColumn<bool>("results");
  QTest::addColumn<QByteArray>("name");

  for (bool results : {true, false}) {
    const char* list = results ? "results" : "file list";
    QTest::addRow("%s, plain name", list) << results << QByteArray("plain.txt");
    // In a URL # starts the fragment, ? starts the query and %20 means a blank. Here they are
    // plain parts of the name, so the percent sign itself has to be encoded, as %2520. The last
    // two bytes before .txt are one letter in UTF-8.
    QTest::addRow("%s, blanks and signs", list)
        << results << QByteArray("a b #1 %20 ?x \xc3\xbc.txt");
    // The byte e9 followed by a full stop is not valid UTF-8, so a path that went through a
    // QString as UTF-8 would lose it.
    QTest::addRow("%s, not UTF-8", list) << results << QByteArray("caf\xe9.txt");
  }
}

void TestDetails::openExactPath() {
  QFETCH(bool, results);
  QFETCH(QByteArray, name);

  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / name.toStdString();
  QVERIFY(fixtures::WriteFile(path, "open me"));
  fixtures::AppWindows form;
  TListBox* list = ShownList(*form, results, {path});
  QVERIFY(list);
  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  DoubleClickRow(*list, 0);

  QVERIFY(answers.shown.empty());
  QCOMPARE(shell.urls.size(), std::size_t{1});
  const QUrl& url = shell.urls.front();
  QVERIFY(url.isLocalFile());
  // Compares bytes, not text: the encoded path carries the odd byte as %E9, which decodes to
  // exactly what the file system knows.
  QCOMPARE(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()),
           QByteArray::fromStdString(path));
  // A byte that is not UTF-8 decodes to a replacement character and does not turn back into the
  // same path. The URL is therefore compared as a whole just for names that survive the round
  // trip.
  const QString decoded = QString::fromUtf8(path.c_str());
  if (decoded.toUtf8().toStdString() == path) QCOMPARE(url, QUrl::fromLocalFile(decoded));
}

void TestDetails::clickOnSelectedResult_data() {
  QTest::addColumn<bool>("deleted");
  QTest::newRow("grown since it was selected") << false;
  QTest::newRow("deleted since it was selected") << true;
}

// Clicks the same row twice and changes the file in between. The second click does not change the
// selection, so details tied to a change of selection alone would stay out of date.
void TestDetails::clickOnSelectedResult() {
  QFETCH(bool, deleted);
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "result.txt";
  QVERIFY(fixtures::WriteFile(path, "four"));
  fixtures::AppWindows form;
  QVERIFY(ShowPage(*form, form->ui.TabSheet3));
  form->ui.HitList->Assign({path});
  BoxAnswers answers;
  ClickRow(*form->ui.HitList, 0);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("4 Bytes"));
  if (deleted) {
    QCOMPARE(unlink(path.c_str()), 0);
  } else {
    QVERIFY(fixtures::WriteFile(path, "eight by"));
  }
  ClickRow(*form->ui.HitList, 0);
  if (deleted) {
    QCOMPARE(Texts(answers.shown), QStringList{GoneNotice(path)});
  } else {
    // "eight by" has 8 bytes, against 4 at the first click, so the size must have been read again.
    QCOMPARE(form->ui.Label25->text(), QStringLiteral("8 Bytes"));
    QVERIFY(answers.shown.empty());
  }
}

void TestDetails::onlyPrimaryButton_data() {
  QTest::addColumn<bool>("results");
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("twice");

  for (bool results : {true, false}) {
    const char* list = results ? "results" : "file list";
    // Two lists, three buttons and a single or double click make twelve rows.
    for (const auto& [name, button] :
         {std::pair{"primary", int(Qt::LeftButton)}, std::pair{"secondary", int(Qt::RightButton)},
          std::pair{"middle", int(Qt::MiddleButton)}}) {
      QTest::addRow("%s, %s click", list, name) << results << button << false;
      QTest::addRow("%s, %s double-click", list, name) << results << button << true;
    }
  }
}

void TestDetails::onlyPrimaryButton() {
  QFETCH(bool, results);
  QFETCH(int, button);
  QFETCH(bool, twice);

  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "listed.txt";
  QVERIFY(fixtures::WriteFile(path, "three"));
  fixtures::AppWindows form;
  TListBox* shown = ShownList(*form, results, {path});
  QVERIFY(shown);
  TListBox& list = *shown;
  MarkLabels(*form);
  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  const auto pressed = Qt::MouseButton(button);
  // Taken once before the click, so both presses of a double-click fall on the same point.
  const QPoint at = RowCentre(list, 0);
  if (twice) {
    DoubleClickAt(list, at, pressed);
  } else {
    QTest::mouseClick(list.viewport(), pressed, {}, at);
  }

  const bool primary = pressed == Qt::LeftButton;
  // The other buttons must not even select the row: -1 means that none is selected.
  QCOMPARE(list.ItemIndex(), primary ? 0 : -1);
  // One request, and that for a primary double-click alone. The two lists behave alike here.
  QCOMPARE(shell.urls.size(), std::size_t(primary && twice ? 1 : 0));
  // The labels change for a primary click in the results. In the file list they keep their marks
  // whichever button is used.
  QCOMPARE(LabelsMarked(*form), !(primary && results));
  if (primary && results) QCOMPARE(form->ui.Label25->text(), QStringLiteral("5 Bytes"));
  QVERIFY(answers.shown.empty());
}

void TestDetails::doubleClickBelowEntries_data() {
  QTest::addColumn<bool>("results");
  QTest::addColumn<int>("selected");  // -1: none
  for (bool results : {true, false}) {
    const char* list = results ? "results" : "file list";
    QTest::addRow("%s, the second entry selected", list) << results << 1;
    QTest::addRow("%s, none selected", list) << results << -1;
  }
}

void TestDetails::doubleClickBelowEntries() {
  QFETCH(bool, results);
  QFETCH(int, selected);

  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::vector<std::string> paths = {dir / "first.txt", dir / "second.txt"};
  for (const std::string& path : paths) QVERIFY(fixtures::WriteFile(path, "here"));
  fixtures::AppWindows form;
  TListBox* shown = ShownList(*form, results, paths);
  QVERIFY(shown);
  TListBox& list = *shown;
  // Selected from code, as a click would already be part of what is being tested.
  if (selected >= 0) fixtures::SelectRow(list, selected);
  BoxAnswers answers;
  fixtures::ShellRecorder shell;
  // Four pixels above the viewport's lower edge, where two short entries should leave empty space.
  const QPoint below(30, list.viewport()->height() - 4);
  // Were the rows tall enough to reach this point, the double-click would hit an entry and the
  // test would prove something else.
  QVERIFY(!list.indexAt(below).isValid());
  DoubleClickAt(list, below);

  // A click in the empty space neither clears the selection nor moves it to the nearest row.
  QCOMPARE(list.ItemIndex(), selected);
  QVERIFY(answers.shown.empty());
  // A double-click there acts on the selected entry although the pointer is not on it: with row 1
  // selected, second.txt is opened. With nothing selected, nothing is opened.
  if (selected < 0) {
    QVERIFY(shell.urls.empty());
  } else {
    QCOMPARE(shell.urls.size(), std::size_t{1});
    QCOMPARE(shell.urls.front().toLocalFile().toStdString(), paths[std::size_t(selected)]);
  }
}

void TestDetails::keyboardSelectionShowsDetails() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::vector<std::string> paths = {dir / "one.txt", dir / "two.txt"};
  QVERIFY(fixtures::WriteFile(paths[0], "1"));
  QVERIFY(fixtures::WriteFile(paths[1], "twenty-two"));
  fixtures::AppWindows form;
  QVERIFY(ShowPage(*form, form->ui.TabSheet3));
  form->ui.HitList->Assign(paths);
  BoxAnswers answers;
  ClickRow(*form->ui.HitList, 0);
  // The unit stays in the plural for a single byte too.
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("1 Bytes"));
  // No mouse is involved from here on, so details that hang on a click alone would still show the
  // first file's size.
  QTest::keyClick(form->ui.HitList, Qt::Key_Down);
  QCOMPARE(form->ui.HitList->ItemIndex(), 1);
  // "twenty-two" is 10 bytes long, so the label cannot be mistaken for the first file's.
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("10 Bytes"));
  // Home goes back to the first row, which shows that the details also follow the selection
  // upwards.
  QTest::keyClick(form->ui.HitList, Qt::Key_Home);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("1 Bytes"));
  QVERIFY(answers.shown.empty());
}

TARNWICK_APP_TEST_MAIN(TestDetails)
#include "test_details.moc"
