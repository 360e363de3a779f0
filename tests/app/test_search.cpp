// The search run of step 3: the checks and the wildcard question, the hit rule with its padded
// texts and case flags, the closing notices, a run ended by an unreadable file, and the
// refusal of texts too long for the scanner.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AnswerMessageBox.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ListBoxRows.h"
#include "tests/support/ui/ShowActive.h"

using fixtures::BoxAnswers;
using fixtures::PathsOf;
using fixtures::ScopedSettings;
using fixtures::Texts;

namespace {

// These texts are compared whole with what the boxes show, so each blank and full stop counts,
// including the double blanks between sentences.
const QString NoTextNotice =
    QStringLiteral("You have not selected a text string to search for in the selected files.");
const QString NoFilesNotice =
    QStringLiteral("There are no files to search.  Please select files the files to be searched.");
// The line breaks are CR LF pairs as handed to the message function. realQuestionAnsweredNo()
// compares the box on screen with plain LF instead.
const QString WildcardQuestion = QStringLiteral(
    "We have detected that you have used wildcard keys ( * or ?) in your search.  These are not "
    "required, unless you are actually wanting to match these characters.\r\n\r\nDo you wish to "
    "continue ?");
const QString NoMatchNotice = QStringLiteral("Search Completed.  No matching records found.");
// A marker in the result list: if it is still there after a run, the run was turned away before it
// emptied the list.
const std::string EarlierResult = "/earlier/result.txt";

// The wording stays plural for a single hit: Summary(1) gives "1 matching records found."
QString Summary(int count) {
  return QStringLiteral("Search Completed.  %1 matching records found.").arg(count);
}

// Step 3 on screen with the focus on its button, one earlier result in HitList, and both
// strings set.
bool PrepareStep3(TForm1& form, const QString& edit1, const QString& edit2 = {}) {
  // The page comes first, because a button on a hidden page cannot take the focus. Starting with
  // the focus on Button1 lets the tests tell whether a run moved it.
  form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet2);
  if (!fixtures::ShowActive(form)) return false;
  form.ui.Button1->setFocus();
  form.ui.HitList->Assign({EarlierResult});
  form.ui.Edit1->setText(edit1);
  form.ui.Edit2->setText(edit2);
  // All four boxes start ticked, meaning exact case and no padding. A test that needs another
  // setting has to change it after this call.
  form.ui.CSensitive1->setChecked(true);
  form.ui.PMatch1->setChecked(true);
  form.ui.CSensitive2->setChecked(true);
  form.ui.PMatch2->setChecked(true);
  return true;
}

QString FocusName() {
  const QWidget* focused = QApplication::focusWidget();
  // There may be no focus widget, for instance when no window is active. The empty name then fails
  // the comparison instead of a null pointer being followed.
  return focused != nullptr ? focused->objectName() : QString();
}

// Makes one file per content in dir and lists them, in order.
std::vector<std::string> ListFiles(TForm1& form, const fixtures::TempDir& dir,
                                   const QList<QByteArray>& contents) {
  std::vector<std::string> paths;
  for (qsizetype i = 0; i < contents.size(); ++i) {
    // Names count up from file0.txt, so index i in the returned vector, row i in the list and the
    // i-th content belong together. closingNotice() relies on this for its hit numbers.
    const std::string path = dir / ("file" + std::to_string(i) + ".txt");
    fixtures::WriteFile(path, contents[i].toStdString());
    paths.push_back(path);
  }
  fixtures::AddPaths(*form.ui.TextFileList, paths);
  return paths;
}

// Brings paths to the type that PathsOf() is compared with, keeping their order.
QStringList AsStrings(const std::vector<std::string>& paths) {
  QStringList list;
  for (const std::string& path : paths) list << QString::fromStdString(path);
  return list;
}

}  // namespace

// Most tests put BoxAnswers in place of the message boxes and read what was asked. The three whose
// names begin with "real" let a QMessageBox come up and answer it there, which also covers its
// title, icon and buttons.
class TestSearch : public QObject {
  Q_OBJECT

 private slots:
  void checks_data();
  void checks();
  void hitRule_data();
  void hitRule();
  void closingNotice_data();
  void closingNotice();
  void secondRunStartsAfresh();
  void unreadableFileEndsRun_data();
  void unreadableFileEndsRun();
  void tooLongText_data();
  void tooLongText();
  void realNoticeAndSummary();
  void realQuestionAnsweredNo();
  void realErrorBox();

