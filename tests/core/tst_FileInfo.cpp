// The file information routines: FileSizeText and ReadFileDates.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTest>
#include <cstdint>
#include <ctime>
#include <string>

#include "core/FileInfo.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Paths.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/RemoveTree.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZoneScope.h"

using fixtures::ZoneScope;

namespace {

// Gives the file the access and modification times, whole seconds UTC plus nanoseconds.
bool SetTimes(const std::string& path, std::int64_t atime, long ansec, std::int64_t mtime,
              long mnsec) {
  // utimensat takes the access time first and the modification time second. Swapping the two
  // entries would silently exchange what the date tests expect of lastAccess and lastWrite.
  const timespec times[2] = {{static_cast<time_t>(atime), ansec},
                             {static_cast<time_t>(mtime), mnsec}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Universal time from calendar fields (the test's own arithmetic, not the runtime's).
std::int64_t UnixTime(int year, int month, int day, int hour, int minute, int second) {
  // Starts from zeroes so that the fields not set below, such as tm_isdst, hold no stray values.
  std::tm fields{};
  // tm_year counts from 1900 and tm_mon from 0, so July 2024 is stored as 124 and 6.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // timegm reads the fields as universal time whatever TZ says, so the result does not move while
  // a ZoneScope is active; mktime would shift it.
  return static_cast<std::int64_t>(timegm(&fields));
}

// The value that a universal time gets with a base bias of bias minutes.
TDateTime Expected(int year, int month, int day, int hour, int minute, int second, int ms,
                   int bias) {
  const TDateTime date = EncodeDate(year, month, day);
  const TDateTime time = EncodeTime(hour, minute, second, ms);
  // Before day zero the date is negative while the time of day still counts as a magnitude, so it
  // is subtracted: day -2 at 06:00 is -2.25. The bias is in minutes, 1440 to a day, and a bias of
  // -600 adds 10 hours. Some callers compare with ==, so even a reordering of this sum can change
  // the last bit and fail them.
  return (date >= 0 ? date + time : date - time) - bias / 1440.0;
}

// Twelve decimals, because doubles near 45000 lie about 7e-12 apart; fewer digits could print two
// unequal values alike in a failure message.
QString Show(TDateTime value) {
  return QString::number(value, 'f', 12);
}

}  // namespace

// Qt Test calls initTestCase first and cleanupTestCase last, with the other private slots in
// declaration order between them; a slot ending in _data fills the rows for its namesake. The
// tests share the files that initTestCase makes, so changing a size or a name there affects
// several of them.
class TestFileInfo : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void sizeText_data();
  void sizeText();
  void sizeOfFolder();
  void sizeRelativeName();
  void sizeAbove4GiB_data();
  void sizeAbove4GiB();
  void datesNotOpened_data();
  void datesNotOpened();
  void datesStandardTimeOnly_data();
  void datesStandardTimeOnly();
  void datesCreationPlausible();
  void datesOutOfRange();
  void datesAtFileTimeLimits_data();
  void datesAtFileTimeLimits();
  void cleanupTestCase();

 private:
  fixtures::TempDir dir_;
  std::string farTimes_;  // a folder that keeps any file time: tmpfs where there is one
  // True only once initTestCase has made its own folder below /dev/shm; cleanupTestCase relies on
  // it to decide whether farTimes_ is its to remove.
  bool onTmpfs_ = false;
};

void TestFileInfo::initTestCase() {
  QVERIFY(dir_.IsValid());
  QVERIFY(fixtures::WriteFile(dir_ / "empty.txt", ""));
  // The regular files all have different sizes, so a size read from the wrong one shows up as a
  // wrong number.
  QVERIFY(fixtures::WriteFile(dir_ / "1234.txt", std::string(1234, 'x')));
  QVERIFY(fixtures::WriteFile(dir_ / ".hidden", std::string(77, 'h')));
  QVERIFY(fixtures::WriteFile(dir_ / "readonly", std::string(12, 'r')));
  QCOMPARE(chmod((dir_ / "readonly").c_str(), 0444), 0);
  // Matches both a?.txt and *.txt. No row asks for it by name: it is there so that a lookup
  // treating those names as patterns would find a file instead of giving -1.
  QVERIFY(fixtures::WriteFile(dir_ / "ab.txt", std::string(5, 'w')));
  QVERIFY(fixtures::MakeFifo(dir_ / "fifo"));
  QVERIFY(fixtures::MakeLink("1234.txt", dir_ / "link"));
  QVERIFY(fixtures::MakeLink("nowhere", dir_ / "dangling"));
  QVERIFY(fixtures::MakeDir(dir_ / "sub"));
  // A writable array, since mkdtemp replaces the X characters in place and the final name is read
  // back from it.
  char shm[] = "/dev/shm/tarnwick-test-XXXXXX";
  onTmpfs_ = mkdtemp(shm) != nullptr;
  // Without /dev/shm the tests for extreme times use the ordinary test folder and skip themselves
  // if its file system does not keep such times.
  farTimes_ = onTmpfs_ ? std::string(shm) : dir_.Path();
}

void TestFileInfo::cleanupTestCase() {
  if (onTmpfs_) fixtures::RemoveTree(farTimes_);
}

void TestFileInfo::sizeText_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("expected");
  QTest::newRow("empty file") << QByteArray::fromStdString(dir_ / "empty.txt") << "0";
  QTest::newRow("1234 bytes") << QByteArray::fromStdString(dir_ / "1234.txt") << "1234";
  QTest::newRow("hidden file") << QByteArray::fromStdString(dir_ / ".hidden") << "77";
  QTest::newRow("read-only file") << QByteArray::fromStdString(dir_ / "readonly") << "12";
  QTest::newRow("FIFO") << QByteArray::fromStdString(dir_ / "fifo") << "0";
  // The size of the target: the link itself would report 8, the length of the text "1234.txt".
  QTest::newRow("link to a file") << QByteArray::fromStdString(dir_ / "link") << "1234";
  QTest::newRow("dangling link") << QByteArray::fromStdString(dir_ / "dangling") << "-1";
  QTest::newRow("missing") << QByteArray::fromStdString(dir_ / "missing.txt") << "-1";
  QTest::newRow("empty name") << QByteArray() << "-1";
  QTest::newRow("missing folder") << QByteArray::fromStdString(dir_ / "none/missing.txt") << "-1";
  // Wildcard characters in a name are never taken as a pattern.
  QTest::newRow("name with ?") << QByteArray::fromStdString(dir_ / "a?.txt") << "-1";
  QTest::newRow("name with *") << QByteArray::fromStdString(dir_ / "*.txt") << "-1";
}

