// What the file system can give the whole program: odd file names and paths past the system's
// length limit, folders that cannot be read, links that loop or lead nowhere, FIFOs and
// sockets, files changed between the listing and the search or while they are searched, and a
// sparse file above 4 GiB. Each goes through the refresh, the search, the details and the
// open request of the main window, and ends with its proper result or a clear message.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/Unit1.h"
#include "platform/ui/LocalText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PathLabel.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/FolderChain.h"
#include "tests/support/HangGuard.h"
#include "tests/support/PrivateRuntimeDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/app/AppWindows.h"
#include "tests/support/app/ScopedSettings.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/ListBoxRows.h"
#include "tests/support/ui/ShellRecorder.h"

using fixtures::BoxAnswers;
using fixtures::Bytes;
using fixtures::ScopedSettings;
using fixtures::Texts;

namespace {

const std::string Content = "a needle in it\n";

QString Summary(qsizetype count) {
  return QStringLiteral("Search Completed.  %1 matching records found.").arg(count);
}

// Step 1's refresh of folder with the filter "*" and its subfolders, as the user's click goes.
void Refresh(TForm1& form, const std::string& folder) {
  SetPathText(*form.ui.txtFolder, folder);
  form.ui.Edit3->setText(QStringLiteral("*"));
  form.ui.CheckBox1->setChecked(true);
  form.ui.Button2->click();
}

// Step 3's run for one text, found anywhere and in any case.
void Search(TForm1& form, const QString& text) {
  form.ui.Edit1->setText(text);
  form.ui.PMatch1->setChecked(true);
  form.ui.CSensitive1->setChecked(false);
  form.ui.Edit2->clear();
  form.ui.Button1->click();
}

// The open request names the file's exact bytes; a name that decodes without loss also comes
// back whole through the URL's own local-file form.
bool OpenedExactly(const QUrl& url, const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  if (!url.isLocalFile()) return false;
  if (QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()) != bytes) {
    return false;
  }
  const QString decoded = QFile::decodeName(bytes);
  if (QFile::encodeName(decoded) != bytes) return true;
  return url.toLocalFile() == decoded &&
         QFile::encodeName(QUrl::fromLocalFile(decoded).toLocalFile()) == bytes;
}

QByteArray B(const std::string& text) {
  return QByteArray::fromStdString(text);
}

}  // namespace

class TestFaultsFiles : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void oddNames_data();
  void oddNames();
  void pathsPastTheLimit();
  void specialEntries();
  void unreadable();
  void changedAfterListing_data();
  void changedAfterListing();
  void changingWhileSearched();
  void sparseAbove4GiB();

 private:
  fixtures::PrivateRuntimeDir runtimeDir_;
};

void TestFaultsFiles::initTestCase() {
  QVERIFY(runtimeDir_.IsValid());
}

void TestFaultsFiles::oddNames_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("not UTF-8, with blanks") << QByteArray("caf\xe9 \xff\xfe x.txt");
  QTest::newRow("blanks at both ends") << QByteArray("  two  blanks .txt");
  QTest::newRow("line break") << QByteArray("line\nbreak.txt");
  QTest::newRow("carriage return and tab") << QByteArray("cr\r\ttab.txt");
  QTest::newRow("leading dash") << QByteArray("-rf --help.txt");
  QTest::newRow("quotes") << QByteArray("it's \"quoted\" `x`.txt");
  QTest::newRow("wildcards and brackets") << QByteArray("[a]*?{b}.txt");
  QTest::newRow("backslash and percent") << QByteArray("back\\slash %2F %.txt");
  QTest::newRow("255 bytes") << QByteArray(251, 'n') + ".txt";
  QTest::newRow("255 bytes of two-byte characters")
      << QByteArray("\xc3\xbc").repeated(125) + "x.txt";
}

void TestFaultsFiles::oddNames() {
  QFETCH(QByteArray, name);
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / name.toStdString();
  QVERIFY(fixtures::WriteFile(path, Content));
  fixtures::AppWindows form;
  BoxAnswers answers;
  fixtures::ShellRecorder shell;

  Refresh(*form, dir.Path());
  QCOMPARE(Bytes(*form->ui.TextFileList), QList<QByteArray>{B(path)});
  QCOMPARE(fixtures::ShownTexts(*form->ui.TextFileList), QStringList{QFile::decodeName(B(path))});
  QCOMPARE(form->ui.Label7->text(), QStringLiteral("Number Of Files In Directory: 1"));

  Search(*form, QStringLiteral("NEEDLE"));
  QCOMPARE(Bytes(*form->ui.HitList), QList<QByteArray>{B(path)});

  fixtures::ClickRow(*form->ui.HitList, 0);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("%1 Bytes").arg(Content.size()));
  QVERIFY(form->ui.Label23->text() != QLatin1String(" "));
  QVERIFY(form->ui.Label4->text() != QLatin1String(" "));
  form->HitListDblClick();
  fixtures::SelectRow(*form->ui.TextFileList, 0);
  form->TextFileListDblClick();

  QCOMPARE(Texts(answers.shown), QStringList{Summary(1)});
  QCOMPARE(shell.urls.size(), std::size_t{2});
  for (const QUrl& url : shell.urls) QVERIFY2(OpenedExactly(url, path), qPrintable(url.toString()));
}

