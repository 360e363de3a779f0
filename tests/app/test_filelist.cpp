// Step 1 and 2: the refresh's questions and checks and the list they give, the collector's
// mask from the filter, the folder chooser and the subfolder switch.
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <memory>

#include "app/Unit1.h"
#include "core/FindFile.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/LocalText.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AnswerModal.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/FolderChooserDriver.h"
#include "tests/support/ui/ListBoxRows.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::BoxAnswers;
using fixtures::PathsOf;
using fixtures::ScopedSettings;
using fixtures::ShownTexts;

namespace {

// refresh() compares this byte for byte with the text of a shown box, so the doubled blanks and
// the CR LF pairs are part of the expectation. The same match gives the box its short name
// "fullstop".
const QByteArray FullStopQuestion =
    "We have detected that you have used a \".\" in your file filter.  If you have entered the "
    "file name with the .txt extension, please change your entry to reflect only the file name "
    "without the extension\r\n\r\nDo you wish to continue ?";
// refresh() expects the CR LF pairs as they stand here, while realBoxes_data() turns them into
// plain line feeds, the form in which the real message box holds the text.
const QByteArray NoWildcardQuestion =
    "We have detected that you have not used wildcard keys ( * or ?) in your search.  Unless you "
    "are searching for a specific file, this may be an error. \r\n\r\nDo you wish to continue ?";
// This text has no short name of its own to look up: refresh() expects it from a box that matches
// neither question, so a box with an unknown text fails there.
const QByteArray InvalidFolderText =
    "You have specified an invalid Search Directory.  Please select a valid directory.";

// The window before each case: filter "start" (mask "start.txt"), an earlier list, count
// and result, step 1 shown and the focus on the refresh button.
constexpr const char* StartSettings = "[General]\nFileMask=start\nInitialFolder=/\n";

// A folder of text files and one subfolder.
struct TTree {
  // The names are picked for a mask that is the filter plus ".txt". "name.txt.txt" is what the
  // filters "*.txt" and "name.txt" still find, while "name" and "b.dat" match none of the masks in
  // refresh_data(). With "*" the tree gives five files, or four without "sub".
  TTree() {
    for (const char* name : {"a.txt", "abc.txt", "name.txt", "name.txt.txt", "name", "b.dat"}) {
      fixtures::WriteFile(dir / name, "x");
    }
    fixtures::MakeDir(dir / "sub");
    fixtures::WriteFile(dir / "sub/s.txt", "x");
  }
  fixtures::TempDir dir;
};

// Takes the list by value, so the caller's list keeps its order. refresh() relies on that, as it
// compares the same list unsorted afterwards.
QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// Counts the paints that a widget gets while it is visible.
class PaintWatch : public QObject {
 public:
  // The watch keeps a reference to the widget, so the widget has to outlive it. In refresh() the
  // form is declared first and is therefore destroyed last.
  explicit PaintWatch(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
  int visiblePaints = 0;

 protected:
  // Returning false lets the event go on to the widget, which paints as usual. The visibility test
  // matters because a hidden widget can get paint events too, for instance from QWidget::grab().
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &widget_ && event->type() == QEvent::Paint && widget_.isVisible()) {
      ++visiblePaints;
    }
    return false;
  }

 private:
  QWidget& widget_;
};

// A form on the settings above, shown and active, with the state before a refresh.
std::unique_ptr<TForm1> PreparedForm() {
  // The form reads its settings while it is constructed, so the caller needs its ScopedSettings in
  // place before this call. A form that does not become active gives a null pointer, which the
  // caller checks with QVERIFY; that macro returns without a value and cannot be used in a
  // function with a result.
  auto form = std::make_unique<TForm1>();
  if (!fixtures::ShowActive(*form)) return nullptr;
  // "old", "before" and "earlier result" are markers that no refresh in these tests produces, so a
  // test can tell an untouched control from one that was filled again.
  form->ui.TextFileList->Assign({"old"});
  form->ui.Label7->setText(QStringLiteral("before"));
  form->ui.HitList->Assign({"earlier result"});
  // The page comes before the focus: Button2 lies on TabSheet1, and a widget on a hidden page does
  // not hold the focus until it is shown.
  form->ui.PageControl1->setCurrentWidget(form->ui.TabSheet1);
  form->ui.Button2->setFocus();
  return form;
}

}  // namespace