void TestFileInfo::sizeText() {
  QFETCH(QByteArray, name);
  QFETCH(QString, expected);
  QCOMPARE(QString::fromStdString(FileSizeText(name.toStdString())), expected);
}

void TestFileInfo::sizeOfFolder() {
  // A folder's name gives the size that its directory entry reports.
  struct stat st {};
  QCOMPARE(stat((dir_ / "sub").c_str(), &st), 0);
  // The expected size comes from stat because it depends on the file system, so no fixed number
  // could be written here.
  QCOMPARE(QString::fromStdString(FileSizeText(dir_ / "sub")), QString::number(st.st_size));
  QCOMPARE(QString::fromStdString(FileSizeText("/")), QString::number([] {
             struct stat root {};
             stat("/", &root);
             return static_cast<qint64>(root.st_size);
           }()));
}

void TestFileInfo::sizeRelativeName() {
  const std::string old = GetCurrentDir();
  QCOMPARE(chdir(dir_.Path().c_str()), 0);
  const std::string relative = FileSizeText("1234.txt");
  const std::string missing = FileSizeText("missing.txt");
  // The old folder is restored before the results are compared, because a failing QCOMPARE returns
  // at once and would leave the later tests in the wrong folder.
  QCOMPARE(chdir(old.c_str()), 0);
  QCOMPARE(QString::fromStdString(relative), QString("1234"));
  QCOMPARE(QString::fromStdString(missing), QString("-1"));
}

void TestFileInfo::sizeAbove4GiB_data() {
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("expected");
  // The true size, not its low 32 bits.
  QTest::newRow("2 GiB") << (qint64(1) << 31) << "2147483648";
  // Cut to a signed 32-bit number this would read -1073741824.
  QTest::newRow("3 GiB") << qint64(3) * (qint64(1) << 30) << "3221225472";
  // The low 32 bits are all zero here, so a truncated size would look like an empty file.
  QTest::newRow("4 GiB") << (qint64(1) << 32) << "4294967296";
  // The low 32 bits alone would give 1073741824, a believable but wrong size.
  QTest::newRow("5 GiB") << qint64(5) * (qint64(1) << 30) << "5368709120";
}