 private:
  // Shared by all tests of the class and destroyed after the last of them.
  fixtures::PrivateRuntimeDir runtimeDir_;
};

void TestSearch::checks_data() {
  QTest::addColumn<QString>("edit1");
  QTest::addColumn<QString>("edit2");
  QTest::addColumn<bool>("withFiles");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("boxes");
  QTest::addColumn<QString>("focused");
  // False means that the run was refused: HitList must keep the earlier result and the page must
  // stay on step 3.
  QTest::addColumn<bool>("searched");

  QTest::newRow("no first string, second given")
      << ""
      << "cat" << true << IDYES << QStringList{NoTextNotice} << "Button1" << false;
  // Both conditions fail here, yet one box is expected, which fixes the order: the first string is
  // checked before the file list.
  QTest::newRow("no first string and no files: only the first notice")
      << ""
      << "" << false << IDYES << QStringList{NoTextNotice} << "Button1" << false;
  QTest::newRow("no files") << "cat"
                            << "" << false << IDYES << QStringList{NoFilesNotice} << "Button1"
                            << false;
  // The file list is in turn checked before the wildcards, so nobody is asked about a search that
  // cannot run.
  QTest::newRow("no files, wildcards: no question")
      << "c*t"
      << "d?g" << false << IDYES << QStringList{NoFilesNotice} << "Button1" << false;
  // The asterisk stands for itself: the file made by checks() holds the characters a*b, which
  // gives one hit.
  QTest::newRow("wildcard in first, Yes: searched as typed")
      << "a*b"
      << "" << true << IDYES << QStringList{WildcardQuestion, Summary(1)} << "HitList" << true;
  QTest::newRow("wildcard in first, No")
      << "a*b"
      << "" << true << IDNO << QStringList{WildcardQuestion} << "Edit1" << false;
  // The focus goes to the field that holds the wildcard, here the second. When both hold one, as
  // in the next row, the first field gets it.
  QTest::newRow("question mark in second only, No")
      << "cat"
      << "x?" << true << IDNO << QStringList{WildcardQuestion} << "Edit2" << false;
  QTest::newRow("wildcards in both, No: first ends with the focus")
      << "a*b"
      << "x?" << true << IDNO << QStringList{WildcardQuestion} << "Edit1" << false;
  // Five wildcard characters over both fields still lead to one question.
  QTest::newRow("many wildcards, one question")
      << "*a?*"
      << "??" << true << IDNO << QStringList{WildcardQuestion} << "Edit1" << false;
  // IDOK is not a button of a Yes/No box. The row makes sure that the code tests for Yes and does
  // not merely rule out No.
  QTest::newRow("an answer other than Yes counts as No")
      << "a*b"
      << "" << true << IDOK << QStringList{WildcardQuestion} << "Edit1" << false;
}

void TestSearch::checks() {
  QFETCH(QString, edit1);
  QFETCH(QString, edit2);
  QFETCH(bool, withFiles);
  QFETCH(int, answer);
  QFETCH(QStringList, boxes);
  QFETCH(QString, focused);
  QFETCH(bool, searched);

  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, edit1, edit2));
  std::vector<std::string> files;
  // Holds a*b, x? and cat as plain characters, so the row answered with Yes finds its text. Rows
  // without files leave the list empty.
  if (withFiles) files = ListFiles(*form, dir, {"here a*b and x? and cat\n"});

  BoxAnswers answers({answer});
  // Calls the handler directly. Tests that need the error handling around it go through
  // Button1->click() instead.
  form->Button1Click();

  QCOMPARE(Texts(answers.shown), boxes);
  for (const TShownBox& box : answers.shown) {
    // The question is told apart by its text, since it alone has its own caption, two buttons and
    // the form as checked owner. Other boxes here carry the application's title and the notice
    // style.
    if (QString::fromStdString(box.Text) == WildcardQuestion) {
      QCOMPARE(QString::fromStdString(box.Caption), QStringLiteral("Information"));
      QCOMPARE(box.Style, MB_YESNO | MB_ICONQUESTION);
      // Pins the number as well as the names: 0x04 for Yes/No plus 0x20 for the question icon
      // gives 0x24.
      QCOMPARE(box.Style, 0x24);
      QCOMPARE(box.Owner, static_cast<QWidget*>(&*form));
    } else {
      QCOMPARE(QString::fromStdString(box.Caption), QString::fromStdString(Application().Title()));
      QCOMPARE(box.Style, MB_NOTICE);
    }
  }
  QCOMPARE(FocusName(), focused);
  // After No the whole text of the field is selected, so typing replaces it. The check applies to
  // rows that end with the focus in that field.
  if (focused == QLatin1String("Edit1")) QCOMPARE(form->ui.Edit1->selectedText(), edit1);
  if (focused == QLatin1String("Edit2")) QCOMPARE(form->ui.Edit2->selectedText(), edit2);
  QCOMPARE(PathsOf(*form->ui.HitList),
           searched ? AsStrings(files) : QStringList{QString::fromStdString(EarlierResult)});
  QCOMPARE(form->ui.PageControl1->currentWidget(),
           searched ? form->ui.TabSheet3 : form->ui.TabSheet2);
  // Hidden after a refused run as well as after a finished one. It stays visible when an error
  // breaks the run off, as unreadableFileEndsRun() shows.
  QVERIFY(form->ui.Label26->isHidden());
}