// Qt Test runs a slot ending in _data first and then the test of the same name once per row, so
// each row starts from a new form. The refresh and the folder chooser are tested twice: with
// scripted answers for the many combinations, and through the real dialog for what the user gets
// to see. Calls such as Button2Click() go straight to the form's methods and come back when the
// whole step is done, so the checks can follow directly.
class TestFileList : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void refresh_data();
  void refresh();
  void realBoxes_data();
  void realBoxes();
  void collectorMaskFromFilter_data();
  void collectorMaskFromFilter();
  void nameNotUtf8();
  void openFolder_data();
  void openFolder();
  void openFolderRealChooser_data();
  void openFolderRealChooser();
  void subfolderSwitch();

 private:
  fixtures::PrivateRuntimeDir runtime_;
};

// The directory is made with the test object, before Qt Test calls this slot. If the check fails
// here, Qt Test runs none of the tests.
void TestFileList::initTestCase() {
  QVERIFY(runtime_.IsValid());
}

void TestFileList::refresh_data() {
  QTest::addColumn<QString>("filter");
  // "abs", "abs/" (with a trailing "/"), "relative" ("sub" in the tree), "missing", "empty".
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("subfolders");
  // One entry per question, in the order asked. The refusal takes none: with a missing folder, the
  // filter "*.log" and the single answer IDYES, two boxes are shown.
  QTest::addColumn<QList<int>>("answers");
  // Boxes in order: "fullstop", "wildcard", "invalid".
  QTest::addColumn<QStringList>("boxes");
  // Empty when the refresh stops: list, count, page, mask stay.
  QTest::addColumn<QString>("mask");
  // Paths relative to the tree's root, in any order; refresh() puts the root in front unless the
  // folder is the relative one.
  QTest::addColumn<QStringList>("files");
  // The object name of the widget that has the focus after the refresh: the list on success, the
  // filter after a No, and the button when the folder is refused or empty.
  QTest::addColumn<QString>("focus");

  // The values must be streamed in the order of the addColumn calls above and with the same types,
  // since Qt Test ties them to the columns by position and QFETCH then finds them by column name.
  const auto row = [](const char* name, const char* filter, const char* folder, bool subfolders,
                      QList<int> answers, QStringList boxes, const char* mask, QStringList files,
                      const char* focus) {
    QTest::newRow(name) << QString(filter) << QString(folder) << subfolders << answers << boxes
                        << QString(mask) << files << QString(focus);
  };
  const QStringList all{"a.txt", "abc.txt", "name.txt", "name.txt.txt", "sub/s.txt"};
  const QStringList top{"a.txt", "abc.txt", "name.txt", "name.txt.txt"};
  const char* list = "TextFileList";
  row("* asks nothing", "*", "abs", true, {}, {}, "*.txt", all, list);
  row("* without subfolders", "*", "abs", false, {}, {}, "*.txt", top, list);
  row("* in a folder with trailing /", "*", "abs/", true, {}, {}, "*.txt", all, list);
  // "sub" is resolved against the current directory, which refresh() sets to the tree's root. The
  // listed path stays relative as well: "sub/s.txt", without the root.
  row("relative folder", "*", "relative", true, {}, {}, "*.txt", {"sub/s.txt"}, list);
  // An empty filter has no wildcard, so it is asked about. Yes gives "" + ".txt" = ".txt", which
  // is the name of no file in the tree: the refresh completes with an empty list.
  row("empty filter, Yes", "", "abs", true, {IDYES}, {"wildcard"}, ".txt", {}, list);
  row("empty filter, No", "", "abs", true, {IDNO}, {"wildcard"}, "", {}, "Edit3");
  // The filter has a dot and a wildcard, so one question comes. The extension is added even so,
  // and "*.txt.txt" matches "name.txt.txt" alone.
  row("*.txt, Yes", "*.txt", "abs", true, {IDYES}, {"fullstop"}, "*.txt.txt", {"name.txt.txt"},
      list);
  row("*.txt, No", "*.txt", "abs", true, {IDNO}, {"fullstop"}, "", {}, "Edit3");
  // With a dot and no wildcard both questions come, the one about the dot first. A No to either
  // stops the refresh, as the next rows show.
  row("name.txt, Yes Yes", "name.txt", "abs", true, {IDYES, IDYES}, {"fullstop", "wildcard"},
      "name.txt.txt", {"name.txt.txt"}, list);
  row("name.txt, No", "name.txt", "abs", true, {IDNO}, {"fullstop"}, "", {}, "Edit3");
  row("name.txt, Yes No", "name.txt", "abs", true, {IDYES, IDNO}, {"fullstop", "wildcard"}, "", {},
      "Edit3");
  // Only IDYES counts as Yes.
  row("name.txt, OK counts as No", "name.txt", "abs", true, {IDOK}, {"fullstop"}, "", {}, "Edit3");
  // "name" becomes "name.txt" and is matched as a whole name: neither the file "name" nor
  // "name.txt.txt" is listed.
  row("name, Yes", "name", "abs", true, {IDYES}, {"wildcard"}, "name.txt", {"name.txt"}, list);
  row("name, No", "name", "abs", true, {IDNO}, {"wildcard"}, "", {}, "Edit3");
  // "?" counts as a wildcard as well. In "a?c.txt" it stands for the "b" of "abc.txt"; "a.txt" is
  // too short to match.
  row("a?c asks nothing", "a?c", "abs", true, {}, {}, "a?c.txt", {"abc.txt"}, list);
  // The blank stays in the mask, and no file in the tree begins with one. A trimmed filter would
  // list five files here.
  row("filter kept untrimmed", " *", "abs", true, {}, {}, " *.txt", {}, list);
  // The filter's questions come before the check of the folder: Yes leads on to the refusal, while
  // No in the next row ends the refresh before the folder is looked at.
  row("missing folder, dotted filter, Yes", "*.log", "missing", true, {IDYES},
      {"fullstop", "invalid"}, "", {}, "Button2");
  row("missing folder, dotted filter, No", "*.log", "missing", true, {IDNO}, {"fullstop"}, "", {},
      "Edit3");
  row("missing folder", "*", "missing", true, {}, {"invalid"}, "", {}, "Button2");
  // The empty folder text is looked at before the filter. Otherwise the empty filter would bring
  // up the wildcard question, and this row expects no box.
  row("empty folder text does nothing", "", "empty", true, {}, {}, "", {}, "Button2");
}