void TestFileInfo::sizeAbove4GiB() {
  QFETCH(qint64, size);
  QFETCH(QString, expected);
  const std::string name = dir_ / "sparse.bin";
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  QVERIFY(fd >= 0);
  // Growing the file by ftruncate leaves a hole, so gigabytes of size take almost no disk space.
  const bool grown = ftruncate(fd, size) == 0;
  close(fd);
  if (!grown) {
    // Removed by hand first, since QSKIP leaves the function.
    unlink(name.c_str());
    QSKIP("the file system refuses a sparse file of this size");
  }
  const std::string text = FileSizeText(name);
  // Deleted before the comparison, so that a failing row leaves no huge file behind for the next
  // one.
  unlink(name.c_str());
  QCOMPARE(QString::fromStdString(text), expected);
}

void TestFileInfo::datesNotOpened_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("missing file") << QByteArray::fromStdString(dir_ / "missing.txt");
  QTest::newRow("missing folder") << QByteArray::fromStdString(dir_ / "none/missing.txt");
  QTest::newRow("dangling link") << QByteArray::fromStdString(dir_ / "dangling");
  QTest::newRow("empty name") << QByteArray();
  // A folder is not opened for reading, as the scanner refuses it too.
  QTest::newRow("folder") << QByteArray::fromStdString(dir_ / "sub");
  QTest::newRow("folder with /") << QByteArray::fromStdString(dir_ / "sub/");
  QTest::newRow("root") << QByteArray("/");
}

void TestFileInfo::datesNotOpened() {
  QFETCH(QByteArray, name);
  // Three different marks, so that an output that is cleared, overwritten or swapped with another
  // on failure is noticed.
  TDateTime creation = 1.5, lastAccess = 2.5, lastWrite = 3.5;
  QVERIFY(!ReadFileDates(name.toStdString(), creation, lastAccess, lastWrite));
  QCOMPARE(creation, 1.5);
  QCOMPARE(lastAccess, 2.5);
  QCOMPARE(lastWrite, 3.5);
}

void TestFileInfo::datesStandardTimeOnly_data() {
  QTest::addColumn<QByteArray>("zone");
  QTest::addColumn<int>("bias");
  // Zones with daylight saving: the values are universal time minus the base bias only.
  QTest::newRow("Australia/Sydney") << QByteArray("Australia/Sydney") << -600;
  // A bias is what is added to local time to get universal time, so zones east of Greenwich are
  // negative. Applying Berlin's summer time would give -120 for the July value, one hour off.
  QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << -60;
  // Also crosses a date line: 1 July 00:30:15 less 300 minutes is 30 June 19:30:15.
  QTest::newRow("America/New_York") << QByteArray("America/New_York") << 300;
  // POSIX writes offsets with the opposite sign to everyday use: AAA-2 is two hours ahead of
  // universal time, hence -120. Having no "/", this row needs no zone file and is not skipped for
  // the lack of one.
  QTest::newRow("POSIX rule") << QByteArray("AAA-2BBB,M3.5.0,M10.5.0") << -120;
  QTest::newRow("UTC") << QByteArray("UTC") << 0;
}