// Each row gives the file's bytes, then text, case flag and partial flag for the first string, the
// same three for the second, and whether the file is a hit. An empty second text means a search
// for one string.
void TestSearch::hitRule_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("edit1");
  QTest::addColumn<bool>("case1");
  QTest::addColumn<bool>("partial1");
  QTest::addColumn<QString>("edit2");
  QTest::addColumn<bool>("case2");
  QTest::addColumn<bool>("partial2");
  QTest::addColumn<bool>("hit");

  // One string, then two: each anywhere, in either order, overlapping or not.
  QTest::newRow("one string found")
      << QByteArray("the cat sat") << "cat" << true << true << "" << true << true << true;
  QTest::newRow("one string absent")
      << QByteArray("the dog sat") << "cat" << true << true << "" << true << true << false;
  QTest::newRow("two strings in order")
      << QByteArray("alpha then beta") << "alpha" << true << true << "beta" << true << true << true;
  QTest::newRow("two strings in reverse order")
      << QByteArray("beta then alpha") << "alpha" << true << true << "beta" << true << true << true;
  // "cata" takes bytes 0 to 3 of "catalogue" and "talo" bytes 2 to 5. Both count although they
  // share "ta", so the second search must not start where the first match ended.
  QTest::newRow("two strings overlapping")
      << QByteArray("catalogue") << "cata" << true << true << "talo" << true << true << true;
  QTest::newRow("only the second string in the file")
      << QByteArray("only beta here") << "alpha" << true << true << "beta" << true << true << false;
  QTest::newRow("only the first string in the file")
      << QByteArray("only alpha here") << "alpha" << true << true << "beta" << true << true
      << false;
  QTest::newRow("a blank as second string, blank in file")
      << QByteArray("cat sat") << "cat" << true << true << " " << true << true << true;
  // A lone blank is a search text like any other: it is neither trimmed nor treated as empty, and
  // a tab does not match it.
  QTest::newRow("a blank as second string, no blank in file")
      << QByteArray("cat\tsat") << "cat" << true << true << " " << true << true << false;

  // "Partial Match" off: one blank before and one after, nothing else.
  QTest::newRow("padded: between blanks")
      << QByteArray("the cat sat") << "cat" << true << false << "" << true << true << true;
  // With padding the scanner looks for the five bytes " cat ". Nothing stands before the first
  // byte of the file, so a word there is no hit; the same holds for a word at the very end.
  QTest::newRow("padded: at the start of the file")
      << QByteArray("cat sat") << "cat" << true << false << "" << true << true << false;
  QTest::newRow("padded: at the end of the file")
      << QByteArray("the cat") << "cat" << true << false << "" << true << true << false;
  QTest::newRow("padded: inside a word")
      << QByteArray("a category of") << "cat" << true << false << "" << true << true << false;
  QTest::newRow("padded: before a full stop")
      << QByteArray("the cat. sat") << "cat" << true << false << "" << true << true << false;
  // A line feed is not a blank, so the last word of a line is missed too.
  QTest::newRow("padded: at the end of a line")
      << QByteArray("the cat\nsat on") << "cat" << true << false << "" << true << true << false;
  QTest::newRow("padded: after a tab")
      << QByteArray("the\tcat sat") << "cat" << true << false << "" << true << true << false;
  // The first string is partial and the second padded. " cat " occurs after "the", so the file is
  // a hit; in the next row the word occurs only within "category" and the padded string fails.
  QTest::newRow("padded second string") << QByteArray("the cat sat on a category") << "cat" << true
                                        << true << "cat" << true << false << true;
  QTest::newRow("padded second string inside a word only")
      << QByteArray("a category") << "cat" << true << true << "cat" << true << false << false;

  // The counterpart of the padded row with the same content: without the added blanks the three
  // letters inside the word are enough.
  QTest::newRow("partial: inside a word")
      << QByteArray("a category") << "cat" << true << true << "" << true << true << true;
  QTest::newRow("partial: at a word's end")
      << QByteArray("truncate") << "cat" << true << true << "" << true << true << true;

  // Case flags, each string with its own.
  QTest::newRow("case off: upper case in file")
      << QByteArray("the CAT") << "Cat" << false << true << "" << true << true << true;
  QTest::newRow("case off: lower case in file")
      << QByteArray("the cat") << "Cat" << false << true << "" << true << true << true;
  QTest::newRow("case on: upper case in file")
      << QByteArray("the CAT") << "Cat" << true << true << "" << true << true << false;
  QTest::newRow("case on: lower case in file")
      << QByteArray("the cat") << "Cat" << true << true << "" << true << true << false;
  QTest::newRow("case on: exact bytes")
      << QByteArray("the Cat") << "Cat" << true << true << "" << true << true << true;
  // With case off "ALPHA" finds "alpha", but "beta" with case on does not find "BETA". One flag
  // used for both strings would fail this row or the next.
  QTest::newRow("second case flag on")
      << QByteArray("alpha BETA") << "ALPHA" << false << true << "beta" << true << true << false;
  QTest::newRow("second case flag off")
      << QByteArray("alpha BETA") << "ALPHA" << false << true << "beta" << false << true << true;

  // Typed texts reach the scanner as UTF-8 bytes.
  QTest::newRow("UTF-8 word") << QByteArray(
                                     "die Gr\xc3\xb6\xc3\x9f"
                                     "e z\xc3\xa4hlt")
                              << QString::fromUtf8("Größe") << true << false << "" << true << true
                              << true;
  // G and E differ in case between file and field, while the bytes of the two non-ASCII letters
  // are the same in both, so folding ASCII letters is enough. The literal is split after \x9f
  // because the E that follows is a hex digit and would be read as part of the escape.
  QTest::newRow("UTF-8 word, ASCII letters folded")
      << QByteArray(
             "die GR\xc3\xb6\xc3\x9f"
             "E z\xc3\xa4hlt")
      << QString::fromUtf8("größe") << false << true << "" << true << true << true;
}

