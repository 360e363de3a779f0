// The scanner's search inside a block against std::string_view::find, one expectation run
// through each method (the vector filters, the same filter one start at a time, memmem): a
// match at every offset around the vector groups and around the end of a block, among near
// misses, for each kind of byte that case folding treats apart; and data so repetitive that
// the filter hands over to memmem.
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BlockScan.h"
#include "core/BlockSearch.h"
#include "core/TextScanner.h"
#include "platform/runtime/UpperCase.h"
#include "tests/support/core/MemoryReader.h"

using fixtures::TMemoryReader;

Q_DECLARE_METATYPE(TSearchMethod)

namespace {

// The first occurrence of text in the whole content, both upper-cased without regard to case.
std::int64_t Reference(std::string content, std::string text, bool caseSensitive) {
  if (!caseSensitive) {
    AnsiUpperBuff(content.data(), content.size());
    AnsiUpperBuff(text.data(), text.size());
  }
  const auto at = std::string_view(content).find(text);
  return at == std::string_view::npos ? -1 : static_cast<std::int64_t>(at);
}

// The block search of text in a copy of content, by method.
std::int64_t FindIn(std::string content, std::string text, bool caseSensitive,
                    TSearchMethod method) {
  if (!caseSensitive) AnsiUpperBuff(text.data(), text.size());
  const TBlockSearch search(text, caseSensitive, method);
  return search.Find(content.data(), content.size());
}

struct Method {
  const char* name;
  TSearchMethod method;
};

// The methods this processor runs (AVX2 only where it has it).
std::vector<Method> Methods() {
  std::vector<Method> methods;
  if (FastestSearchMethod() == TSearchMethod::Avx2)
    methods.push_back({"AVX2", TSearchMethod::Avx2});
  methods.push_back({"SSE2", TSearchMethod::Sse2});
  methods.push_back({"plain", TSearchMethod::Plain});
  methods.push_back({"memmem", TSearchMethod::Memmem});
  return methods;
}

}  // namespace

class TestScanPositions : public QObject {
  Q_OBJECT

 private slots:
  void positions_data();
  void positions();
  void aroundBlockEnd_data();
  void aroundBlockEnd();
  void repetitiveData_data();
  void repetitiveData();
};

namespace {

// Texts and what is planted in near misses: each kind of byte that case folding treats apart;
// with each method, or for the block loop, which runs the fastest.
void AddTexts(bool eachMethod) {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QByteArray>("planted");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("found");
  QTest::addColumn<TSearchMethod>("method");
  struct Row {
    const char* name;
    QByteArray text;
    QByteArray planted;
    bool caseSensitive;
    bool found;
  };
  const Row rows[] = {
      {"ascii, case counts", "Needle", "Needle", true, true},
      {"ascii, other case", "Needle", "nEEDLE", true, false},
      {"ascii, any case", "Needle", "nEEDLE", false, true},
      {"latin-1 letters, any case", "\xC9t\xC0", "\xE9T\xE0", false, true},
      {"times and division signs do not fold", "q\xD7z", "Q\xF7Z", false, false},
      {"sharp s and y-diaeresis do not fold", "j\xDFk", "J\xFFK", false, false},
      {"y-diaeresis, any case", "j\xFFk", "J\xFFK", false, true},
      {"signs and digits, any case", "@[7`{", "@[7`{", false, true},
      // '@' and '`' differ only in bit 0x20 but are no letters: they never match each other.
      {"signs one bit apart", "@[7", "`{7", false, false},
      {"one byte", "\xE9", "\xC9", false, true},
  };
  const std::vector<Method> methods =
      eachMethod ? Methods() : std::vector<Method>{{"fastest", FastestSearchMethod()}};
  for (const Row& row : rows) {
    for (const Method& method : methods) {
      QTest::addRow("%s, %s", row.name, method.name)
          << row.text << row.planted << row.caseSensitive << row.found << method.method;
    }
  }
}

// Near misses everywhere: the text with its last byte changed, over and over.
std::string Filler(const QByteArray& text, std::size_t size) {
  std::string miss = text.toStdString();
  miss.back() = '.';
  std::string filler;
  while (filler.size() < size) filler += miss + " ";
  filler.resize(size);
  return filler;
}

}  // namespace

