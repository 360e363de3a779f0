// Date-time values (days since 30 December 1899), the conversion of Unix times to calendar
// fields, and the time zone's base bias.
#include <QFile>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TimeZone.h"
#include "tests/support/ZoneScope.h"

using fixtures::ZoneScope;

namespace {

// Checks date encoding, the conversion of Unix seconds to fields and the zone's base bias against
// fixed values. A method ending in _data fills a table, and the test it is named after runs once
// per row; the time limits and the range ends stand in plain tests. The range test also feeds
// converted fields back into the encoder, so both must agree on 1601. The constant links the two
// scales: 1 January 1601 lies 25569 + 109205 = 134774 days before 1970, and 134774 * 86400 =
// 11644473600 seconds.
constexpr std::int64_t Epoch1601 = 11644473600;

}  // namespace

// Qt Test finds the tests as private slots and pairs each with its rows by name, so a renamed test
// needs its _data slot renamed as well.
class TestDateTime : public QObject {
  Q_OBJECT

 private slots:
  void encode_data();
  void encode();
  void invalidDate_data();
  void invalidDate();
  void invalidTime();
  void unixTime_data();
  void unixTime();
  void unixTimeRange();
  void baseBias_data();
  void baseBias();
};

void TestDateTime::encode_data() {
  // Each row streams its values in column order, and QFETCH looks a column up by name and type, so
  // both must match in encode().
  QTest::addColumn<int>("year");
  QTest::addColumn<int>("month");
  QTest::addColumn<int>("day");
  QTest::addColumn<int>("hour");
  QTest::addColumn<int>("minute");
  QTest::addColumn<int>("second");
  QTest::addColumn<int>("ms");
  QTest::addColumn<double>("expected");
  QTest::newRow("30 Dec 1899 00:00") << 1899 << 12 << 30 << 0 << 0 << 0 << 0 << 0.0;
  QTest::newRow("30 Dec 1899 12:00") << 1899 << 12 << 30 << 12 << 0 << 0 << 0 << 0.5;
  QTest::newRow("31 Dec 1899 06:00") << 1899 << 12 << 31 << 6 << 0 << 0 << 0 << 1.25;
  QTest::newRow("29 Dec 1899 00:00") << 1899 << 12 << 29 << 0 << 0 << 0 << 0 << -1.0;
  // The whole part is -1 and the half day counts away from zero, so noon on the 29th is -1.5, not
  // -0.5.
  QTest::newRow("29 Dec 1899 12:00") << 1899 << 12 << 29 << 12 << 0 << 0 << 0 << -1.5;
  // Before the base day the time of day is subtracted from the whole part.
  QTest::newRow("28 Dec 1899 06:00") << 1899 << 12 << 28 << 6 << 0 << 0 << 0 << -2.25;
  QTest::newRow("1 Jan 1900") << 1900 << 1 << 1 << 0 << 0 << 0 << 0 << 2.0;
  // 1 January is day 2, and 31 + 28 days follow, which makes 61; a leap day in 1900 would make it
  // 62.
  QTest::newRow("1 Mar 1900 (no leap day)") << 1900 << 3 << 1 << 0 << 0 << 0 << 0 << 61.0;
  QTest::newRow("1 Jan 1970") << 1970 << 1 << 1 << 0 << 0 << 0 << 0 << 25569.0;
  QTest::newRow("29 Feb 2000 18:00") << 2000 << 2 << 29 << 18 << 0 << 0 << 0 << 36585.75;
  QTest::newRow("1 Jan 1601") << 1601 << 1 << 1 << 0 << 0 << 0 << 0 << -109205.0;
  QTest::newRow("1 Jan 0001") << 1 << 1 << 1 << 0 << 0 << 0 << 0 << -693593.0;
  QTest::newRow("31 Dec 9999") << 9999 << 12 << 31 << 0 << 0 << 0 << 0 << 2958465.0;
  // 864 ms of 86400000 ms is 0.00001 of a day.
  QTest::newRow("milliseconds") << 1970 << 1 << 1 << 0 << 0 << 0 << 864 << 25569.00001;
  QTest::newRow("last ms of a day")
      << 1899 << 12 << 30 << 23 << 59 << 59 << 999 << 86399999.0 / 86400000.0;
}

