// Upper-casing byte for byte, in place: a..z and Latin-1 0xE0..0xFE except 0xF7 lose 0x20,
// every other byte stays (UTF-8 continuation bytes included).
#include <QTest>
#include <string>

#include "platform/runtime/UpperCase.h"

namespace {

// The rule, one byte at a time.
unsigned char Expected(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // The parameter has to be unsigned: as a signed char, 0xE0 would be negative and miss this
  // range. 0xF7 is the division sign, whose counterpart 0xD7 is the multiplication sign. 0xFF is
  // left out because its capital is not in Latin-1, and subtracting 0x20 would give 0xDF, the
  // sharp s.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  return c;
}

}  // namespace

// Three layers of checks on AnsiUpperBuff: hand-written examples, every byte value once, and many
// lengths and starting points. The last two take their answers from Expected, a plain one-byte
// rule that a faster loop can be held against.
class TestUpperCase : public QObject {
  Q_OBJECT

 private slots:
  void bytes_data();
  void bytes();
  void everyByte();
  void everyLengthAndAlignment();
};

void TestUpperCase::bytes_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("empty") << QByteArray() << QByteArray();
  QTest::newRow("ascii lower") << QByteArray("abcxyz") << QByteArray("ABCXYZ");
  QTest::newRow("ascii upper stays") << QByteArray("ABCXYZ") << QByteArray("ABCXYZ");
  // The backquote, 0x60, and the brace, 0x7B, lie directly beside a..z, so a range off by one at
  // either end shows up here.
  QTest::newRow("ascii neighbours") << QByteArray("`az{@AZ[") << QByteArray("`AZ{@AZ[");
  QTest::newRow("digits and signs") << QByteArray("0-9 _!~") << QByteArray("0-9 _!~");
  QTest::newRow("latin-1 first") << QByteArray("\xE0") << QByteArray("\xC0");
  QTest::newRow("latin-1 e-acute") << QByteArray("\xE9") << QByteArray("\xC9");
  QTest::newRow("latin-1 division sign") << QByteArray("\xF7") << QByteArray("\xF7");
  QTest::newRow("latin-1 o-slash") << QByteArray("\xF8") << QByteArray("\xD8");
  QTest::newRow("latin-1 thorn") << QByteArray("\xFE") << QByteArray("\xDE");
  QTest::newRow("latin-1 y-diaeresis stays") << QByteArray("\xFF") << QByteArray("\xFF");
  QTest::newRow("latin-1 upper stays")
      << QByteArray("\xC0\xC9\xDE\xDF") << QByteArray("\xC0\xC9\xDE\xDF");
  QTest::newRow("below 0xE0 stays")
      << QByteArray("\xDF\xD7\xB5\xAA") << QByteArray("\xDF\xD7\xB5\xAA");
  // UTF-8: continuation bytes (0x80..0xBF) never change; lead bytes 0xE0..0xEF do.
  QTest::newRow("utf-8 e-acute") << QByteArray("caf\xC3\xA9") << QByteArray("CAF\xC3\xA9");
  // The lead byte turns from 0xE2 into 0xC2, so the result is no longer valid UTF-8. Text changed
  // this way suits byte comparison, not display.
  QTest::newRow("utf-8 euro") << QByteArray("\xE2\x82\xAC") << QByteArray("\xC2\x82\xAC");
  QTest::newRow("utf-8 continuation range")
      << QByteArray("\x80\x9F\xA0\xBF") << QByteArray("\x80\x9F\xA0\xBF");
  // The length is given explicitly because the constructor would otherwise stop at the NUL and
  // keep only the first letter.
  QTest::newRow("NUL in the middle") << QByteArray("a\0b", 3) << QByteArray("A\0B", 3);
  QTest::newRow("control bytes") << QByteArray("\x01\x1F\x7F") << QByteArray("\x01\x1F\x7F");
}

void TestUpperCase::bytes() {
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, expected);
  // The routine overwrites its argument, so it gets a copy. The length is passed along, which lets
  // the row with a NUL through whole.
  std::string buffer(input.constData(), input.size());
  AnsiUpperBuff(buffer.data(), buffer.size());
  QCOMPARE(QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size())), expected);
}

void TestUpperCase::everyByte() {
  char all[256];
  // Each value sits at the index equal to it, so after the call the index still tells what the
  // byte was.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  AnsiUpperBuff(all, sizeof all);
  for (int i = 0; i < 256; ++i) {
    const auto got = static_cast<unsigned char>(all[i]);
    QVERIFY2(got == Expected(static_cast<unsigned char>(i)),
             qPrintable(QString("byte 0x%1 gave 0x%2").arg(i, 2, 16).arg(got, 2, 16)));
    // No byte becomes NUL, none but NUL itself.
    QVERIFY(i == 0 || got != 0);
  }
}

void TestUpperCase::everyLengthAndAlignment() {
  // A vectorised loop must treat heads, bodies and tails alike and stay inside the range.
  std::string source;
  // 37 is odd, so the pattern runs through all 256 byte values before it repeats. The 700 bytes
  // therefore hold every value at least twice, with different neighbours from one byte to the
  // next.
  for (int i = 0; i < 700; ++i) source += static_cast<char>((i * 37 + 11) & 0xFF);
  for (std::size_t offset = 0; offset < 16; ++offset) {
    // Offset and length together stay within 300, so at least 400 bytes behind the range remain to
    // reveal a write past its end.
    for (std::size_t length = 0; length + offset <= 300; ++length) {
      // A fresh copy for each round keeps earlier changes from hiding a mistake.
      std::string buffer = source;
      AnsiUpperBuff(buffer.data() + offset, length);
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        const auto original = static_cast<unsigned char>(source[i]);
        // The whole buffer is compared, not just the range: bytes before the offset and after the
        // end must be unchanged. With offset 3 and length 5, only indexes 3 to 7 may differ from
        // the source.
        const bool inside = i >= offset && i < offset + length;
        const unsigned char want = inside ? Expected(original) : original;
        // A plain test keeps the Qt macro and its message out of the normal path, as this line
        // runs about 3.3 million times.
        if (static_cast<unsigned char>(buffer[i]) != want) {
          QFAIL(qPrintable(QString("offset %1 length %2 index %3").arg(offset).arg(length).arg(i)));
        }
      }
    }
  }
}

QTEST_APPLESS_MAIN(TestUpperCase)
#include "tst_UpperCase.moc"