void TestFileList::refresh() {
  QFETCH(QString, filter);
  QFETCH(QString, folder);
  QFETCH(bool, subfolders);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, boxes);
  QFETCH(QString, mask);
  QFETCH(QStringList, files);
  QFETCH(QString, focus);

  TTree tree;
  const QString root = QString::fromStdString(tree.dir.Path());
  const QString cwd = QDir::currentPath();
  QVERIFY(QDir::setCurrent(root));
  // QVERIFY and QCOMPARE leave the function on a failure, so a guard restores the directory on
  // those ways out too. Declared after the tree, it runs before the tree is destroyed, and the
  // process has left the folder by then.
  const auto restoreCwd = qScopeGuard([&] { QDir::setCurrent(cwd); });
  // A word not listed here, which is "empty" in the table, gives the empty folder text.
  const QString folderText = folder == "abs"        ? root
                             : folder == "abs/"     ? root + "/"
                             : folder == "relative" ? QStringLiteral("sub")
                             : folder == "missing"  ? root + "/missing"
                                                    : QString();

  ScopedSettings settings(StartSettings);
  std::unique_ptr<TForm1> form = PreparedForm();
  QVERIFY(form);
  form->ui.CheckBox1->setChecked(subfolders);
  form->ui.Edit3->setText(filter);
  form->ui.txtFolder->setText(folderText);
  // A precondition for the rows that stop: the mask "start.txt" found again at the end means
  // something only if it was there before.
  QCOMPARE(form->FindFile1->FileMask(), std::string("start.txt"));
  const std::string pathBefore = form->FindFile1->Path();

  // The answers and the paint watch have to be in place before Button2Click(), because the boxes
  // and the paints happen inside that call.
  BoxAnswers answered(answers);
  PaintWatch busyLabel(*form->ui.Label6);
  form->Button2Click();

  QStringList shown;
  for (const TShownBox& box : answered.shown) {
    QCOMPARE(box.Owner, form.get());
    const QByteArray text = QByteArray::fromStdString(box.Text);
    if (text == FullStopQuestion || text == NoWildcardQuestion) {
      QCOMPARE(box.Caption, std::string("Information"));
      QCOMPARE(box.Style, 0x24);
      shown << (text == FullStopQuestion ? "fullstop" : "wildcard");
    } else {
      QCOMPARE(text, InvalidFolderText);
      QCOMPARE(box.Caption, std::string("Invalid Search Directory"));
      QCOMPARE(box.Style, 0x10);
      shown << "invalid";
    }
  }
  QCOMPARE(shown, boxes);

  const auto& ui = form->ui;
  // The busy label is painted while the list is built, and hidden again.
  QCOMPARE(busyLabel.visiblePaints > 0, !mask.isEmpty());
  QVERIFY(ui.Label6->isHidden());
  QVERIFY(QApplication::focusWidget() != nullptr);
  QCOMPARE(QApplication::focusWidget()->objectName(), focus);
  // After a No the whole filter is selected, so that typing replaces it. With an empty filter
  // there is nothing to select.
  if (focus == "Edit3" && !filter.isEmpty()) QCOMPARE(ui.Edit3->selectedText(), filter);
  // The refresh leaves the earlier search result alone, whether it completes or stops.
  QCOMPARE(ui.HitList->Count(), 1);
  // An empty mask can mark a stopped refresh because a completed one has at least ".txt" in its
  // mask.
  if (mask.isEmpty()) {
    QCOMPARE(PathsOf(*ui.TextFileList), QStringList{"old"});
    QCOMPARE(ui.Label7->text(), QStringLiteral("before"));
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
    QCOMPARE(form->FindFile1->FileMask(), std::string("start.txt"));
    QCOMPARE(form->FindFile1->Path(), pathBefore);
    return;
  }

  QCOMPARE(QString::fromStdString(form->FindFile1->FileMask()), mask);
  const QString prefix = folder == "relative" ? QString() : root + "/";
  // The collector's path ends in a single "/": "sub" becomes "sub/", and the folder texts with and
  // without a trailing "/" both give the root followed by one.
  const QString collectorPath = folder == "relative" ? QStringLiteral("sub/") : root + "/";
  QCOMPARE(QString::fromStdString(form->FindFile1->Path()), collectorPath);
  QStringList expected;
  for (const QString& file : files) {
    expected << (folder == "relative" ? file : prefix + file);
  }
  const QStringList items = PathsOf(*ui.TextFileList);
  // The file system gives its entries in no fixed order, so the contents are compared sorted. The
  // order itself is checked below against the collector.
  QCOMPARE(Sorted(items), Sorted(expected));
  // In the collector's order, unsorted.
  QStringList collected;
  // This is a second run of the collector, which still has the folder and the mask of the refresh.
  // For the relative folder it also needs the current directory to be the tree's root, which holds
  // until the guard runs.
  for (const std::string& path : form->FindFile1->CollectFiles()) {
    collected << QString::fromStdString(path);
  }
  QCOMPARE(items, collected);
  QCOMPARE(ShownTexts(*ui.TextFileList), collected);
  QCOMPARE(ui.TextFileList->ItemIndex(), -1);
  QVERIFY(ui.TextFileList->selectionModel()->selectedIndexes().isEmpty());
  // The count is that of the listed files, so the text ends in 5 for "* asks nothing" and in 0 for
  // "empty filter, Yes".
  QCOMPARE(ui.Label7->text(), QStringLiteral("Number Of Files In Directory: %1").arg(files.size()));
  QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet4);
}