void TestFaultsFiles::pathsPastTheLimit() {
  // Folders of 250-byte names, 20 deep: the deeper half of the files lie past the system's
  // limit of 4096 bytes, and every one of them is listed, searched, described and opened.
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::vector<std::string> files =
      fixtures::MakeChain(dir.Path(), std::string(250, 'd'), 20, Content);
  QCOMPARE(files.size(), std::size_t{20});
  QVERIFY(files.back().size() > 4096);
  fixtures::AppWindows form;
  BoxAnswers answers;
  fixtures::ShellRecorder shell;

  Refresh(*form, dir.Path());
  QCOMPARE(Bytes(*form->ui.TextFileList), Bytes(files));
  Search(*form, QStringLiteral("needle"));
  QCOMPARE(Bytes(*form->ui.HitList), Bytes(files));
  QCOMPARE(Texts(answers.shown), QStringList{Summary(20)});

  fixtures::ClickRow(*form->ui.HitList, 19);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("%1 Bytes").arg(Content.size()));
  QVERIFY(form->ui.Label4->text() != QLatin1String(" "));
  form->HitListDblClick();
  QCOMPARE(shell.urls.size(), std::size_t{1});
  QVERIFY(OpenedExactly(shell.urls.front(), files.back()));

  // The deepest file deleted since the listing: the run ends there with its message, the 19
  // hits before it kept; a click on it gives the notice with its whole path.
  const int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  QVERIFY(folder >= 0);
  const std::string below = files.back().substr(dir.Path().size() + 1);
  std::string rest = below;
  int at = folder;
  for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;) {
    const int next = openat(at, rest.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY);
    if (at != folder) close(at);
    at = next;
    QVERIFY(at >= 0);
    rest.erase(0, slash + 1);
  }
  QCOMPARE(unlinkat(at, rest.c_str(), 0), 0);
  close(at);
  close(folder);
  answers.shown.clear();
  Search(*form, QStringLiteral("needle"));
  QCOMPARE(Texts(answers.shown), QStringList{"File not found."});
  QCOMPARE(Bytes(*form->ui.HitList),
           Bytes(std::vector<std::string>(files.begin(), files.end() - 1)));
  fixtures::AddPaths(*form->ui.HitList, {files.back()});
  answers.shown.clear();
  fixtures::ClickRow(*form->ui.HitList, 19);
  QCOMPARE(Texts(answers.shown),
           QStringList{FromLocal("TextFile: \r\n" + files.back() + "\r\ndoes not exist!")});
}

void TestFaultsFiles::specialEntries() {
  // Links that loop or lead nowhere, a FIFO and a socket named like text files, an empty
  // file: the refresh lists only what can be searched, and ends.
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string real = dir / "real.txt";
  QVERIFY(fixtures::WriteFile(real, Content));
  QVERIFY(fixtures::WriteFile(dir / "empty.txt", ""));
  QVERIFY(fixtures::MakeLink("real.txt", dir / "link.txt"));
  QVERIFY(fixtures::MakeLink("nowhere", dir / "dangling.txt"));
  QVERIFY(fixtures::MakeLink("self.txt", dir / "self.txt"));
  QVERIFY(fixtures::MakeDir(dir / "sub"));
  QVERIFY(fixtures::MakeLink("..", dir / "sub/up"));
  QVERIFY(fixtures::MakeLink("../sub", dir / "sub/again"));
  QVERIFY(fixtures::MakeFifo(dir / "fifo.txt"));
  QVERIFY(fixtures::MakeSocket(dir / "sock.txt"));
  fixtures::AppWindows form;
  BoxAnswers answers;
  fixtures::ShellRecorder shell;

  {
    const fixtures::HangGuard guard(60, "refresh over loops, FIFO and socket");
    Refresh(*form, dir.Path());
  }
  QList<QByteArray> listed = Bytes(*form->ui.TextFileList);
  std::sort(listed.begin(), listed.end());
  QCOMPARE(listed, (QList<QByteArray>{B(dir / "empty.txt"), B(dir / "link.txt"), B(real)}));
  QVERIFY(answers.shown.empty());

  // Put into the list by hand, the FIFO and the socket give no bytes: no hit, no hang.
  fixtures::AddPaths(*form->ui.TextFileList, {dir / "fifo.txt", dir / "sock.txt"});
  {
    const fixtures::HangGuard guard(60, "search through a FIFO and a socket");
    Search(*form, QStringLiteral("needle"));
  }
  QList<QByteArray> hits = Bytes(*form->ui.HitList);
  std::sort(hits.begin(), hits.end());
  QCOMPARE(hits, (QList<QByteArray>{B(dir / "link.txt"), B(real)}));
  QCOMPARE(Texts(answers.shown), QStringList{Summary(2)});

  // Their details and the open request do not wait for a writer either.
  answers.shown.clear();
  fixtures::AddPaths(*form->ui.HitList, {dir / "fifo.txt"});
  {
    const fixtures::HangGuard guard(60, "details of a FIFO");
    fixtures::ClickRow(*form->ui.HitList, form->ui.HitList->Count() - 1);
    form->HitListDblClick();
  }
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("0 Bytes"));
  QVERIFY(answers.shown.empty());
  QCOMPARE(shell.urls.size(), std::size_t{1});
}

