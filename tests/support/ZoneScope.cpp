/*
 * Swaps TZ and calls tzset after each change, so that the C library takes up the new zone.
 */
#include "tests/support/ZoneScope.h"

#include <QtGlobal>
#include <ctime>

namespace fixtures {

ZoneScope::ZoneScope(const char* zone) {
  if (qEnvironmentVariableIsSet("TZ")) old_ = qgetenv("TZ");
  qputenv("TZ", zone);
  tzset();
}

ZoneScope::~ZoneScope() {
  if (old_) {
    qputenv("TZ", *old_);
  } else {
    qunsetenv("TZ");
  }
  tzset();
}

}  // namespace fixtures
