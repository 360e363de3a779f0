/*
 * Reads the value as days since 30 December 1899, with the fraction as time of day, and formats
 * both parts in the system locale.
 */
#include "platform/ui/DateText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace {

QString LongTimeFormatWithoutZone(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  // The blanks around the designator go with it: "h:mm:ss AP t" becomes "h:mm:ss AP".
  format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
  return format.trimmed();
}

}  // namespace

QString DateText(TDateTime value) {
  const double days = std::trunc(value);
  // The fraction counts forward even for negative values: -1.25 is 29 December 1899, 06:00.
  const auto milliseconds = static_cast<int>(std::llround(std::fabs(value - days) * 86400000.0));
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  // Rounding can reach 86400000, which would wrap to midnight of the same date; the cap keeps
  // 23:59:59.
  const QTime time = QTime(0, 0).addMSecs(std::min(milliseconds, 86399999));
  const QLocale locale = QLocale::system();
  QString text = locale.toString(date, QLocale::ShortFormat);
  if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
    text += QLatin1Char(' ') + locale.toString(time, LongTimeFormatWithoutZone(locale));
  }
  return text;
}
