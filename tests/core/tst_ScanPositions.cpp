// The scanner's search inside a block: a match at every offset around the vector groups and
// the block's end, among near misses, for each kind of byte that case folding treats apart;
// and data so repetitive that the candidate filter hands over to a linear search.
#include <QtTest>
#include <cstdint>
#include <string>

#include "core/TextScanner.h"
#include "platform/runtime/UpperCase.h"
#include "tests/support/Fixtures.h"

namespace {

// The first occurrence of text in the whole content, both upper-cased without regard to case.
std::int64_t Reference(std::string content, std::string text, bool caseSensitive) {
  if (!caseSensitive) {
    AnsiUpperBuff(content.data(), content.size());
    AnsiUpperBuff(text.data(), text.size());
  }
  const auto at = content.find(text);
  return at == std::string::npos ? -1 : static_cast<std::int64_t>(at);
}

}  // namespace

class TestScanPositions : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.IsValid()); }
  void positions_data();
  void positions();
  void repetitiveData_data();
  void repetitiveData();

 private:
  fixtures::TempDir dir_;
};

void TestScanPositions::positions_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QByteArray>("planted");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("found");
  QTest::newRow("ascii, case counts")
      << QByteArray("Needle") << QByteArray("Needle") << true << true;
  QTest::newRow("ascii, other case")
      << QByteArray("Needle") << QByteArray("nEEDLE") << true << false;
  QTest::newRow("ascii, any case") << QByteArray("Needle") << QByteArray("nEEDLE") << false << true;
  QTest::newRow("latin-1 letters, any case")
      << QByteArray("\xC9t\xC0") << QByteArray("\xE9T\xE0") << false << true;
  QTest::newRow("times and division signs do not fold")
      << QByteArray("q\xD7z") << QByteArray("Q\xF7Z") << false << false;
  QTest::newRow("sharp s and y-diaeresis do not fold")
      << QByteArray("j\xDFk") << QByteArray("J\xFFK") << false << false;
  QTest::newRow("y-diaeresis, any case")
      << QByteArray("j\xFFk") << QByteArray("J\xFFK") << false << true;
  QTest::newRow("signs and digits, any case")
      << QByteArray("@[7`{") << QByteArray("@[7`{") << false << true;
  // '@' and '`' differ only in bit 0x20 but are no letters: they never match each other.
  QTest::newRow("signs one bit apart") << QByteArray("@[7") << QByteArray("`{7") << false << false;
  QTest::newRow("one byte") << QByteArray("\xE9") << QByteArray("\xC9") << false << true;
}

void TestScanPositions::positions() {
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, planted);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, found);
  const std::string pattern = text.toStdString();
  // Near misses everywhere: the text with its last byte changed, over and over.
  std::string miss = pattern;
  miss.back() = '.';
  std::string filler;
  while (filler.size() < 2 * ScanBlockSize) filler += miss + " ";
  const std::string name = dir_ / "positions.txt";
  const auto block = static_cast<std::size_t>(ScanBlockSize);
  for (const std::size_t size : {std::size_t(300), block + 200}) {
    for (std::size_t offset = 0; offset + planted.size() <= size; ++offset) {
      // Every offset near the start and near the end of the first block, a few between.
      const bool nearStart = offset < 200;
      const bool nearEnd = offset + 80 > block && offset < block + 8;
      if (!nearStart && !nearEnd && offset % 97 != 0) continue;
      std::string content = filler.substr(0, size);
      content.replace(offset, planted.size(), planted.toStdString());
      QVERIFY(fixtures::WriteFile(name, content));
      const std::int64_t expected = Reference(content, pattern, caseSensitive);
      QCOMPARE(expected, found ? std::int64_t(offset) : std::int64_t(-1));
      const std::int64_t result = FindTextInFile(name, pattern, caseSensitive);
      if (result != expected) {
        QFAIL(qPrintable(QString("size %1, offset %2: %3 instead of %4")
                             .arg(size)
                             .arg(offset)
                             .arg(result)
                             .arg(expected)));
      }
    }
  }
}

void TestScanPositions::repetitiveData_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("caseSensitive");
  const QByteArray as(40000, 'a');
  const QByteArray text = QByteArray(300, 'a') + "b";
  QTest::newRow("match at the end") << (as + "b") << text << true;
  QTest::newRow("match at the end, any case") << (as.toUpper() + "b") << text << false;
  QTest::newRow("no match") << as << text << true;
  QTest::newRow("no match, any case") << as << text << false;
  // Every other candidate fails late: "ab" pairs with a long text of them.
  QByteArray pairs;
  while (pairs.size() < 50000) pairs += "ab";
  QTest::newRow("pairs, match at the end") << (pairs + "c") << (pairs.right(600) + "c") << true;
  QTest::newRow("pairs, any case") << (pairs + "c") << (pairs.right(600).toUpper() + "C") << false;
}

void TestScanPositions::repetitiveData() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, text);
  QFETCH(bool, caseSensitive);
  const std::string name = dir_ / "repetitive.txt";
  QVERIFY(fixtures::WriteFile(name, content.toStdString()));
  QCOMPARE(FindTextInFile(name, text.toStdString(), caseSensitive),
           Reference(content.toStdString(), text.toStdString(), caseSensitive));
}

QTEST_APPLESS_MAIN(TestScanPositions)
#include "tst_ScanPositions.moc"