void TestDateTime::encode() {
  QFETCH(int, year);
  QFETCH(int, month);
  QFETCH(int, day);
  QFETCH(int, hour);
  QFETCH(int, minute);
  QFETCH(int, second);
  QFETCH(int, ms);
  QFETCH(double, expected);
  TSystemTime fields;
  fields.Year = year;
  fields.Month = month;
  fields.Day = day;
  fields.Hour = hour;
  fields.Minute = minute;
  fields.Second = second;
  fields.Millisecond = ms;
  const TDateTime value = SystemTimeToDateTime(fields);
  // One millisecond is about 1.16e-8 of a day, so this tolerance forgives rounding but still
  // catches an error of a single millisecond.
  QVERIFY2(qAbs(value - expected) < 1e-9,
           qPrintable(QString("got %1, want %2").arg(value, 0, 'f', 9).arg(expected, 0, 'f', 9)));
  // The date alone is the expected value cut towards zero. For -1.5 that is -1; a plain floor
  // would give -2, the day before.
  QCOMPARE(EncodeDate(year, month, day), std::floor(std::abs(expected)) * (expected < 0 ? -1 : 1));
}

void TestDateTime::invalidDate_data() {
  QTest::addColumn<int>("year");
  QTest::addColumn<int>("month");
  QTest::addColumn<int>("day");
  QTest::newRow("year 0") << 0 << 1 << 1;
  QTest::newRow("year 10000") << 10000 << 1 << 1;
  QTest::newRow("month 0") << 2000 << 0 << 1;
  QTest::newRow("month 13") << 2000 << 13 << 1;
  QTest::newRow("day 0") << 2000 << 1 << 0;
  QTest::newRow("31 April") << 2000 << 4 << 31;
  // 1900 divides by 100 but not by 400, so its February ends on the 28th; 2000 divides by 400, so
  // there the 30th is the first invalid day.
  QTest::newRow("29 Feb 1900") << 1900 << 2 << 29;
  QTest::newRow("30 Feb 2000") << 2000 << 2 << 30;
}

void TestDateTime::invalidDate() {
  QFETCH(int, year);
  QFETCH(int, month);
  QFETCH(int, day);
  try {
    (void)EncodeDate(year, month, day);
    // Reached only if the call returns; QFAIL then records the failure and leaves the method.
    QFAIL("no error raised");
  } catch (const EConvertError& error) {
    QCOMPARE(QString::fromStdString(error.Message()), QString("Invalid argument to date encode"));
  }
  // The same date must also be refused when it arrives as fields, not just through EncodeDate.
  TSystemTime fields;
  fields.Year = year;
  fields.Month = month;
  fields.Day = day;
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)SystemTimeToDateTime(fields));
}

void TestDateTime::invalidTime() {
  // Each of these calls puts one field just outside its range and leaves the others at zero, so no
  // other field can cause the error. Hour 24 and second 60 are refused too.
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)EncodeTime(24, 0, 0, 0));
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)EncodeTime(0, 60, 0, 0));
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)EncodeTime(0, 0, 60, 0));
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)EncodeTime(0, 0, 0, 1000));
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)EncodeTime(-1, 0, 0, 0));
  try {
    (void)EncodeTime(25, 0, 0, 0);
  } catch (const EConvertError& error) {
    QCOMPARE(QString::fromStdString(error.Message()), QString("Invalid argument to time encode"));
  }
}

void TestDateTime::unixTime_data() {
  QTest::addColumn<qint64>("seconds");
  QTest::addColumn<qint64>("nanoseconds");
  QTest::addColumn<QString>("fields");
  QTest::newRow("epoch") << qint64(0) << qint64(0) << "1970-01-01 00:00:00.000";
  // Time before the epoch must round down to the earlier day: -1 is second 86399 of day -1.
  // Division towards zero would leave day 0 with a negative time.
  QTest::newRow("one second before") << qint64(-1) << qint64(0) << "1969-12-31 23:59:59.000";
  // 3723 is 3600 + 2 * 60 + 3, hence 01:02:03, and 456789000 ns is cut to 456 ms.
  QTest::newRow("leap day 2024") << qint64(1709164800 + 3723) << qint64(456789000)
                                 << "2024-02-29 01:02:03.456";
  QTest::newRow("2038 overflow point")
      << qint64(2147483648LL) << qint64(0) << "2038-01-19 03:14:08.000";
  // A file time of zero: 1 January 1601.
  QTest::newRow("1601-01-01") << qint64(-Epoch1601) << qint64(0) << "1601-01-01 00:00:00.000";
  // Day 61 of the date scale is 25569 - 61 = 25508 days before 1970, times 86400 seconds.
  QTest::newRow("1900-03-01") << qint64(-2203891200LL) << qint64(0) << "1900-03-01 00:00:00.000";
  // Rounding the nanoseconds up instead of cutting them would carry this into the year 10000.
  QTest::newRow("9999-12-31 end") << qint64(253402300799LL) << qint64(999999999)
                                  << "9999-12-31 23:59:59.999";
  // Past the year 9999 the fields still convert; only encoding them fails.
  QTest::newRow("10000-01-01") << qint64(253402300800LL) << qint64(0) << "10000-01-01 00:00:00.000";
}