void TestSearch::hitRule() {
  QFETCH(QByteArray, content);
  QFETCH(QString, edit1);
  QFETCH(bool, case1);
  QFETCH(bool, partial1);
  QFETCH(QString, edit2);
  QFETCH(bool, case2);
  QFETCH(bool, partial2);
  QFETCH(bool, hit);

  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, edit1, edit2));
  // These have to follow PrepareStep3(), which ticks all four boxes.
  form->ui.CSensitive1->setChecked(case1);
  form->ui.PMatch1->setChecked(partial1);
  form->ui.CSensitive2->setChecked(case2);
  form->ui.PMatch2->setChecked(partial2);
  const std::vector<std::string> files = ListFiles(*form, dir, {content});

  BoxAnswers answers;
  form->Button1Click();

  // Without a hit the list must be empty, not still holding the earlier result: a run that passes
  // the checks clears it.
  QCOMPARE(PathsOf(*form->ui.HitList), hit ? AsStrings(files) : QStringList{});
  QCOMPARE(Texts(answers.shown), QStringList{hit ? Summary(1) : NoMatchNotice});
}

void TestSearch::closingNotice_data() {
  QTest::addColumn<QList<QByteArray>>("contents");
  // Indexes into contents, and so also into the paths that ListFiles() returns.
  QTest::addColumn<QList<int>>("hits");
  QTest::addColumn<QString>("notice");

  QTest::newRow("no match") << QList<QByteArray>{"a dog", "a bird"} << QList<int>{}
                            << NoMatchNotice;
  QTest::newRow("one match, plural wording")
      << QList<QByteArray>{"a dog", "a cat"} << QList<int>{1} << Summary(1);
  // Rows 0 and 2 match, so the results must name file0.txt and then file2.txt, in the order of the
  // list.
  QTest::newRow("two of three, in list order")
      << QList<QByteArray>{"cat one", "dog", "cat two"} << QList<int>{0, 2} << Summary(2);
}

