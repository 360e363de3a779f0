/*
 * Builds repeatable scanner inputs and the table of expected reads for them. MakeText yields only
 * capitals and MakeContent fills with dots, so a planted text cannot turn up by chance in the
 * filler. In the rows, each block after the first starts textLength bytes before the end of the
 * previous one, and the reads stop at the block that holds the whole text.
 */
#include "tests/support/core/ScanTexts.h"

#include <QTest>

namespace fixtures {

std::string MakeText(std::size_t length, unsigned seed) {
  std::string text(length, '\0');
  // Unsigned arithmetic wraps, so a seed gives the same text on every run.
  std::uint32_t x = seed * 2654435761u + 12345u;
  for (char& c : text) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>('A' + (x >> 16) % 26);
  }
  return text;
}

std::string MakeContent(std::int64_t size, const std::string& text, std::int64_t offset) {
  std::string content(static_cast<std::size_t>(size), '.');
  // The offset must not exceed size, or replace throws. A text reaching past the end makes the
  // content longer than size.
  if (offset >= 0) content.replace(static_cast<std::size_t>(offset), text.size(), text);
  return content;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    // Only ASCII capitals change, whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void AddBlockRows() {
  // The expected reads below are written out as numbers for this block size, so they must change
  // with it.
  constexpr std::int64_t B = 32768;
  QTest::addColumn<qint64>("size");
  QTest::addColumn<int>("textLength");
  QTest::addColumn<qint64>("offset");
  QTest::addColumn<qint64>("expected");
  QTest::addColumn<QString>("reads");

  // One block: read once, at offset 0.
  QTest::newRow("32767 absent") << qint64(B - 1) << 6 << qint64(-1) << qint64(-1) << "0+32767";
  QTest::newRow("32767 at start") << qint64(B - 1) << 6 << qint64(0) << qint64(0) << "0+32767";
  QTest::newRow("32767 at end") << qint64(B - 1) << 6 << qint64(B - 7) << qint64(B - 7)
                                << "0+32767";
  // An exactly full block needs no second read, even when the text is absent.
  QTest::newRow("32768 absent") << qint64(B) << 5 << qint64(-1) << qint64(-1) << "0+32768";
  QTest::newRow("32768 at end") << qint64(B) << 5 << qint64(B - 5) << qint64(B - 5) << "0+32768";
  // 32769 bytes, 5-byte text: a first block of 32768, a second at 32763 with 6 bytes.
  QTest::newRow("32769 absent") << qint64(B + 1) << 5 << qint64(-1) << qint64(-1)
                                << "0+32768 32763+6";
  // The text covers 32764 to 32768, so its last byte lies just outside the first block.
  QTest::newRow("32769 at end") << qint64(B + 1) << 5 << qint64(B - 4) << qint64(B - 4)
                                << "0+32768 32763+6";
  // One byte earlier, the text ends at 32767 and the first block holds all of it.
  QTest::newRow("32769 last of block 1")
      << qint64(B + 1) << 5 << qint64(B - 5) << qint64(B - 5) << "0+32768";
  // 32768 + 500 bytes, 6-byte text across the end of the first block (32768 - 3): found in
  // the second block, which starts at 32768 - 6.
  QTest::newRow("across boundary")
      << qint64(B + 500) << 6 << qint64(B - 3) << qint64(B - 3) << "0+32768 32762+506";
  // In the last 6 bytes of the first block, the overlap: found in the first block.
  QTest::newRow("inside overlap") << qint64(B + 500) << 6 << qint64(B - 6) << qint64(B - 6)
                                  << "0+32768";
  // Starting at 32763, six bytes end at 32768, one byte too far for the first block.
  QTest::newRow("one past overlap")
      << qint64(B + 500) << 6 << qint64(B - 5) << qint64(B - 5) << "0+32768 32762+506";
  // 2 * 32768 + 100 bytes, 8-byte text: three blocks, at 0, 32768 - 8 and 2 * (32768 - 8).
  QTest::newRow("3 blocks absent")
      << qint64(2 * B + 100) << 8 << qint64(-1) << qint64(-1) << "0+32768 32760+32768 65520+116";
  QTest::newRow("3 blocks across 1st end")
      << qint64(2 * B + 100) << 8 << qint64(B - 3) << qint64(B - 3) << "0+32768 32760+32768";
  QTest::newRow("3 blocks in 1st overlap")
      << qint64(2 * B + 100) << 8 << qint64(B - 8) << qint64(B - 8) << "0+32768";
  // The second block ends at 65527 and the text at 65532, so only the third block, from 65520,
  // holds it whole.
  QTest::newRow("3 blocks across 2nd end") << qint64(2 * B + 100) << 8 << qint64(65525)
                                           << qint64(65525) << "0+32768 32760+32768 65520+116";
  // Bytes 65520 to 65527 are the last eight of the second block, so no third read follows.
  QTest::newRow("3 blocks in 2nd overlap")
      << qint64(2 * B + 100) << 8 << qint64(65520) << qint64(65520) << "0+32768 32760+32768";
  QTest::newRow("3 blocks at very end") << qint64(2 * B + 100) << 8 << qint64(2 * B + 92)
                                        << qint64(2 * B + 92) << "0+32768 32760+32768 65520+116";
  QTest::newRow("3 blocks at start")
      << qint64(2 * B + 100) << 8 << qint64(0) << qint64(0) << "0+32768";
  // A one-byte text: overlap of one byte.
  QTest::newRow("1-byte text at end") << qint64(2 * B + 100) << 1 << qint64(2 * B + 99)
                                      << qint64(2 * B + 99) << "0+32768 32767+32768 65534+102";
  // TMemoryReader::Blocks leaves out reads that gave nothing, so an empty list does not prove that
  // no read was tried.
  QTest::newRow("empty source") << qint64(0) << 4 << qint64(-1) << qint64(-1) << "";
  // The five bytes are expected to be read although six can never match in them.
  QTest::newRow("text longer than source") << qint64(5) << 6 << qint64(-1) << qint64(-1) << "0+5";
}

}  // namespace fixtures
