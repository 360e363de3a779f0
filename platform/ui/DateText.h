#pragma once

#include <QString>

#include "platform/runtime/DateTime.h"

// The date in the user's short date format and, unless hour, minute and second are all zero,
// one blank and the time in the user's long time format without a time-zone designator.
[[nodiscard]] QString DateText(TDateTime value);