void TestSearch::closingNotice() {
  QFETCH(QList<QByteArray>, contents);
  QFETCH(QList<int>, hits);
  QFETCH(QString, notice);

  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, QStringLiteral("cat")));
  const std::vector<std::string> files = ListFiles(*form, dir, contents);
  // The run searches the list as it stands, not the folder now chosen.
  form->ui.txtFolder->setText(QString::fromStdString(dir.Path() + "/elsewhere/"));

  BoxAnswers answers;
  form->Button1Click();

  QCOMPARE(Texts(answers.shown), QStringList{notice});
  QCOMPARE(QString::fromStdString(answers.shown.front().Caption),
           QString::fromStdString(Application().Title()));
  QCOMPARE(answers.shown.front().Style, MB_NOTICE);
  QStringList expected;
  for (int row : hits) expected << QString::fromStdString(files[row]);
  QCOMPARE(PathsOf(*form->ui.HitList), expected);
  // No result is selected after the run, even when the list has the focus.
  QCOMPARE(form->ui.HitList->ItemIndex(), -1);
  QVERIFY(form->ui.Label26->isHidden());
  // Without a hit the user stays on step 3 with the focus still on the button. With one, the page
  // changes and the focus moves to the results.
  if (hits.isEmpty()) {
    QCOMPARE(form->ui.PageControl1->currentWidget(), form->ui.TabSheet2);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
  } else {
    QCOMPARE(form->ui.PageControl1->currentWidget(), form->ui.TabSheet3);
    QCOMPARE(FocusName(), QStringLiteral("HitList"));
  }
}

void TestSearch::secondRunStartsAfresh() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, QStringLiteral("cat")));
  const std::vector<std::string> files = ListFiles(*form, dir, {"a cat", "a dog"});
  BoxAnswers answers;
  form->Button1Click();
  QCOMPARE(PathsOf(*form->ui.HitList), AsStrings({files[0]}));
  // Selecting the row fills the detail labels, giving the later runs something to leave alone.
  // Both files are five bytes long, hence "5 Bytes".
  fixtures::ClickRow(*form->ui.HitList, 0);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("5 Bytes"));
  const QString created = form->ui.Label23->text();
  const QString written = form->ui.Label4->text();
  // Makes sure the label really holds a value; otherwise finding it unchanged later would prove
  // nothing.
  QVERIFY(created != QLatin1String(" "));

  // The new run empties the results first; the detail labels keep the last file's values.
  form->ui.Edit1->setText(QStringLiteral("dog"));
  form->Button1Click();
  QCOMPARE(PathsOf(*form->ui.HitList), AsStrings({files[1]}));
  // Row 0 was selected before this run, so the selection has to be dropped along with the old
  // results.
  QCOMPARE(form->ui.HitList->ItemIndex(), -1);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("5 Bytes"));
  QCOMPARE(form->ui.Label23->text(), created);
  QCOMPARE(form->ui.Label4->text(), written);
  form->ui.Edit1->setText(QStringLiteral("bird"));
  form->Button1Click();
  QCOMPARE(form->ui.HitList->Count(), 0);
  // One BoxAnswers object covers all three runs, so its list holds their closing notices in order.
  QCOMPARE(Texts(answers.shown), (QStringList{Summary(1), Summary(1), NoMatchNotice}));
}

void TestSearch::unreadableFileEndsRun_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("message");

  // The three rows differ in what fails: the name in an existing folder, the folder itself, or the
  // kind of entry. Each has its own message.
  QTest::newRow("file deleted since listing") << "gone.txt"
                                              << "File not found.";
  QTest::newRow("folder gone too") << "gone/gone.txt"
                                   << "Invalid filename.";
  QTest::newRow("a folder in the list") << "folder.txt"
                                        << "File access denied.";
}

