#pragma once

#include <cstdint>

// Days since 30 December 1899, 00:00; the fraction is the time of day. Before that day the
// time of day is subtracted from the (negative) whole part.
using TDateTime = double;

// Calendar fields in universal time.
struct TSystemTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Raise EConvertError "Invalid argument to date encode" / "... time encode" for invalid fields.
[[nodiscard]] TDateTime EncodeDate(int year, int month, int day);
[[nodiscard]] TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
[[nodiscard]] TDateTime SystemTimeToDateTime(const TSystemTime& time);

// Converts seconds and nanoseconds since 1970 (UTC) to calendar fields. Fails for a time that
// a file time cannot hold: before 1601, or past its last 100 ns tick (in the year 30828),
// nanoseconds included. A file time is a signed 64-bit count of 100 ns since 1 January 1601.
[[nodiscard]] bool UnixTimeToSystemTime(std::int64_t seconds, std::int64_t nanoseconds,
                                        TSystemTime& time);
