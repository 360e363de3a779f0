// What the user can type as a search text: a single blank, and bytes of every value but NUL
// typed into the edit as the locale decodes them; the edit holds one line. An edit cannot hold a
// byte of 0x80 or above that is not part of a UTF-8 sequence: it holds U+FFFD instead, and the run
// searches for that character's three bytes. (Texts at the scanner's length limit are refused by
// the run's own checks, tested beside the run.)
#include <QTest>
#include <string>

#include "app/Unit1.h"
#include "platform/ui/LocalText.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ListBoxRows.h"

using fixtures::BoxAnswers;
using fixtures::Bytes;
using fixtures::ScopedSettings;
using fixtures::Texts;

namespace {

QByteArray Range(int first, int last, const QByteArray& without = {}) {
  QByteArray bytes;
  for (int value = first; value <= last; ++value) {
    if (!without.contains(static_cast<char>(value))) bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace

class TestFaultsInput : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void oneBlank_data();
  void oneBlank();
  void bytes_data();
  void bytes();

 private:
  fixtures::PrivateRuntimeDir runtimeDir_;
};

void TestFaultsInput::initTestCase() {
  QVERIFY(runtimeDir_.IsValid());
}

void TestFaultsInput::oneBlank_data() {
  QTest::addColumn<bool>("partial");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("hit");
  // Found as typed, a blank is anywhere there is one.
  QTest::newRow("partial, a blank") << true << QByteArray("a b") << true;
  QTest::newRow("partial, a tab only") << true << QByteArray("a\tb") << false;
  QTest::newRow("partial, no blank") << true << QByteArray("ab") << false;
  // Padded, it is three blanks in a row.
  QTest::newRow("padded, three blanks") << false << QByteArray("a   b") << true;
  QTest::newRow("padded, two blanks") << false << QByteArray("a  b") << false;
  QTest::newRow("padded, blanks at the end") << false << QByteArray("ab   ") << true;
}

void TestFaultsInput::oneBlank() {
  QFETCH(bool, partial);
  QFETCH(QByteArray, content);
  QFETCH(bool, hit);
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "file.txt";
  QVERIFY(fixtures::WriteFile(path, content.toStdString()));
  fixtures::AppWindows form;
  fixtures::AddPaths(*form->ui.TextFileList, {path});
  form->ui.Edit1->setText(QStringLiteral(" "));
  form->ui.PMatch1->setChecked(partial);
  BoxAnswers answers;
  form->ui.Button1->click();
  QCOMPARE(form->ui.HitList->Count(), hit ? 1 : 0);
  QCOMPARE(answers.shown.size(), std::size_t{1});
}

void TestFaultsInput::bytes_data() {
  QTest::addColumn<QByteArray>("typed");
  QTest::addColumn<QByteArray>("held");  // what the edit gives back, and the run searches for
  const QByteArray replacement = "\xef\xbf\xbd";
  // An edit holds one line: the text ends at the first line break (0x0A).
  QTest::newRow("control characters") << Range(1, 31) << Range(1, 9);
  QTest::newRow("two lines") << QByteArray("first\r\nsecond") << QByteArray("first");
  QTest::newRow("printable ASCII and DEL, no wildcards")
      << Range(32, 127, "*?") << Range(32, 127, "*?");
  QTest::newRow("UTF-8 sequences of two to four bytes")
      << QByteArray("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80")
      << QByteArray("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
  QTest::newRow("a Latin-1 letter") << QByteArray("caf\xe9") << "caf" + replacement;
  QByteArray high;
  for (int value = 0x80; value <= 0xff; ++value) high += replacement;
  QTest::newRow("every byte from 0x80 alone") << Range(0x80, 0xff) << high;
  QTest::newRow("a UTF-8 sequence cut short")
      << QByteArray("x\xe2\x82y") << "x" + replacement + replacement + "y";
}

void TestFaultsInput::bytes() {
  QFETCH(QByteArray, typed);
  QFETCH(QByteArray, held);
  ScopedSettings settings;
  fixtures::TempDir dir;
  // One file holds the typed bytes, the other what the edit holds.
  const std::string withTyped = dir / "typed.txt";
  const std::string withHeld = dir / "held.txt";
  QVERIFY(fixtures::WriteFile(withTyped, "<" + typed.toStdString() + ">"));
  QVERIFY(fixtures::WriteFile(withHeld, "<" + held.toStdString() + ">"));
  const QList<QByteArray> expected =
      typed.contains(held) ? Bytes({withTyped, withHeld}) : Bytes({withHeld});
  QStringList shown{
      QStringLiteral("Search Completed.  %1 matching records found.").arg(expected.size())};
  BoxAnswers answers;
  {
    fixtures::AppWindows form;
    fixtures::AddPaths(*form->ui.TextFileList, {withTyped, withHeld});
    form->ui.Edit1->setText(QString::fromLocal8Bit(typed));
    form->ui.PMatch1->setChecked(true);
    form->ui.CSensitive1->setChecked(true);
    QCOMPARE(QByteArray::fromStdString(ToLocal(form->ui.Edit1->text())), held);
    form->ui.Button1->click();
    QCOMPARE(Bytes(*form->ui.HitList), expected);
  }
  QCOMPARE(Texts(answers.shown), shown);
  // What the edit held is what the exit stored.
  QVERIFY(settings.Contents().contains("TextToFind=" + held + "\n"));
}

TARNWICK_APP_TEST_MAIN(TestFaultsInput)
#include "test_faults_input.moc"