void TestFaultsFiles::unreadable() {
  // As a user who may not read them: a folder is left out of the list without a word; a
  // listed file ends the run with "File access denied." and keeps the hits before it; its
  // details show the size and no dates.
  ScopedSettings settings;
  fixtures::TempDir dir;
  QCOMPARE(chmod(dir.Path().c_str(), 0755), 0);
  for (const char* name : {"a.txt", "b.txt", "locked.txt", "c.txt"}) {
    QVERIFY(fixtures::WriteFile(dir / name, Content));
  }
  QVERIFY(fixtures::MakeDir(dir / "closed"));
  QVERIFY(fixtures::WriteFile(dir / "closed/inside.txt", Content));
  QCOMPARE(chmod((dir / "locked.txt").c_str(), 0), 0);
  QCOMPARE(chmod((dir / "closed").c_str(), 0), 0);
  fixtures::AppWindows form;
  BoxAnswers answers;
  {
    const fixtures::AsNobody nobody;
    if (!nobody.Ok()) QSKIP("cannot act as the user nobody here");
    Refresh(*form, dir.Path());
    QList<QByteArray> listed = Bytes(*form->ui.TextFileList);
    const qsizetype locked = listed.indexOf(B(dir / "locked.txt"));
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, (QList<QByteArray>{B(dir / "a.txt"), B(dir / "b.txt"), B(dir / "c.txt"),
                                        B(dir / "locked.txt")}));
    QVERIFY(answers.shown.empty());

    Search(*form, QStringLiteral("needle"));
    QCOMPARE(Texts(answers.shown), QStringList{"File access denied."});
    QCOMPARE(Bytes(*form->ui.HitList), Bytes(*form->ui.TextFileList).mid(0, locked));

    answers.shown.clear();
    fixtures::AddPaths(*form->ui.HitList, {dir / "locked.txt"});
    fixtures::ClickRow(*form->ui.HitList, form->ui.HitList->Count() - 1);
    QCOMPARE(form->ui.Label25->text(), QStringLiteral("%1 Bytes").arg(Content.size()));
    QCOMPARE(form->ui.Label23->text(), QStringLiteral(" "));
    QCOMPARE(form->ui.Label4->text(), QStringLiteral(" "));
    QVERIFY(answers.shown.empty());
  }
}

void TestFaultsFiles::changedAfterListing_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("message");  // empty: the run ends with its summary
  QTest::newRow("deleted") << "deleted"
                           << "File not found.";
  QTest::newRow("replaced by a folder") << "folder"
                                        << "File access denied.";
  QTest::newRow("replaced by a link to nowhere") << "dangling"
                                                 << "File not found.";
  QTest::newRow("replaced by a link to itself") << "loop"
                                                << "I/O error 40.";
  QTest::newRow("its folder renamed") << "renamed"
                                      << "Invalid filename.";
  QTest::newRow("replaced by a FIFO") << "fifo" << QString();
  QTest::newRow("replaced by a socket") << "socket" << QString();
  QTest::newRow("emptied") << "emptied" << QString();
}

