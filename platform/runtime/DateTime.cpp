#include "platform/runtime/DateTime.h"

#include "platform/runtime/Exceptions.h"

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
// Days from 1 January 0001 to 30 December 1899.
constexpr std::int64_t DateDelta = 693594;
// Seconds from 1 January 1601 to 1 January 1970.
constexpr std::int64_t Epoch1601 = 11644473600;
// A file time is a signed 64-bit count of 100 ns since 1601: its last second after
// 1970, and the last nanoseconds within that second that still fall on a tick.
constexpr std::int64_t TicksPerSecond = 10000000;
constexpr std::int64_t LastFileTimeSecond = INT64_MAX / TicksPerSecond - Epoch1601;
constexpr std::int64_t LastFileTimeNanoseconds = INT64_MAX % TicksPerSecond * 100 + 99;

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Proleptic Gregorian date of a day count since 1970-01-01.
void CivilFromDays(std::int64_t z, TSystemTime& time) {
  // Day zero moves to 1 March of year 0, so a leap day falls at the end of its counted year.
  z += 719468;
  // Division truncates toward zero; the offset makes negative day counts round down to their
  // 400-year era.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0: 1 January 1970 has doy 306, so mp is 10, the month 1 and the
  // year one higher.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  time.Year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  time.Month = static_cast<int>(month);
  time.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    throw EConvertError("Invalid argument to date encode");
  }
  std::int64_t days = day;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  const std::int64_t y = year - 1;
  // For 30 December 1899 the day of the year is 364 and the earlier years add 693230, together
  // DateDelta, so the result is 0.
  days += y * 365 + y / 4 - y / 100 + y / 400;
  return static_cast<TDateTime>(days - DateDelta);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    throw EConvertError("Invalid argument to time encode");
  }
  const std::int64_t ms = hour * 3600000LL + minute * 60000LL + second * 1000LL + millisecond;
  return static_cast<TDateTime>(ms) / 86400000.0;
}

TDateTime SystemTimeToDateTime(const TSystemTime& time) {
  const TDateTime date = EncodeDate(time.Year, time.Month, time.Day);
  const TDateTime timeOfDay = EncodeTime(time.Hour, time.Minute, time.Second, time.Millisecond);
  // 29 December 1899, 06:00 gives -1 - 0.25 = -1.25.
  return date >= 0 ? date + timeOfDay : date - timeOfDay;
}

bool UnixTimeToSystemTime(std::int64_t seconds, std::int64_t nanoseconds, TSystemTime& time) {
  if (seconds < -Epoch1601 || seconds > LastFileTimeSecond ||
      (seconds == LastFileTimeSecond && nanoseconds > LastFileTimeNanoseconds)) {
    return false;
  }
  std::int64_t days = seconds / SecondsPerDay;
  std::int64_t rest = seconds % SecondsPerDay;
  if (rest < 0) {
    rest += SecondsPerDay;
    --days;
  }
  CivilFromDays(days, time);
  time.Hour = static_cast<int>(rest / 3600);
  time.Minute = static_cast<int>(rest / 60 % 60);
  time.Second = static_cast<int>(rest % 60);
  time.Millisecond = static_cast<int>(nanoseconds / 1000000);
  return true;
}
