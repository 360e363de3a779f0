// The application object: its default title, and the windows it creates with the
// reference that names each of them.
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "tests/support/ui/AppTestMain.h"

namespace {

// A window that notes, while it is being constructed, what its reference and the
// application's main window are, and fails when asked to.
class TProbeForm : public QWidget {
 public:
  TProbeForm();

  static inline TProbeForm* Reference = nullptr;
  static inline const void* ReferenceSeen = nullptr;
  static inline const QWidget* MainFormSeen = nullptr;
  static inline bool Fail = false;
  static inline const void* FailedAt = nullptr;
};

TProbeForm::TProbeForm() {
  ReferenceSeen = Reference;
  MainFormSeen = Application().MainForm();
  if (Fail) {
    FailedAt = this;
    throw std::runtime_error("construction failed");
  }
}

}  // namespace

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void defaultTitle_data();
  void defaultTitle();
  void formReferenceFilledFirst();
  void formReferenceEmptiedOnFailure();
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

void TestApplication::formReferenceFilledFirst() {
  TProbeForm::Fail = false;
  TProbeForm::Reference = nullptr;
  TProbeForm* const created = Application().CreateForm(TProbeForm::Reference);
  // The construction found the reference naming it and no main window yet; after it, the
  // window is the main window.
  QCOMPARE(TProbeForm::ReferenceSeen, static_cast<const void*>(created));
  QCOMPARE(TProbeForm::MainFormSeen, nullptr);
  QCOMPARE(TProbeForm::Reference, created);
  QCOMPARE(Application().MainForm(), static_cast<QWidget*>(created));
  Application().DestroyForms();
  QCOMPARE(Application().MainForm(), nullptr);
}

void TestApplication::formReferenceEmptiedOnFailure() {
  TProbeForm::Fail = true;
  TProbeForm::Reference = nullptr;
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, Application().CreateForm(TProbeForm::Reference));
  QVERIFY(TProbeForm::ReferenceSeen != nullptr);
  QCOMPARE(TProbeForm::ReferenceSeen, TProbeForm::FailedAt);
  QCOMPARE(TProbeForm::Reference, nullptr);
  QCOMPARE(Application().MainForm(), nullptr);
  TProbeForm::Fail = false;
}

TARNWICK_APP_TEST_MAIN(TestApplication)
#include "test_application.moc"
