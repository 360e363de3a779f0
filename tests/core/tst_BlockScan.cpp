// The scanner's block loop over a source in memory: the block structure and the overlap at
// the scanner's block length and at 8 bytes, texts of a block or longer, and sources that
// shrink, grow or fail during a scan.
#include <QTest>
#include <cstdint>
#include <string>

#include "core/BlockScan.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/core/MemoryReader.h"
#include "tests/support/core/ScanTexts.h"

using fixtures::Lower;
using fixtures::MakeContent;
using fixtures::MakeText;
using fixtures::TMemoryReader;

namespace {

constexpr std::int64_t B = 32768;

// The error code that a scan raises, or -1000 - result when it raises nothing.
std::int64_t ScanCode(TMemoryReader& reader, const std::string& text, bool caseSensitive,
                      std::size_t blockLength) {
  try {
    return -1000 - ScanBlocks(reader, text, caseSensitive, blockLength);
  } catch (const EInOutError& error) {
    return error.ErrorCode();
  }
}

}  // namespace

class TestBlockScan : public QObject {
  Q_OBJECT

 private slots:
  void blocks_data();
  void blocks();
  void smallBlocks_data();
  void smallBlocks();
  void textOfBlockOrLonger_data();
  void textOfBlockOrLonger();
  void noText();
  void shrinkingSource_data();
  void shrinkingSource();
  void growingSource();
  void failingRead_data();
  void failingRead();
  void sourceUnchanged();
};

void TestBlockScan::blocks_data() {
  fixtures::AddBlockRows();
}

void TestBlockScan::blocks() {
  QFETCH(qint64, size);
  QFETCH(int, textLength);
  QFETCH(qint64, offset);
  QFETCH(qint64, expected);
  QFETCH(QString, reads);
  const std::string text = MakeText(static_cast<std::size_t>(textLength));
  const std::string content = MakeContent(size, text, offset);
  for (const bool caseSensitive : {true, false}) {
    TMemoryReader reader(content);
    QCOMPARE(ScanBlocks(reader, text, caseSensitive, B), std::int64_t(expected));
    QCOMPARE(QString::fromStdString(reader.Blocks()), reads);
    // Every read asks for at most one block, and the length is taken once.
    for (const TMemoryReader::Read& read : reader.Reads()) QVERIFY(read.Requested <= B);
    QCOMPARE(reader.LengthCalls(), 1);
    // The same text in lower case is found only without regard to case.
    TMemoryReader again(content);
    QCOMPARE(ScanBlocks(again, Lower(text), caseSensitive, B),
             caseSensitive ? -1 : std::int64_t(expected));
  }
}

void TestBlockScan::smallBlocks_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<qint64>("expected");
  QTest::addColumn<QString>("reads");
  // 8-byte blocks, each after the first starting the text's length before the end of the one
  // before: the last bytes of a block are read again as the first of the next.
  const QByteArray letters = "abcdefghijklmnopqrst";  // 20 bytes
  QTest::newRow("absent, 3-byte text")
      << letters << QByteArray("xyz") << qint64(-1) << "0+8 5+8 10+8 15+5";
  QTest::newRow("across the 1st end") << letters << QByteArray("ghi") << qint64(6) << "0+8 5+8";
  QTest::newRow("in the 1st overlap") << letters << QByteArray("fgh") << qint64(5) << "0+8";
  QTest::newRow("at the very end")
      << letters << QByteArray("rst") << qint64(17) << "0+8 5+8 10+8 15+5";
  QTest::newRow("1-byte text") << letters << QByteArray("t") << qint64(19) << "0+8 7+8 14+6";
  // A text one byte shorter than a block moves on by one byte per block.
  QTest::newRow("7-byte text") << QByteArray("abcdefghij") << QByteArray("defghij") << qint64(3)
                               << "0+8 1+8 2+8";
  QTest::newRow("a block exactly")
      << QByteArray("abcdefgh") << QByteArray("abcdefgh") << qint64(0) << "0+8";
  QTest::newRow("text longer than the source")
      << QByteArray("abcdefg") << QByteArray("abcdefgh") << qint64(-1) << "0+7";
  QTest::newRow("NUL bytes count in offsets")
      << QByteArray("\0\0\0\0\0\0\0\0\0abc", 12) << QByteArray("abc") << qint64(9) << "0+8 5+7";
  QTest::newRow("text cut at its NUL")
      << letters << QByteArray("jk\0zz", 5) << qint64(9) << "0+8 6+8";
}

void TestBlockScan::smallBlocks() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, text);
  QFETCH(qint64, expected);
  QFETCH(QString, reads);
  for (const bool caseSensitive : {true, false}) {
    TMemoryReader reader(content.toStdString());
    QCOMPARE(ScanBlocks(reader, text.toStdString(), caseSensitive, 8), std::int64_t(expected));
    QCOMPARE(QString::fromStdString(reader.Blocks()), reads);
  }
}

void TestBlockScan::textOfBlockOrLonger_data() {
  QTest::addColumn<int>("textLength");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<qint64>("expected");  // a code above 0, or -1000 - result
  QTest::addColumn<QString>("reads");
  // On a source longer than one block the step back would go before its start: code 131,
  // after the first block.
  QTest::newRow("32768 on 33268") << 32768 << qint64(B + 500) << qint64(131) << "0+32768";
  QTest::newRow("32769 on 33268") << 32769 << qint64(B + 500) << qint64(131) << "0+32768";
  QTest::newRow("32768 on 32769") << 32768 << qint64(B + 1) << qint64(131) << "0+32768";
  QTest::newRow("32769 on 3 blocks") << 32769 << qint64(3 * B) << qint64(131) << "0+32768";
  // On a source of at most one block such a text is simply not found.
  QTest::newRow("32768 on 500") << 32768 << qint64(500) << qint64(-1000 + 1) << "0+500";
  QTest::newRow("32769 on 32768") << 32769 << qint64(B) << qint64(-1000 + 1) << "0+32768";
  QTest::newRow("32768 on empty") << 32768 << qint64(0) << qint64(-1000 + 1) << "";
}

