#pragma once

#include <QLocale>
#include <QString>

#include "platform/runtime/DateTime.h"

// The date in the user's short date format and, unless hour, minute and second are all zero,
// one blank and the time in the user's long time format without its time-zone designator:
// the zone goes with the brackets around it and the blanks and comma that set it off. A day
// period ("B") in the format is shown as the AM/PM marker.
// Milliseconds are not looked at.
[[nodiscard]] QString DateText(TDateTime value);
// The same in the formats of the given locale.
[[nodiscard]] QString DateText(TDateTime value, const QLocale& locale);
