// The date text of step 4's details: the short date, and the long time without its time
// zone, in locales whose formats put the zone in brackets, after a comma or first.
#include <QLocale>
#include <QTest>

#include "platform/ui/DateText.h"

namespace {

// 15 July 2023, as days since 30 December 1899.
constexpr double July15 = 45122;

double At(int hour, int minute, int second, int millisecond = 0) {
  return July15 + (((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / 86400000.0;
}

}  // namespace

class TestDateText : public QObject {
  Q_OBJECT

 private slots:
  void dateText_data();
  void dateText();
};

void TestDateText::dateText_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");

  const double afternoon = At(17, 30, 0);
  const auto row = [&](const char* locale, const char* text) {
    QTest::addRow("%s", locale) << QString::fromLatin1(locale) << afternoon
                                << QString::fromUtf8(text);
  };
  // The zone in brackets.
  row("es_ES", "15/7/23 17:30:00");
  row("ca_ES", "15/7/23 17:30:00");
  row("eu_ES", "23/7/15 17:30:00");
  row("hr_HR", "15. 07. 2023. 17:30:00");
  row("fa_IR", "۲۰۲۳/۷/۱۵ ۱۷:۳۰:۰۰");
  row("ps_AF", "۲۰۲۳/۷/۱۵ ۱۷:۳۰:۰۰");
  row("mn_MN", "2023.07.15 17:30:00");
  row("uz_UZ", "15/07/23 17:30:00");
  row("nds_DE", "15.07.23 Klock 17.30:00");
  row("zh_HK", "15/7/2023 下午5:30:00");
  row("zh_MO", "15/7/2023 下午5:30:00");
  row("yue_HK", "2023/7/15 下午5:30:00");
  // In brackets after a day period.
  row("zh_TW", "2023/7/15 下午5:30:00");
  // After a comma, first, after quoted text, or after a blank.
  row("be_BY", "15.07.23 17:30:00");
  row("sq_AL", "15.7.23 5:30:00 E PASDITES");
  row("zh_CN", "2023/7/15 17:30:00");
  row("bg_BG", "15.07.23 г. 17:30:00 ч.");
  row("en_US", "7/15/23 5:30:00 PM");
  row("de_DE", "15.07.23 17:30:00");

  // Hour, minute and second decide whether the time is shown; milliseconds do not count.
  QTest::newRow("midnight: the date alone") << "es_ES" << July15 << "15/7/23";
  QTest::newRow("400 ms after midnight: the date alone")
      << "es_ES" << At(0, 0, 0, 400) << "15/7/23";
  QTest::newRow("one second after midnight") << "es_ES" << At(0, 0, 1) << "15/7/23 0:00:01";
  QTest::newRow("last second, milliseconds dropped")
      << "es_ES" << At(23, 59, 59, 600) << "15/7/23 23:59:59";
}

void TestDateText::dateText() {
  QFETCH(QString, locale);
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(DateText(value, QLocale(locale)), text);
}

QTEST_APPLESS_MAIN(TestDateText)
#include "test_datetext.moc"
