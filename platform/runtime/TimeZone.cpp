/*
 * The C library's timezone, set by tzset, counts seconds west of UTC, so -36000 gives -600.
 */
#include "platform/runtime/TimeZone.h"

#include <ctime>

int TimeZoneBaseBias() {
  tzset();
  return static_cast<int>(timezone / 60);
}