void TestScanPositions::positions_data() {
  AddTexts(true);
}

void TestScanPositions::positions() {
  // Every offset in blocks of a few vector groups and a tail.
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, planted);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, found);
  QFETCH(TSearchMethod, method);
  const std::string pattern = text.toStdString();
  for (const std::size_t size : {std::size_t(300), std::size_t(1000)}) {
    const std::string filler = Filler(text, size);
    for (std::size_t offset = 0; offset + planted.size() <= size; ++offset) {
      std::string content = filler;
      content.replace(offset, planted.size(), planted.toStdString());
      const std::int64_t expected = Reference(content, pattern, caseSensitive);
      QCOMPARE(expected, found ? std::int64_t(offset) : std::int64_t(-1));
      const std::int64_t result = FindIn(content, pattern, caseSensitive, method);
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

void TestScanPositions::aroundBlockEnd_data() {
  AddTexts(false);
}

void TestScanPositions::aroundBlockEnd() {
  // Every offset near the end of the scanner's first block, through the block loop.
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, planted);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, found);
  const std::string pattern = text.toStdString();
  const auto block = static_cast<std::size_t>(ScanBlockSize);
  const std::string filler = Filler(text, block + 200);
  for (std::size_t offset = block - 80; offset < block + 8; ++offset) {
    std::string content = filler;
    content.replace(offset, planted.size(), planted.toStdString());
    const std::int64_t expected = Reference(content, pattern, caseSensitive);
    QCOMPARE(expected, found ? std::int64_t(offset) : std::int64_t(-1));
    TMemoryReader reader(content);
    const std::int64_t result = ScanBlocks(reader, pattern, caseSensitive, block);
    if (result != expected) {
      QFAIL(
          qPrintable(QString("offset %1: %2 instead of %3").arg(offset).arg(result).arg(expected)));
    }
  }
}

void TestScanPositions::repetitiveData_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<TSearchMethod>("method");
  const QByteArray as(40000, 'a');
  const QByteArray text = QByteArray(300, 'a') + "b";
  QByteArray pairs;
  while (pairs.size() < 50000) pairs += "ab";
  struct Row {
    const char* name;
    QByteArray content;
    QByteArray text;
    bool caseSensitive;
  };
  const Row rows[] = {
      {"match at the end", as + "b", text, true},
      {"match at the end, any case", as.toUpper() + "b", text, false},
      {"no match", as, text, true},
      {"no match, any case", as, text, false},
      // Every other candidate fails late: "ab" pairs with a long text of them.
      {"pairs, match at the end", pairs + "c", pairs.right(600) + "c", true},
      {"pairs, any case", pairs + "c", pairs.right(600).toUpper() + "C", false},
  };
  for (const Row& row : rows) {
    for (const Method& method : Methods()) {
      QTest::addRow("%s, %s", row.name, method.name)
          << row.content << row.text << row.caseSensitive << method.method;
    }
  }
}

void TestScanPositions::repetitiveData() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, text);
  QFETCH(bool, caseSensitive);
  QFETCH(TSearchMethod, method);
  const std::int64_t expected = Reference(content.toStdString(), text.toStdString(), caseSensitive);
  QCOMPARE(FindIn(content.toStdString(), text.toStdString(), caseSensitive, method), expected);
  TMemoryReader reader(content.toStdString());
  QCOMPARE(ScanBlocks(reader, text.toStdString(), caseSensitive,
                      static_cast<std::size_t>(ScanBlockSize)),
           expected);
}

QTEST_APPLESS_MAIN(TestScanPositions)
#include "tst_ScanPositions.moc"