void TestSearch::unreadableFileEndsRun() {
  QFETCH(QString, entry);
  QFETCH(QString, message);

  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, QStringLiteral("cat"), QStringLiteral("sat")));
  // Made for every row, though only the last one lists it. The name looks like a text file, but
  // opening it as one must fail.
  QVERIFY(fixtures::MakeDir(dir / "folder.txt"));
  const std::string first = dir / "first.txt";
  const std::string bad = dir / entry.toStdString();
  const std::string last = dir / "last.txt";
  QVERIFY(fixtures::WriteFile(first, "the cat sat"));
  QVERIFY(fixtures::WriteFile(last, "the cat sat"));
  // The bad entry stands between two files that both match. The first shows that hits found before
  // the error are kept, the last that the run does not go on after it.
  fixtures::AddPaths(*form->ui.TextFileList, {first, bad, last});

  BoxAnswers answers;
  form->ui.Button1->click();  // through the guard, as the user's click goes

  // A single box: the error takes the place of the closing notice.
  QCOMPARE(Texts(answers.shown), QStringList{message});
  QCOMPARE(QString::fromStdString(answers.shown.front().Caption),
           QString::fromStdString(Application().Title()));
  QCOMPARE(answers.shown.front().Style, MB_OK | MB_ICONERROR);
  QCOMPARE(PathsOf(*form->ui.HitList), AsStrings({first}));
  QVERIFY(!form->ui.Label26->isHidden());
  // isHidden() looks at the label's own flag alone. isVisibleTo() also takes in the parents up to
  // the form, so the label must be on the page now showing.
  QVERIFY(form->ui.Label26->isVisibleTo(&*form));
  QCOMPARE(form->ui.PageControl1->currentWidget(), form->ui.TabSheet2);

  // A later run starts afresh and hides the label again.
  form->ui.TextFileList->Assign({first, last});
  form->ui.Button1->click();
  QCOMPARE(PathsOf(*form->ui.HitList), AsStrings({first, last}));
  QVERIFY(form->ui.Label26->isHidden());
  QCOMPARE(Texts(answers.shown), (QStringList{message, Summary(2)}));
}

void TestSearch::tooLongText_data() {
  QTest::addColumn<int>("edit");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("partial");
  QTest::addColumn<bool>("refused");

  // The limit is 32767 bytes and applies after padding: 32765 plus two blanks just fits, 32766
  // plus two makes 32768 and is refused. With partial matching nothing is added, so 32767 itself
  // passes.
  QTest::newRow("32765, padded to 32767") << 1 << QString(32765, 'x') << false << false;
  QTest::newRow("32766, padded to 32768") << 1 << QString(32766, 'x') << false << true;
  QTest::newRow("32767, partial") << 1 << QString(32767, 'x') << true << false;
  QTest::newRow("32768, partial") << 1 << QString(32768, 'x') << true << true;
  // Counts bytes, not characters: 16383 two-byte characters and one x make 32767 bytes, while the
  // next row's 16384 make 32768. Both texts have 16384 characters, so a check of the character
  // count could not tell them apart.
  QTest::newRow("32767 bytes of two-byte characters")
      << 1 << QString(16383, QChar(0xe9)) + 'x' << true << false;
  QTest::newRow("32768 bytes of two-byte characters")
      << 1 << QString(16384, QChar(0xe9)) << true << true;
  QTest::newRow("second string, 32766 padded") << 2 << QString(32766, 'x') << false << true;
  QTest::newRow("second string, 32767 partial") << 2 << QString(32767, 'x') << true << false;
}

void TestSearch::tooLongText() {
  QFETCH(int, edit);
  QFETCH(QString, text);
  QFETCH(bool, partial);
  QFETCH(bool, refused);

  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  // When the second field is tested, the first gets "hello", which the file contains. An accepted
  // run then fails to match because of the long text alone.
  QVERIFY(edit == 1 ? PrepareStep3(*form, text) : PrepareStep3(*form, "hello", text));
  (edit == 1 ? form->ui.PMatch1 : form->ui.PMatch2)->setChecked(partial);
  ListFiles(*form, dir, {"hello world"});

  BoxAnswers answers;
  form->Button1Click();

  // One box in either case: the refusal, or the closing notice of a run that found nothing.
  QCOMPARE(answers.shown.size(), std::size_t{1});
  const QString notice = QString::fromStdString(answers.shown.front().Text);
  if (refused) {
    // The notice has to name the field at fault and the limit, so the user knows which text to
    // shorten.
    QVERIFY2(notice.contains(QStringLiteral("Search String %1").arg(edit)), qPrintable(notice));
    QVERIFY2(notice.contains(QLatin1String("32767")), qPrintable(notice));
    QCOMPARE(answers.shown.front().Style, MB_NOTICE);
    // A refusal comes before the results are emptied, so the earlier one is still listed. An
    // accepted text empties them.
    QCOMPARE(PathsOf(*form->ui.HitList), QStringList{QString::fromStdString(EarlierResult)});
  } else {
    QCOMPARE(notice, NoMatchNotice);
    QCOMPARE(form->ui.HitList->Count(), 0);
  }
  QVERIFY(form->ui.Label26->isHidden());
}

