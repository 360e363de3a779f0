// The directory search's name matching: "*", "?" (one UTF-8 character), literal characters,
// ASCII letters regardless of case, "*.*" for every name.
#include <QTest>
#include <string_view>

#include "platform/runtime/MaskMatch.h"

// Runs MatchesMask over a table of names, masks and expected answers; a single test function
// compares each row. Names and masks are held as QByteArray because many rows carry bytes that are
// not valid UTF-8, which a QString could not keep unchanged. Rows often come in pairs that differ
// in one detail, so that a near-miss rule fails one of the two.
class TestMaskMatch : public QObject {
  Q_OBJECT

 private slots:
  void matches_data();
  void matches();
};

void TestMaskMatch::matches_data() {
  // Name comes before mask in every row. Both have the same type, so a swapped pair would compile
  // and silently test something else.
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QByteArray>("mask");
  QTest::addColumn<bool>("expected");

  // "*.*" matches every name, with or without a dot.
  QTest::newRow("*.* dotted") << QByteArray("a.txt") << QByteArray("*.*") << true;
  // This row sets "*.*" apart from an ordinary mask: read literally, it would demand a dot, and
  // README has none.
  QTest::newRow("*.* no dot") << QByteArray("README") << QByteArray("*.*") << true;
  QTest::newRow("*.* dot entry") << QByteArray(".") << QByteArray("*.*") << true;
  QTest::newRow("*.* dot-dot") << QByteArray("..") << QByteArray("*.*") << true;
  QTest::newRow("*.* hidden") << QByteArray(".profile") << QByteArray("*.*") << true;
  QTest::newRow("* anything") << QByteArray("abc") << QByteArray("*") << true;
  // Adjacent stars act as one, since either may take nothing.
  QTest::newRow("** anything") << QByteArray("abc") << QByteArray("**") << true;

  // "*" runs, none included.
  QTest::newRow("*.txt match") << QByteArray("notes.txt") << QByteArray("*.txt") << true;
  QTest::newRow("*.txt bare") << QByteArray(".txt") << QByteArray("*.txt") << true;
  // The mask has to cover the whole name; the "~" left over after ".txt" makes it fail.
  QTest::newRow("*.txt other ext") << QByteArray("notes.txt~") << QByteArray("*.txt") << false;
  QTest::newRow("*.txt double ext") << QByteArray("a.txt.bak") << QByteArray("*.txt") << false;
  // Settling for the first ".txt" would leave the second one unmatched. The star has to grow until
  // it covers "a.txt".
  QTest::newRow("*.txt twice") << QByteArray("a.txt.txt") << QByteArray("*.txt") << true;
  QTest::newRow("a*b*c") << QByteArray("aXXbYYc") << QByteArray("a*b*c") << true;
  // After "a" and "b" the first "c" matches at index 2, but "bc" is then left over. The second
  // star must be retried and take "cb", so that the final "c" matches at index 4.
  QTest::newRow("a*b*c backtrack") << QByteArray("abcbc") << QByteArray("a*b*c") << true;
  QTest::newRow("a*b*c missing") << QByteArray("aXXbYY") << QByteArray("a*b*c") << false;
  QTest::newRow("prefix*") << QByteArray("report-2024") << QByteArray("report*") << true;
  QTest::newRow("prefix* short") << QByteArray("repor") << QByteArray("report*") << false;

  // "?" stands for exactly one character.
  QTest::newRow("? one ascii") << QByteArray("a") << QByteArray("?") << true;
  QTest::newRow("? two ascii") << QByteArray("ab") << QByteArray("?") << false;
  QTest::newRow("?? one ascii") << QByteArray("a") << QByteArray("??") << false;
  QTest::newRow("file?.txt") << QByteArray("file1.txt") << QByteArray("file?.txt") << true;
  // The "?" cannot be skipped: it takes the dot, and the mask's own dot then meets "t".
  QTest::newRow("file?.txt none") << QByteArray("file.txt") << QByteArray("file?.txt") << false;
  // "?" on a UTF-8 character: one lead byte and its continuation bytes.
  QTest::newRow("? on 2-byte e-acute") << QByteArray("\xC3\xA9") << QByteArray("?") << true;
  // Two bytes but one character, so nothing is left for the second "?".
  QTest::newRow("?? on 2-byte e-acute") << QByteArray("\xC3\xA9") << QByteArray("??") << false;
  QTest::newRow("? on 3-byte euro") << QByteArray("\xE2\x82\xAC") << QByteArray("?") << true;
  QTest::newRow("? on 4-byte emoji") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("?") << true;
  QTest::newRow("caf?.txt") << QByteArray("caf\xC3\xA9.txt") << QByteArray("caf?.txt") << true;
  QTest::newRow("*? after utf-8") << QByteArray("\xC3\xA9x") << QByteArray("*?") << true;
  // The "?" consumes both bytes of the accented letter. Stepping by one byte would leave a
  // continuation byte facing "x".
  QTest::newRow("?x after utf-8") << QByteArray("\xC3\xA9x") << QByteArray("?x") << true;
  // Not valid UTF-8: one byte each.
  QTest::newRow("? lone lead byte") << QByteArray("\xC3") << QByteArray("?") << true;
  // The literal is split because a hex escape takes every hex digit that follows: "\xC3A" would be
  // read as one escape. The lead byte has no continuation byte, so it counts by itself.
  QTest::newRow("?? lead + ascii") << QByteArray(
                                          "\xC3"
                                          "A")
                                   << QByteArray("??") << true;
  QTest::newRow("? lone continuation") << QByteArray("\xA9") << QByteArray("?") << true;
  QTest::newRow("? latin-1 pair") << QByteArray("\xE9\xE9") << QByteArray("??") << true;
  // A name that is not valid UTF-8 is matched byte by byte throughout, even where a lead
  // byte is followed by continuation bytes.
  QTest::newRow("? on e-acute + stray byte")
      << QByteArray("\xC3\xA9\xA9") << QByteArray("?") << false;
  // The first two bytes would form a character in a valid name. The stray third byte makes the
  // whole name invalid, so three marks are needed.
  QTest::newRow("??? on e-acute + stray byte")
      << QByteArray("\xC3\xA9\xA9") << QByteArray("???") << true;
  // 0xE2 announces three bytes and only two are there.
  QTest::newRow("? on cut euro") << QByteArray("\xE2\x82") << QByteArray("?") << false;
  QTest::newRow("?? on cut euro") << QByteArray("\xE2\x82") << QByteArray("??") << true;
  // These bytes have the shape of a two-byte character, but UTF-8 forbids a longer form than
  // needed. Checking only lead and continuation patterns would accept them.
  QTest::newRow("? on overlong NUL") << QByteArray("\xC0\x80") << QByteArray("?") << false;
  QTest::newRow("?? on overlong NUL") << QByteArray("\xC0\x80") << QByteArray("??") << true;
  // The bytes would decode to U+D800, a surrogate, which UTF-8 does not allow.
  QTest::newRow("? on surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("?") << false;
  // The bytes would decode to U+110000, one past the last code point.
  QTest::newRow("? above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("?") << false;
  QTest::newRow("? on 5-byte form")
      << QByteArray("\xF8\x88\x80\x80\x80") << QByteArray("?") << false;
  // 0xE9 could open a three-byte character, but only one continuation byte follows before the dot.
  // The name is therefore invalid, and each of the two bytes takes its own "?".
  QTest::newRow("latin-1 then stray")
      << QByteArray("x\xE9\xA9.txt") << QByteArray("x??.txt") << true;
  QTest::newRow("valid pair ??") << QByteArray("\xC3\xA9\xC3\xA9") << QByteArray("??") << true;
  QTest::newRow("valid pair ?") << QByteArray("\xC3\xA9\xC3\xA9") << QByteArray("?") << false;
  // A literal byte never matches inside a UTF-8 character after a "*".
  QTest::newRow("* then continuation") << QByteArray("\xC3\xA9") << QByteArray("*\xA9") << false;

  // ASCII letters regardless of case; other bytes exactly.
  QTest::newRow("case upper mask") << QByteArray("notes.txt") << QByteArray("*.TXT") << true;
  QTest::newRow("case upper name") << QByteArray("NOTES.TXT") << QByteArray("notes.txt") << true;
  QTest::newRow("case mixed") << QByteArray("ReadMe.Md") << QByteArray("rEADmE.mD") << true;
  // The two bytes differ by 0x20, just as ASCII letter pairs do, so folding by that bit without a
  // range check would wrongly match them. The UTF-8 row below has the same difference in its
  // second byte.
  QTest::newRow("latin-1 not folded") << QByteArray("\xE9") << QByteArray("\xC9") << false;
  QTest::newRow("utf-8 not folded") << QByteArray("\xC3\xA9") << QByteArray("\xC3\x89") << false;
  // 0x40 and 0x60 sit just below "A" and "a" and also differ by 0x20. A range that starts one too
  // low would fold them together.
  QTest::newRow("@ vs `") << QByteArray("@") << QByteArray("`") << false;
  // The same check at the upper end: 0x5B and 0x7B follow "Z" and "z".
  QTest::newRow("[ vs {") << QByteArray("[") << QByteArray("{") << false;

  // "[" and "]" stand for themselves: no character classes.
  QTest::newRow("[ literal") << QByteArray("[a].txt") << QByteArray("[a].txt") << true;
  QTest::newRow("[ not a class") << QByteArray("a.txt") << QByteArray("[a].txt") << false;
  // The star takes "x", and the brackets and the digit then match as plain text.
  QTest::newRow("[ with star") << QByteArray("x[1]") << QByteArray("*[1]") << true;
  QTest::newRow("[ range not a class") << QByteArray("b") << QByteArray("[a-c]") << false;

  // Exact names and the empty mask.
  QTest::newRow("exact") << QByteArray("a.txt") << QByteArray("a.txt") << true;
  QTest::newRow("exact longer name") << QByteArray("a.txt2") << QByteArray("a.txt") << false;
  QTest::newRow("exact shorter name") << QByteArray("a.tx") << QByteArray("a.txt") << false;
  // An empty mask is no shorthand for every name, unlike "*.*".
  QTest::newRow("empty mask") << QByteArray("a.txt") << QByteArray("") << false;
  QTest::newRow("empty mask dot") << QByteArray(".") << QByteArray("") << false;
}

void TestMaskMatch::matches() {
  QFETCH(QByteArray, name);
  QFETCH(QByteArray, mask);
  QFETCH(bool, expected);
  // The views carry explicit lengths and point into name and mask, which stay alive until the
  // comparison is done.
  QCOMPARE(MatchesMask(std::string_view(name.constData(), name.size()),
                       std::string_view(mask.constData(), mask.size())),
           expected);
}

QTEST_APPLESS_MAIN(TestMaskMatch)
#include "tst_MaskMatch.moc"