void TestFaultsFiles::changedAfterListing() {
  QFETCH(QString, change);
  QFETCH(QString, message);
  ScopedSettings settings;
  fixtures::TempDir dir;
  QVERIFY(fixtures::WriteFile(dir / "a.txt", Content));
  QVERIFY(fixtures::WriteFile(dir / "b.txt", Content));
  QVERIFY(fixtures::MakeDir(dir / "sub"));
  const std::string target = dir / "sub/target.txt";
  QVERIFY(fixtures::WriteFile(target, Content));
  QVERIFY(fixtures::WriteFile(dir / "sub/other.txt", Content));
  fixtures::AppWindows form;
  BoxAnswers answers;
  Refresh(*form, dir.Path());
  const QList<QByteArray> listed = Bytes(*form->ui.TextFileList);
  QCOMPARE(listed.size(), 4);

  QVERIFY(change == "renamed" || unlink(target.c_str()) == 0);
  if (change == "folder") QVERIFY(fixtures::MakeDir(target));
  if (change == "dangling") QVERIFY(fixtures::MakeLink("nowhere", target));
  if (change == "loop") QVERIFY(fixtures::MakeLink("target.txt", target));
  if (change == "renamed") QCOMPARE(rename((dir / "sub").c_str(), (dir / "gone").c_str()), 0);
  if (change == "fifo") QVERIFY(fixtures::MakeFifo(target));
  if (change == "socket") QVERIFY(fixtures::MakeSocket(target));
  if (change == "emptied") QVERIFY(fixtures::WriteFile(target, ""));

  {
    const fixtures::HangGuard guard(60, "search over a changed list");
    Search(*form, QStringLiteral("needle"));
  }
  // The first listed file that the change reaches.
  qsizetype reached = listed.indexOf(B(target));
  if (change == "renamed") {
    for (qsizetype row = 0; row < listed.size(); ++row) {
      if (listed[row].contains("/sub/")) {
        reached = row;
        break;
      }
    }
  }
  QList<QByteArray> expected = listed;
  if (message.isEmpty()) {
    expected.removeAt(listed.indexOf(B(target)));
    QCOMPARE(Texts(answers.shown), QStringList{Summary(3)});
  } else {
    expected = listed.mid(0, reached);
    QCOMPARE(Texts(answers.shown), QStringList{message});
    QCOMPARE(answers.shown.front().Style, MB_OK | MB_ICONERROR);
    QVERIFY(!form->ui.Label26->isHidden());
  }
  QCOMPARE(Bytes(*form->ui.HitList), expected);
}

void TestFaultsFiles::changingWhileSearched() {
  // A file cut and regrown by another thread while it is searched again and again: every run
  // ends with its summary, and no error comes of the changing length.
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string changing = dir / "changing.txt";
  const std::string steady = dir / "steady.txt";
  const std::string big = std::string(100000, 'x').append(" needle ").append(100000, 'y');
  QVERIFY(fixtures::WriteFile(changing, big));
  QVERIFY(fixtures::WriteFile(steady, Content));
  fixtures::AppWindows form;
  fixtures::AddPaths(*form->ui.TextFileList, {changing, steady});
  BoxAnswers answers;

  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int round = 0; !stop; ++round) {
      const int fd = open(changing.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) continue;
      if (round % 2 == 0) {
        [[maybe_unused]] const int cut = ftruncate(fd, round % 3 == 0 ? 0 : 40000);
      } else {
        [[maybe_unused]] const ssize_t n = pwrite(fd, big.data(), big.size(), 0);
      }
      close(fd);
    }
  });
  {
    const fixtures::HangGuard guard(120, "searches of a changing file");
    for (int run = 0; run < 200; ++run) Search(*form, QStringLiteral("needle"));
  }
  stop = true;
  writer.join();
  QCOMPARE(answers.shown.size(), std::size_t{200});
  for (const TShownBox& box : answers.shown) {
    QVERIFY2(box.Text == Summary(1).toStdString() || box.Text == Summary(2).toStdString(),
             box.Text.c_str());
  }
}

void TestFaultsFiles::sparseAbove4GiB() {
  // 5 GiB and 100 bytes, nearly all of it a hole, with the word near its start: listed,
  // found (the scan stops at the word), and described with its size in full. A search for an
  // absent word would read all 5 GiB and is left to the scanner's own tests of large files.
  ScopedSettings settings;
  fixtures::TempDir dir;
  const std::string path = dir / "large.txt";
  const long long size = (5LL << 30) + 100;
  if (!fixtures::MakeSparse(path, size, 10, "needle")) QSKIP("no sparse file of 5 GiB here");
  fixtures::AppWindows form;
  BoxAnswers answers;
  Refresh(*form, dir.Path());
  QCOMPARE(Bytes(*form->ui.TextFileList), QList<QByteArray>{B(path)});
  Search(*form, QStringLiteral("needle"));
  QCOMPARE(Bytes(*form->ui.HitList), QList<QByteArray>{B(path)});
  fixtures::ClickRow(*form->ui.HitList, 0);
  QCOMPARE(form->ui.Label25->text(), QStringLiteral("5368709220 Bytes"));
  QCOMPARE(Texts(answers.shown), QStringList{Summary(1)});
}

TARNWICK_APP_TEST_MAIN(TestFaultsFiles)
#include "test_faults_files.moc"