void TestSearch::realNoticeAndSummary() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, QString()));
  fixtures::SeenBox seen;
  // Set up before the click, because a modal box keeps click() from returning until it is
  // answered.
  fixtures::AnswerNextBox(QMessageBox::Ok, seen);
  form->ui.Button1->click();
  QVERIFY(seen.Shown);
  QCOMPARE(seen.Title, QString::fromStdString(Application().Title()));
  QCOMPARE(seen.Text, NoTextNotice);
  QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(seen.Icon, QMessageBox::NoIcon);

  // The summary is shown over step 4.
  form->ui.Edit1->setText(QStringLiteral("cat"));
  ListFiles(*form, dir, {"a cat"});
  QWidget* pageWhileUp = nullptr;
  // The callback runs while the box is up and notes the page then showing. Reading it after
  // click() would not tell whether the page changed before or after the box.
  fixtures::AnswerNextBox(QMessageBox::Ok, seen,
                          [&] { pageWhileUp = form->ui.PageControl1->currentWidget(); });
  form->ui.Button1->click();
  QCOMPARE(seen.Text, Summary(1));
  QCOMPARE(pageWhileUp, form->ui.TabSheet3);
  QCOMPARE(form->ui.HitList->Count(), 1);
}

void TestSearch::realQuestionAnsweredNo() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, QStringLiteral("a*b")));
  ListFiles(*form, dir, {"a*b"});
  fixtures::SeenBox seen;
  fixtures::AnswerNextBox(QMessageBox::No, seen);
  form->ui.Button1->click();
  QVERIFY(seen.Shown);
  QCOMPARE(seen.Title, QStringLiteral("Information"));
  // The box shows LF where the text passed in has CR LF. The replacement works on a copy, since
  // the constant is shared.
  QCOMPARE(seen.Text, QString(WildcardQuestion).replace("\r\n", "\n"));
  QCOMPARE(seen.Icon, QMessageBox::Question);
  QCOMPARE(seen.Buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(seen.Default, QMessageBox::Yes);
  // Offscreen, no window is active again once the box is gone: ask the window itself.
  QCOMPARE(form->focusWidget(), form->ui.Edit1);
  QCOMPARE(form->ui.Edit1->selectedText(), QStringLiteral("a*b"));
  // Answering No ends the run before the results are emptied.
  QCOMPARE(PathsOf(*form->ui.HitList), QStringList{QString::fromStdString(EarlierResult)});
}

void TestSearch::realErrorBox() {
  ScopedSettings settings;
  fixtures::TempDir dir;
  fixtures::AppWindows form;
  QVERIFY(PrepareStep3(*form, QStringLiteral("cat")));
  // Listed without being created, so opening it fails as it does for a file deleted after listing.
  fixtures::AddPaths(*form->ui.TextFileList, {dir / "gone.txt"});
  fixtures::SeenBox seen;
  fixtures::AnswerNextBox(QMessageBox::Ok, seen);
  form->ui.Button1->click();
  QVERIFY(seen.Shown);
  QCOMPARE(seen.Title, QString::fromStdString(Application().Title()));
  QCOMPARE(seen.Text, QStringLiteral("File not found."));
  QCOMPARE(seen.Icon, QMessageBox::Critical);
  QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  // The label remains visible after the box is closed, as a sign that the run did not finish.
  QVERIFY(!form->ui.Label26->isHidden());
}

// Supplies the entry point for this class; the moc output for its Q_OBJECT follows in the same
// file.
TARNWICK_APP_TEST_MAIN(TestSearch)
#include "test_search.moc"