void TestFileInfo::datesStandardTimeOnly() {
  QFETCH(QByteArray, zone);
  QFETCH(int, bias);
  if (zone.contains('/') && !QFile::exists("/usr/share/zoneinfo/" + QString::fromLatin1(zone)))
    QSKIP("no time-zone data for this zone");
  const ZoneScope scope(zone.constData());
  const std::string name = dir_ / "dated.txt";
  QVERIFY(fixtures::WriteFile(name, "dated"));
  // Northern summer and winter, both ways round: 1 July 2024 00:30:15.250 and
  // 15 January 2024 23:45:00 universal time.
  const std::int64_t july = UnixTime(2024, 7, 1, 0, 30, 15);
  const std::int64_t january = UnixTime(2024, 1, 15, 23, 45, 0);
  const TDateTime julyValue = Expected(2024, 7, 1, 0, 30, 15, 250, bias);
  const TDateTime januaryValue = Expected(2024, 1, 15, 23, 45, 0, 0, bias);
  // Each output gets a July time in one round and a January time in the other, so a
  // daylight-saving shift in either output shows in every zone that has one.
  for (const bool writeInSummer : {true, false}) {
    if (writeInSummer)
      QVERIFY(SetTimes(name, january, 0, july, 250000000));
    else
      QVERIFY(SetTimes(name, july, 250000000, january, 0));
    TDateTime creation = -1, lastAccess = -1, lastWrite = -1;
    QVERIFY(ReadFileDates(name, creation, lastAccess, lastWrite));
    const TDateTime wantWrite = writeInSummer ? julyValue : januaryValue;
    const TDateTime wantAccess = writeInSummer ? januaryValue : julyValue;
    // Plain == is deliberate: QCOMPARE on doubles allows a relative difference of about 1e-12,
    // which at these dates is some 4 ms. The creation time is left out because utimensat cannot
    // set it.
    QVERIFY2(lastWrite == wantWrite, qPrintable(Show(lastWrite) + " != " + Show(wantWrite)));
    QVERIFY2(lastAccess == wantAccess, qPrintable(Show(lastAccess) + " != " + Show(wantAccess)));
  }
  // 00:30 universal time with a bias of -600 gives 10:30 the same day.
  if (bias == -600) QVERIFY(qAbs(julyValue - Expected(2024, 7, 1, 10, 30, 15, 250, 0)) < 1e-9);
}

void TestFileInfo::datesCreationPlausible() {
  const ZoneScope scope("UTC");
  const std::string name = dir_ / "created.txt";
  QVERIFY(fixtures::WriteFile(name, "new"));
  const std::int64_t before = std::time(nullptr);
  const std::int64_t old = UnixTime(2001, 2, 3, 4, 5, 6);
  // Both settable times go back to 2001, so a creation time near today can only come from a stored
  // birth time.
  QVERIFY(SetTimes(name, old, 0, old, 0));
  TDateTime creation = -1, lastAccess = -1, lastWrite = -1;
  QVERIFY(ReadFileDates(name, creation, lastAccess, lastWrite));
  QCOMPARE(lastWrite, Expected(2001, 2, 3, 4, 5, 6, 0, 0));
  QCOMPARE(lastAccess, lastWrite);
  // Creation: the birth time (about now) where the file system keeps one, else the mtime.
  const TDateTime now = 25569.0 + static_cast<double>(before) / 86400.0;
  // 25569 is the day number of 1 January 1970, which turns Unix seconds into a TDateTime. One day
  // of tolerance is ample, as the only other accepted value lies in 2001.
  const bool birthTime = qAbs(creation - now) < 1.0;
  QVERIFY2(birthTime || creation == lastWrite, qPrintable(Show(creation)));
  // A FIFO opens without blocking and has dates too.
  QVERIFY(ReadFileDates(dir_ / "fifo", creation, lastAccess, lastWrite));
  QVERIFY(lastWrite > 36526.0);  // after 1 January 2000
}

void TestFileInfo::datesOutOfRange() {
  // Times before 1601 cannot be converted: that output stays. A year past 9999 raises the
  // conversion error. Only where the file system stores such times.
  const ZoneScope scope("UTC");
  const std::string name = farTimes_ + "/far.txt";
  QVERIFY(fixtures::WriteFile(name, "far"));
  // One day before 1 January 1601, 00:00, the zero point of file times.
  const std::int64_t before1601 = -11644473600LL - 86400;
  // 01:00 on 1 January 10000. This still fits a file time, at about 2.65e18 of 9.22e18 ticks, so
  // it is the calendar conversion that fails and not the range check.
  const std::int64_t year10000 = 253402300800LL + 3600;
  const std::int64_t normal = UnixTime(2020, 5, 6, 7, 8, 9);
  QVERIFY(SetTimes(name, before1601, 0, normal, 0));
  struct stat st {};
  QCOMPARE(stat(name.c_str(), &st), 0);
  // A file system may store a clamped time and still report success, so the time is read back
  // before anything is concluded from it.
  if (st.st_atim.tv_sec != before1601) {
    QSKIP("the file system does not keep times before 1601");
  }
  TDateTime creation = -1, lastAccess = 7.0, lastWrite = -1;
  // The call still succeeds when one time cannot be converted: only that output keeps its old
  // value, here the 7.0, and the write time is delivered.
  QVERIFY(ReadFileDates(name, creation, lastAccess, lastWrite));
  QCOMPARE(lastAccess, 7.0);
  QCOMPARE(lastWrite, Expected(2020, 5, 6, 7, 8, 9, 0, 0));
  QVERIFY(SetTimes(name, year10000, 0, normal, 0));
  QCOMPARE(stat(name.c_str(), &st), 0);
  if (st.st_atim.tv_sec != year10000) QSKIP("the file system does not keep times past 9999");
  try {
    (void)ReadFileDates(name, creation, lastAccess, lastWrite);
    QFAIL("no conversion error");
  } catch (const EConvertError& error) {
    QCOMPARE(QString::fromStdString(error.Message()), QString("Invalid argument to date encode"));
  }
}

