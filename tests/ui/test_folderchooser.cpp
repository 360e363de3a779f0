// The folder chooser as the user meets it: where it opens, what it lists, what it gives back,
// and the folders it refuses.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/FolderModel.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/AnswerModal.h"
#include "tests/support/ui/AppTestMain.h"
#include "tests/support/ui/BoxAnswers.h"
#include "tests/support/ui/FolderChooserDriver.h"

namespace {

// Shows the chooser and runs act on it once it is up; gives what the chooser gave back.
std::string Browse(std::function<void(QWidget*)> act) {
  fixtures::AnswerModal(std::move(act));
  return BrowseForFolder(nullptr, "Choose a folder with TXT files", BIF_RETURNONLYFSDIRS);
}

// The folders of the root folder that a user sees listed: those whose names do not begin
// with ".", links to folders included.
QStringList RootFolders() {
  QStringList names;
  DIR* dir = opendir("/");
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    struct stat st {};
    const std::string name = entry->d_name;
    if (name.front() == '.' || stat(("/" + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      continue;
    }
    names << QFile::decodeName(name.c_str());
  }
  closedir(dir);
  names.sort();
  return names;
}

}  // namespace

class TestFolderChooser : public QObject {
  Q_OBJECT

 private slots:
  void opensAtTheTop();
  void listsEveryFolder();
  void givesBackTheExactBytes_data();
  void givesBackTheExactBytes();
  void refusesALineBreak();
};

void TestFolderChooser::opensAtTheTop() {
  // Started from another folder, the chooser still opens at the root, with its folders listed.
  fixtures::TempDir dir;
  QVERIFY(fixtures::MakeDir(dir / "here"));
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(QString::fromStdString(dir / "here")));
  const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
  QString title;
  QByteArray current;
  bool expanded = false;
  QStringList listed;
  const std::string chosen = Browse([&](QWidget* chooser) {
    title = chooser->windowTitle();
    QTreeView* tree = fixtures::ChooserTree(chooser);
    const QModelIndex index = tree->currentIndex();
    current = index.data(TFolderModel::PathRole).toByteArray();
    expanded = tree->isExpanded(index);
    listed = fixtures::ShownFolders(*tree, index);
    fixtures::CancelChooser(chooser);
  });
  QCOMPARE(title, QStringLiteral("Choose a folder with TXT files"));
  QCOMPARE(current, QByteArray("/"));
  QVERIFY(expanded);
  listed.sort();
  QCOMPARE(listed, RootFolders());
  QCOMPARE(chosen, std::string());
}

void TestFolderChooser::listsEveryFolder() {
  // Folders with names that are not UTF-8, hidden folders and links to folders are listed;
  // files and links to nowhere are not.
  fixtures::TempDir dir;
  for (const char* name : {"caf\xe9", "Beta", "alpha", ".hidden", "b\xff"}) {
    QVERIFY(fixtures::MakeDir(dir / name));
  }
  QVERIFY(fixtures::WriteFile(dir / "file.txt", "x"));
  QVERIFY(fixtures::MakeLink("alpha", dir / "link"));
  QVERIFY(fixtures::MakeLink("nowhere", dir / "dangling"));
  QStringList listed;
  Browse([&](QWidget* chooser) {
    QTreeView* tree = fixtures::ChooserTree(chooser);
    const QModelIndex folder = fixtures::FindFolder(*tree, QByteArray::fromStdString(dir.Path()));
    if (folder.isValid()) listed = fixtures::ShownFolders(*tree, folder);
    fixtures::CancelChooser(chooser);
  });
  listed.sort();
  QCOMPARE(listed, (QStringList{".hidden", "Beta", "alpha", "b\ufffd", "caf\ufffd", "link"}));
}

void TestFolderChooser::givesBackTheExactBytes_data() {
  QTest::addColumn<QByteArray>("name");  // below the test's folder; empty: the root
  QTest::newRow("a folder gets one /") << QByteArray("plain");
  QTest::newRow("not UTF-8") << QByteArray("caf\xe9");
  QTest::newRow("the root keeps its single /") << QByteArray();
}

void TestFolderChooser::givesBackTheExactBytes() {
  QFETCH(QByteArray, name);
  fixtures::TempDir dir;
  const QByteArray folder =
      name.isEmpty() ? QByteArray("/") : QByteArray::fromStdString(dir.Path()) + "/" + name;
  if (!name.isEmpty()) QVERIFY(fixtures::MakeDir(folder.toStdString()));
  bool listed = false;
  const std::string chosen = Browse([&](QWidget* chooser) {
    listed = fixtures::ChooseFolder(chooser, folder);
    if (!listed) fixtures::CancelChooser(chooser);
  });
  QVERIFY(listed);
  QCOMPARE(QByteArray::fromStdString(chosen), name.isEmpty() ? folder : folder + "/");
}

void TestFolderChooser::refusesALineBreak() {
  // The settings file could not keep such a folder: a notice, and the chooser stays open.
  fixtures::TempDir dir;
  const std::string folder = dir / "two\nlines";
  QVERIFY(fixtures::MakeDir(folder));
  fixtures::BoxAnswers answers;
  bool listed = false;
  bool stayedOpen = false;
  const std::string chosen = Browse([&](QWidget* chooser) {
    listed = fixtures::ChooseFolder(chooser, QByteArray::fromStdString(folder));
    stayedOpen = chooser->isVisible();
    fixtures::CancelChooser(chooser);
  });
  QVERIFY(listed);
  QVERIFY(stayedOpen);
  QCOMPARE(chosen, std::string());
  QCOMPARE(answers.shown.size(), std::size_t{1});
  QCOMPARE(answers.shown[0].Text,
           std::string("A folder whose path holds a line break cannot be kept as the start "
                       "folder.  Please choose another folder."));
  QCOMPARE(answers.shown[0].Caption, Application().Title());
  QCOMPARE(answers.shown[0].Style, MB_NOTICE);
}

TARNWICK_APP_TEST_MAIN(TestFolderChooser)
#include "test_folderchooser.moc"