void TestFileList::realBoxes_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<bool>("missingFolder");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("icon");
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("press");
  QTest::addColumn<bool>("refreshed");
  const QString question = QString::fromLatin1(NoWildcardQuestion).replace("\r\n", "\n");
  const int yesNo = QMessageBox::Yes | QMessageBox::No;
  // The rows are built so that one box comes up in each: the empty filter raises just the wildcard
  // question, and "*" with a missing folder just the refusal.
  QTest::newRow("question, Yes") << "" << false << "Information" << question
                                 << int(QMessageBox::Question) << yesNo << int(QMessageBox::Yes)
                                 << true;
  QTest::newRow("question, No") << "" << false << "Information" << question
                                << int(QMessageBox::Question) << yesNo << int(QMessageBox::No)
                                << false;
  QTest::newRow("refusal") << "*" << true << "Invalid Search Directory"
                           << QString::fromLatin1(InvalidFolderText) << int(QMessageBox::Critical)
                           << int(QMessageBox::Ok) << int(QMessageBox::Ok) << false;
}

void TestFileList::realBoxes() {
  QFETCH(QString, filter);
  QFETCH(bool, missingFolder);
  QFETCH(QString, title);
  QFETCH(QString, text);
  QFETCH(int, icon);
  QFETCH(int, buttons);
  QFETCH(int, press);
  QFETCH(bool, refreshed);
  TTree tree;
  ScopedSettings settings(StartSettings);
  std::unique_ptr<TForm1> form = PreparedForm();
  QVERIFY(form);
  form->ui.Edit3->setText(filter);
  form->ui.txtFolder->setText(QString::fromStdString(tree.dir.Path()) +
                              (missingFolder ? "/missing" : ""));

  // The start values differ from what the expected boxes have, so a field that was not filled in
  // fails its check. "seen" tells apart the case that no message box came at all.
  struct {
    bool seen = false;
    QString title, text;
    int icon = -1, buttons = 0, defaultButton = 0;
    QWidget* parent = nullptr;
  } box;
  // Set up before Button2Click(), since that call does not return until the box is answered. The
  // function keeps references to "box" and "press", which live until the end of the test.
  fixtures::AnswerModal([&](QWidget* modal) {
    auto* shown = qobject_cast<QMessageBox*>(modal);
    // Another kind of modal window is closed so that the call can return; "seen" then stays false
    // and the test fails instead of hanging.
    if (shown == nullptr) {
      modal->close();
      return;
    }
    box.seen = true;
    box.title = shown->windowTitle();
    box.text = shown->text();
    box.icon = shown->icon();
    box.buttons = int(shown->standardButtons());
    // A box need not have a default button, in which case the pointer is null and 0 is noted.
    box.defaultButton =
        shown->defaultButton() ? int(shown->standardButton(shown->defaultButton())) : 0;
    box.parent = shown->parentWidget();
    shown->button(QMessageBox::StandardButton(press))->click();
  });
  form->Button2Click();

  QVERIFY(box.seen);
  QCOMPARE(box.title, title);
  QCOMPARE(box.text, text);
  QCOMPARE(box.icon, icon);
  QCOMPARE(box.buttons, buttons);
  // The default button is checked for the questions, where it is Yes. The refusal has a single
  // button.
  if (buttons != int(QMessageBox::Ok)) QCOMPARE(box.defaultButton, int(QMessageBox::Yes));
  QCOMPARE(box.parent, form.get());
  QCOMPARE(form->ui.PageControl1->currentWidget(),
           refreshed ? form->ui.TabSheet4 : form->ui.TabSheet1);
  // The one row that refreshes has an empty filter, hence the mask ".txt".
  if (refreshed) QCOMPARE(form->FindFile1->FileMask(), std::string(".txt"));
  if (press == QMessageBox::No) {
    // The focus that the window gets back once the box is gone.
    QVERIFY(fixtures::ShowActive(*form));
    QCOMPARE(QApplication::focusWidget(), form->ui.Edit3);
  }
}

