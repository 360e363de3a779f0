#pragma once

#include <QByteArray>
#include <optional>

namespace fixtures {

// Sets TZ for the process (and tzset) and restores the previous value, or its absence, on
// destruction. Goes through Qt's environment calls, which lock against the test library's
// watchdog thread reading the environment.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone);
  ~ZoneScope();
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<QByteArray> old_;
};

}  // namespace fixtures