void TestBlockScan::textOfBlockOrLonger() {
  QFETCH(int, textLength);
  QFETCH(qint64, size);
  QFETCH(qint64, expected);
  QFETCH(QString, reads);
  const std::string text = MakeText(static_cast<std::size_t>(textLength), 3);
  for (const bool caseSensitive : {true, false}) {
    TMemoryReader reader(MakeContent(size, text, -1));
    QCOMPARE(ScanCode(reader, text, caseSensitive, B), std::int64_t(expected));
    QCOMPARE(QString::fromStdString(reader.Blocks()), reads);
  }
}

void TestBlockScan::noText() {
  // An empty text, or one that starts with NUL, is found nowhere and reads nothing.
  for (const std::string& text : {std::string(), std::string("\0abc", 4)}) {
    TMemoryReader reader("abc");
    QCOMPARE(ScanBlocks(reader, text, true, B), std::int64_t(-1));
    QVERIFY(reader.Reads().empty());
    QCOMPARE(reader.LengthCalls(), 0);
  }
}

void TestBlockScan::shrinkingSource_data() {
  QTest::addColumn<qint64>("newLength");
  QTest::addColumn<qint64>("offset");
  QTest::addColumn<qint64>("expected");
  QTest::addColumn<QString>("reads");
  // 3 blocks at the start (98304 bytes); cut after the first read. 8-byte text.
  QTest::newRow("text before the new end")
      << qint64(50000) << qint64(40000) << qint64(40000) << "0+32768 32760+17240";
  QTest::newRow("text cut away") << qint64(50000) << qint64(60000) << qint64(-1)
                                 << "0+32768 32760+17240";
  QTest::newRow("text across the new end")
      << qint64(50000) << qint64(49996) << qint64(-1) << "0+32768 32760+17240";
  QTest::newRow("cut inside the overlap")
      << qint64(32764) << qint64(60000) << qint64(-1) << "0+32768 32760+4";
  QTest::newRow("cut to nothing") << qint64(0) << qint64(60000) << qint64(-1) << "0+32768";
}

void TestBlockScan::shrinkingSource() {
  QFETCH(qint64, newLength);
  QFETCH(qint64, offset);
  QFETCH(qint64, expected);
  QFETCH(QString, reads);
  const std::string text = MakeText(8, 5);
  TMemoryReader reader(MakeContent(3 * B, text, offset));
  reader.AfterRead(
      1, [newLength](std::string& bytes) { bytes.resize(static_cast<std::size_t>(newLength)); });
  QCOMPARE(ScanBlocks(reader, text, false, B), std::int64_t(expected));
  QCOMPARE(QString::fromStdString(reader.Blocks()), reads);
  // The scan ends: no read goes on past the new end.
  QVERIFY(reader.Reads().size() <= 2);
}

void TestBlockScan::growingSource() {
  // Only the length at the start is searched: what is appended during the scan is not.
  const std::string text = MakeText(8, 9);
  TMemoryReader reader(MakeContent(B + 100, text, -1));
  reader.AfterRead(1, [&text](std::string& bytes) { bytes += MakeContent(50000, text, 10); });
  QCOMPARE(ScanBlocks(reader, text, true, B), std::int64_t(-1));
  QCOMPARE(QString::fromStdString(reader.Blocks()), QString("0+32768 32760+108"));
  QCOMPARE(reader.LengthCalls(), 1);
  // Scanned afresh, the appended text is found.
  TMemoryReader again(reader.Bytes());
  QCOMPARE(ScanBlocks(again, text, true, B), B + 100 + 10);
}

void TestBlockScan::failingRead_data() {
  QTest::addColumn<int>("failingRead");
  QTest::addColumn<int>("code");
  QTest::newRow("first read") << 1 << 5;
  QTest::newRow("second read") << 2 << 32;
  QTest::newRow("third read") << 3 << 1005;
}

void TestBlockScan::failingRead() {
  // The reader's error passes through the scan, which reads no further.
  QFETCH(int, failingRead);
  QFETCH(int, code);
  TMemoryReader reader(MakeContent(3 * B, "", -1));
  reader.FailOnRead(static_cast<std::size_t>(failingRead), code);
  QCOMPARE(ScanCode(reader, "absent", true, B), std::int64_t(code));
  QCOMPARE(reader.Reads().size(), std::size_t(failingRead));
}

void TestBlockScan::sourceUnchanged() {
  // Without regard to case the blocks are upper-cased in the scanner's buffer only.
  std::string content = MakeContent(3 * B + 17, "", -1);
  for (std::size_t i = 0; i < content.size(); i += 97) content[i] = static_cast<char>('a' + i % 26);
  content += "the needle \xE9t\xE9";
  TMemoryReader reader(content);
  QVERIFY(ScanBlocks(reader, "NEEDLE \xC9T\xC9", false, B) > 3 * B);
  QVERIFY(reader.Bytes() == content);
}

QTEST_APPLESS_MAIN(TestBlockScan)
#include "tst_BlockScan.moc"