// The two masks differ for the empty filter alone: at the start it counts as "*" and gives
// "*.txt", while the refresh adds the extension to the empty text and gives ".txt".
void TestFileList::collectorMaskFromFilter_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("atStart");
  QTest::addColumn<QString>("atRefresh");
  QTest::newRow("empty") << ""
                         << "*.txt"
                         << ".txt";
  QTest::newRow("abc*") << "abc*"
                        << "abc*.txt"
                        << "abc*.txt";
  QTest::newRow("*.txt") << "*.txt"
                         << "*.txt.txt"
                         << "*.txt.txt";
  QTest::newRow("blanks kept") << " a* "
                               << " a* .txt"
                               << " a* .txt";
}

void TestFileList::collectorMaskFromFilter() {
  QFETCH(QString, filter);
  QFETCH(QString, atStart);
  QFETCH(QString, atRefresh);
  fixtures::TempDir folder;
  // The filter is written without quotes, so the row " a* " also shows that blanks at both ends
  // survive the reading of the settings.
  ScopedSettings settings("[General]\nFileMask=" + filter.toStdString() +
                          "\nInitialFolder=" + folder.Path() + "\n");
  TForm1 form;
  QCOMPARE(form.ui.Edit3->text(), filter);
  QCOMPARE(QString::fromStdString(form.FindFile1->FileMask()), atStart);
  // The rows need at most one of the two answers: the empty filter and "*.txt" ask once, the other
  // two have a wildcard and no dot and ask nothing.
  BoxAnswers yes({IDYES, IDYES});
  form.Button2Click();
  QCOMPARE(QString::fromStdString(form.FindFile1->FileMask()), atRefresh);
  QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet4);
}