void TestDateTime::unixTime() {
  QFETCH(qint64, seconds);
  QFETCH(qint64, nanoseconds);
  QFETCH(QString, fields);
  TSystemTime time;
  QVERIFY(UnixTimeToSystemTime(seconds, nanoseconds, time));
  const QString got =
      QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", time.Year, time.Month, time.Day,
                        time.Hour, time.Minute, time.Second, time.Millisecond);
  QCOMPARE(got, fields);
}

void TestDateTime::unixTimeRange() {
  TSystemTime time;
  // 1601-01-01 gives the date value of 1 January 1601.
  QVERIFY(UnixTimeToSystemTime(-Epoch1601, 0, time));
  QCOMPARE(SystemTimeToDateTime(time), EncodeDate(1601, 1, 1));
  QCOMPARE(SystemTimeToDateTime(time), -109205.0);
  // Before 1601 the system's conversion fails; the fields stay as they were.
  TSystemTime untouched;
  // The second before 1601 falls in 1600, so a failed call that still wrote its result would show
  // here.
  untouched.Year = 1234;
  QVERIFY(!UnixTimeToSystemTime(-Epoch1601 - 1, 0, untouched));
  QCOMPARE(untouched.Year, 1234);
  // The last second of the file-time range converts (year 30828); one more does not.
  const std::int64_t last = INT64_MAX / 10000000 - Epoch1601;
  QVERIFY(UnixTimeToSystemTime(last, 0, time));
  QCOMPARE(time.Year, 30828);
  // The two ranges differ: fields reach the year 30828, but encoding stops after 9999.
  QVERIFY_THROWS_EXCEPTION(EConvertError, (void)SystemTimeToDateTime(time));
  QVERIFY(!UnixTimeToSystemTime(last + 1, 0, time));
  // Within that second the range ends at its last 100 ns tick, 0.4775807 s in.
  QVERIFY(UnixTimeToSystemTime(last, 477580799, time));
  QCOMPARE(time.Millisecond, 477);
  // In 100 ns ticks, 477580799 is cut to 4775807, the remainder of INT64_MAX / 10000000. This
  // value is tick 4775808, one more than 64 signed bits hold.
  QVERIFY(!UnixTimeToSystemTime(last, 477580800, time));
  QVERIFY(!UnixTimeToSystemTime(last, 999999999, time));
  // Scaling either extreme to ticks would overflow, so the range has to be settled before the
  // multiplication.
  QVERIFY(!UnixTimeToSystemTime(INT64_MIN, 0, time));
  QVERIFY(!UnixTimeToSystemTime(INT64_MAX, 0, time));
}

void TestDateTime::baseBias_data() {
  QTest::addColumn<QByteArray>("zone");
  QTest::addColumn<int>("bias");
  QTest::newRow("UTC") << QByteArray("UTC") << 0;
  // The bias is UTC minus standard local time in minutes, so zones east of Greenwich are negative:
  // ten hours ahead gives -600.
  QTest::newRow("Australia/Sydney") << QByteArray("Australia/Sydney") << -600;
  QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << -60;
  QTest::newRow("America/New_York") << QByteArray("America/New_York") << 300;
  QTest::newRow("Asia/Kolkata") << QByteArray("Asia/Kolkata") << -330;
  QTest::newRow("Asia/Kathmandu") << QByteArray("Asia/Kathmandu") << -345;
  QTest::newRow("POSIX EST5EDT") << QByteArray("EST5EDT,M3.2.0,M11.1.0") << 300;
  // POSIX strings count hours west of Greenwich, so -3 means three hours east and a bias of -180.
  QTest::newRow("POSIX XYZ-3") << QByteArray("XYZ-3") << -180;
}

void TestDateTime::baseBias() {
  QFETCH(QByteArray, zone);
  QFETCH(int, bias);
  // Zone names here hold a slash, except UTC; the rest are POSIX rules, which carry their own
  // offsets and need no zone file.
  const bool posix = !zone.contains('/') && zone != "UTC";
  if (!posix && !QFile::exists("/usr/share/zoneinfo/" + QString::fromLatin1(zone)))
    QSKIP("no time-zone data for this zone");
  // Named so that it lives to the end of the method; a temporary would be gone before the first
  // reading.
  const ZoneScope scope(zone.constData());
  QCOMPARE(TimeZoneBaseBias(), bias);
  // Whatever the season: converting a summer and a winter time in between changes nothing.
  for (const std::time_t instant : {std::time_t(1704067200), std::time_t(1719835200)}) {
    std::tm fields{};
    localtime_r(&instant, &fields);
    // Sydney is at UTC+11 in January and Berlin at UTC+2 in July, so a bias that followed the
    // converted time would turn to -660 or -120.
    QCOMPARE(TimeZoneBaseBias(), bias);
  }
}

// Supplies a main() that creates no application object. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestDateTime)
#include "tst_DateTime.moc"