void TestFileInfo::datesAtFileTimeLimits_data() {
  QTest::addColumn<qint64>("seconds");
  QTest::addColumn<qint64>("nanoseconds");
  QTest::addColumn<QString>("outcome");  // "kept", "error" or "value"
  QTest::addColumn<double>("value");
  // A file time counts 100 ns since 1601 in a signed 64-bit number: its last tick is
  // 910692730085.4775807 s after 1970, in the year 30828.
  const qint64 last = 910692730085;
  // The time fits a file time, but its year lies past 9999, so the date conversion raises instead
  // of the output being kept.
  QTest::newRow("last tick") << last << qint64(477580700) << "error" << 0.0;
  // 477580799 ns holds 4775807 whole ticks of 100 ns, the same as the row above; the spare 99 ns
  // must not push it out of range.
  QTest::newRow("last tick, its last ns") << last << qint64(477580799) << "error" << 0.0;
  // One nanosecond more makes 4775808 ticks, which no longer fits the signed 64-bit count.
  QTest::newRow("one tick past") << last << qint64(477580800) << "kept" << 0.0;
  QTest::newRow("last ns of that second") << last << qint64(999999999) << "kept" << 0.0;
  QTest::newRow("next second") << last + 1 << qint64(0) << "kept" << 0.0;
  QTest::newRow("second before, any ns") << last - 1 << qint64(999999999) << "error" << 0.0;
  // The start of the range: 1 January 1601, 00:00, and the last nanosecond before it.
  QTest::newRow("1601") << qint64(-11644473600) << qint64(0) << "value" << -109205.0;
  // One nanosecond before the start. Dividing the negative remainder with rounding toward zero
  // would turn it into tick 0 and wrongly yield 1601.
  QTest::newRow("just before 1601") << qint64(-11644473601) << qint64(999999999) << "kept" << 0.0;
}

void TestFileInfo::datesAtFileTimeLimits() {
  QFETCH(qint64, seconds);
  QFETCH(qint64, nanoseconds);
  QFETCH(QString, outcome);
  QFETCH(double, value);
  const ZoneScope scope("UTC");
  const std::string name = farTimes_ + "/limit.txt";
  QVERIFY(fixtures::WriteFile(name, "limit"));
  const std::int64_t normal = UnixTime(2020, 5, 6, 7, 8, 9);
  QVERIFY(SetTimes(name, seconds, static_cast<long>(nanoseconds), normal, 0));
  struct stat st {};
  QCOMPARE(stat(name.c_str(), &st), 0);
  // The nanoseconds are compared too, because rows differ by a single one and a file system with
  // coarser times would move them across the limit.
  if (st.st_atim.tv_sec != seconds || st.st_atim.tv_nsec != nanoseconds)
    QSKIP("the file system does not keep this time");
  TDateTime creation = -1, lastAccess = 7.0, lastWrite = -1;
  bool read = false;
  bool raised = false;
  try {
    read = ReadFileDates(name, creation, lastAccess, lastWrite);
  } catch (const EConvertError&) {
    raised = true;
  }
  // Checked in both directions: a "kept" or "value" row must not raise, and an "error" row must.
  QCOMPARE(raised, outcome == "error");
  if (raised) return;
  QVERIFY(read);
  // A "kept" row expects the initial 7.0 back, a "value" row the converted time: 1601 lies 134774
  // days before 1970, and 25569 - 134774 = -109205.
  QCOMPARE(lastAccess, outcome == "kept" ? 7.0 : value);
  QCOMPARE(lastWrite, Expected(2020, 5, 6, 7, 8, 9, 0, 0));
}

// The APPLESS form creates no application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestFileInfo)
#include "tst_FileInfo.moc"