void TestFileList::nameNotUtf8() {
  fixtures::TempDir folder;
  // File names on Unix are bytes. The single byte E9 is not valid UTF-8, so the decoded name can
  // no longer be turned back into the file's name, and the list has to keep the bytes next to the
  // text it shows.
  const std::string latin1 = folder / "caf\xE9.txt";
  const std::string utf8 = folder / "caf\xC3\xA9.txt";
  QVERIFY(fixtures::WriteFile(latin1, "x"));
  QVERIFY(fixtures::WriteFile(utf8, "x"));
  ScopedSettings settings("[General]\nInitialFolder=/\n");
  TForm1 form;
  form.ui.txtFolder->setText(FromLocal(folder.Path()));
  form.Button2Click();
  QCOMPARE(form.ui.TextFileList->Count(), 2);
  std::vector<std::string> kept;
  for (int row = 0; row < form.ui.TextFileList->Count(); ++row) {
    const std::string& bytes = form.ui.TextFileList->Path(row);
    QCOMPARE(ShownTexts(*form.ui.TextFileList).at(row),
             QFile::decodeName(QByteArray::fromStdString(bytes)));
    kept.push_back(bytes);
  }
  // Sorted because the folder's order is not fixed. std::string compares bytes as unsigned values,
  // so C3 comes before E9 and the UTF-8 name is first in the expected list.
  std::sort(kept.begin(), kept.end());
  QCOMPARE(kept, (std::vector<std::string>{utf8, latin1}));
}

// An empty answer stands for a cancelled chooser and leaves the folder text as it was. The other
// answers end in "/" and are taken over unchanged.
void TestFileList::openFolder_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("folder");
  QTest::newRow("cancelled") << ""
                             << "/start/";
  QTest::newRow("a folder") << "/home/user/texts/"
                            << "/home/user/texts/";
  QTest::newRow("the root") << "/"
                            << "/";
}

void TestFileList::openFolder() {
  QFETCH(QString, answer);
  QFETCH(QString, folder);
  fixtures::TempDir chosen;
  ScopedSettings settings(StartSettings);
  std::unique_ptr<TForm1> form = PreparedForm();
  QVERIFY(form);
  form->ui.txtFolder->setText(QStringLiteral("/start/"));
  const std::string pathBefore = form->FindFile1->Path();
  QStringList titles;
  // The answerer takes the place of the chooser and holds references to "titles" and "answer". The
  // guard below is declared after both, so it removes the answerer before they go.
  SetFolderChooserAnswerer([&](std::string_view title) {
    titles << QString::fromStdString(std::string(title));
    return answer.toStdString();
  });
  const auto reset = qScopeGuard([] { SetFolderChooserAnswerer(nullptr); });
  form->btnOpenFolderClick();

  // One title in the list also means that the chooser was asked for exactly once.
  QCOMPARE(titles, QStringList{"Choose a folder with TXT files"});
  QCOMPARE(form->ui.txtFolder->text(), folder);
  // The new folder counts from the next refresh only.
  QCOMPARE(PathsOf(*form->ui.TextFileList), QStringList{"old"});
  QCOMPARE(form->ui.Label7->text(), QStringLiteral("before"));
  QCOMPARE(form->FindFile1->Path(), pathBefore);
  QCOMPARE(form->ui.PageControl1->currentWidget(), form->ui.TabSheet1);
}

