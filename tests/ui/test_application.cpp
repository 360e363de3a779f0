// The application object: its default title.
#include <QTest>
#include <string>

#include "platform/ui/Application.h"
#include "tests/support/AppTestMain.h"

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void defaultTitle_data();
  void defaultTitle();
};

void TestApplication::defaultTitle_data() {
  QTest::addColumn<QString>("executable");
  QTest::addColumn<QString>("title");

  QTest::newRow("lower case") << "/opt/tarnwick/tarnwick"
                              << "tarnwick";
  QTest::newRow("upper case") << "/usr/bin/TARNWICK"
                              << "Tarnwick";
  QTest::newRow("mixed case, one extension") << "TarnWick.bin"
                                             << "Tarnwick";
  QTest::newRow("cut before the first dot") << "/x/My.Program.EXE"
                                            << "My";
  QTest::newRow("dots in the folder only") << "/a.b/c.d/PROG"
                                           << "Prog";
  QTest::newRow("signs and digits") << "MIXED-Case_2"
                                    << "Mixed-case_2";
  QTest::newRow("one letter") << "Q"
                              << "Q";
  QTest::newRow("name starting with a dot") << "/x/.Hidden"
                                            << "";
}

void TestApplication::defaultTitle() {
  QFETCH(QString, executable);
  QFETCH(QString, title);
  QCOMPARE(QString::fromStdString(DefaultTitle(executable.toStdString())), title);
}

TARNWICK_APP_TEST_MAIN(TestApplication)
#include "test_application.moc"
