#include "platform/ui/DateText.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {

bool IsSeparator(QChar c) {
  return c.isSpace() || c == QLatin1Char(',');
}

// Where a format letter first occurs outside quoted text; -1 when it does not.
qsizetype UnquotedIndexOf(const QString& format, char letter) {
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == QLatin1Char('\'')) {
      quoted = !quoted;
    } else if (!quoted && format[i] == QLatin1Char(letter)) {
      return i;
    }
  }
  return -1;
}

// Removes the first run of "t" (the zone) from a time format, with a pair of brackets around
// it and the separators between it and the rest; true when there was one.
bool RemoveZone(QString& format) {
  const qsizetype start = UnquotedIndexOf(format, 't');
  if (start < 0) return false;
  qsizetype end = start;
  while (end < format.size() && format[end] == QLatin1Char('t')) ++end;
  QString before = format.left(start);
  QString after = format.mid(end);
  const auto bracketed = [&](char open, char close) {
    return before.endsWith(QLatin1Char(open)) && after.startsWith(QLatin1Char(close));
  };
  if (bracketed('(', ')') || bracketed('[', ']')) {
    before.chop(1);
    after.remove(0, 1);
  }
  while (!before.isEmpty() && IsSeparator(before.back())) before.chop(1);
  while (!after.isEmpty() && IsSeparator(after.front())) after.remove(0, 1);
  format = before.isEmpty() || after.isEmpty() ? before + after : before + QLatin1Char(' ') + after;
  return true;
}

// Writes the day period "B", which some locales' formats hold and Qt shows as a letter, as
// the AM/PM marker.
void ReplaceDayPeriod(QString& format) {
  for (qsizetype i; (i = UnquotedIndexOf(format, 'B')) >= 0;) {
    format.replace(i, 1, QStringLiteral("AP"));
  }
}

QString LongTimeFormatWithoutZone(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  while (RemoveZone(format)) {
  }
  ReplaceDayPeriod(format);
  return format;
}

}  // namespace

QString DateText(TDateTime value) {
  return DateText(value, QLocale::system());
}

QString DateText(TDateTime value, const QLocale& locale) {
  const double days = std::trunc(value);
  const auto milliseconds = static_cast<int>(std::llround(std::fabs(value - days) * 86400000.0));
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  const QTime time = QTime(0, 0).addMSecs(std::min(milliseconds, 86399999));
  QString text = locale.toString(date, QLocale::ShortFormat);
  if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
    text += QLatin1Char(' ') + locale.toString(time, LongTimeFormatWithoutZone(locale));
  }
  return text;
}