void TestFileList::openFolderRealChooser_data() {
  QTest::addColumn<QString>("choose");  // empty: cancel
  QTest::addColumn<QString>("folder");
  const QString temp = QDir::tempPath();
  // The temporary path comes without a "/" at its end, so one is added. The root already ends in
  // one and must not become "//".
  QTest::newRow("a folder gets one /") << temp << temp + "/";
  QTest::newRow("the root keeps its single /") << "/"
                                               << "/";
  QTest::newRow("cancelled") << ""
                             << "/start/";
}

void TestFileList::openFolderRealChooser() {
  QFETCH(QString, choose);
  QFETCH(QString, folder);
  ScopedSettings settings(StartSettings);
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  form.ui.txtFolder->setText(QStringLiteral("/start/"));
  QString title;
  fixtures::AnswerModal([&](QWidget* chooser) {
    title = chooser->windowTitle();
    // If the folder cannot be chosen, the chooser is cancelled too. The call then returns, and the
    // comparison of the folder text fails instead of the test hanging.
    if (choose.isEmpty() || !fixtures::ChooseFolder(chooser, QFile::encodeName(choose))) {
      fixtures::CancelChooser(chooser);
    }
  });
  form.btnOpenFolderClick();
  QCOMPARE(title, QStringLiteral("Choose a folder with TXT files"));
  QCOMPARE(form.ui.txtFolder->text(), folder);
}

void TestFileList::subfolderSwitch() {
  TTree tree;
  ScopedSettings settings("[General]\nInitialFolder=" + tree.dir.Path() + "\n");
  TForm1 form;
  QVERIFY(fixtures::ShowActive(form));
  QCheckBox& box = *form.ui.CheckBox1;
  QVERIFY(box.isChecked());
  QVERIFY(form.FindFile1->InSubFolders());
  form.Button2Click();
  const QStringList listed = PathsOf(*form.ui.TextFileList);
  QCOMPARE(listed.size(), 5);

  // The refresh has switched to TabSheet4. The check box lies on TabSheet1, which has to be the
  // current page for the box to take clicks and keys.
  form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet1);
  // The box starts ticked and each step flips it: off, on, off, on, off. The steps depend on this
  // order, since setChecked(true) changes something only while the box is off. The last step
  // leaves it off for the refresh at the end.
  const struct {
    const char* how;
    std::function<void()> change;
  } changes[] = {
      {"mouse", [&] { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2)); }},
      {"mouse again",
       [&] { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2)); }},
      {"space key",
       [&] {
         box.setFocus();
         QTest::keyClick(&box, Qt::Key_Space);
       }},
      {"set by code", [&] { box.setChecked(true); }},
      {"set by code", [&] { box.setChecked(false); }},
  };
  bool before = box.isChecked();
  for (const auto& change : changes) {
    change.change();
    QVERIFY2(box.isChecked() != before, change.how);
    QVERIFY2(form.FindFile1->InSubFolders() == box.isChecked(), change.how);
    before = box.isChecked();
  }
  // The list stays as the last refresh made it.
  QCOMPARE(PathsOf(*form.ui.TextFileList), listed);
  // The box is off now, so "sub/s.txt" drops out and 5 - 1 = 4 files remain.
  form.Button2Click();
  QCOMPARE(form.ui.TextFileList->Count(), 4);
}

TARNWICK_APP_TEST_MAIN(TestFileList)
#include "test_filelist.moc"
