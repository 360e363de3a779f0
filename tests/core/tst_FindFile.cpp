// The file collector TFindFile: construction, the Path setter, attribute words, result order,
// subfolder walk, link loops, vanished folders, repeated runs and very deep trees.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/FindFile.h"
#include "platform/runtime/Paths.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/FolderChain.h"
#include "tests/support/RemoveTree.h"
#include "tests/support/TempDir.h"

// QTest::addColumn and QFETCH carry table values through Qt's meta-type system, which does not
// know TFileAttr by itself. The declaration has to stand outside any namespace and ahead of the
// first addColumn<TFileAttr>.
Q_DECLARE_METATYPE(TFileAttr)

namespace {

using fixtures::MakeDir;
using fixtures::MakeLink;
using fixtures::WriteFile;

// Order and duplicates are kept, so a comparison of two such lists also checks the order of the
// result. QCOMPARE can then name the first differing item, which it could not do for the plain
// string container.
QStringList ToList(const TStringList& items) {
  QStringList list;
  for (const std::string& item : items) list << QString::fromStdString(item);
  return list;
}

// Takes its list by value, so the caller's order is untouched. The sort goes by character code:
// "." comes before "..", and ".hidden.txt" before names that start with a letter. Expected lists
// compared with a sorted result must be written in that same order.
QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// What a collector set to path, mask and attr finds, walking the subfolders unless told not to.
QStringList Collected(const std::string& path, const std::string& mask, const TFileAttr& attr,
                      bool inSubFolders = true) {
  TFindFile find(nullptr);
  find.SetPath(path);
  find.SetFileMask(mask);
  find.SetFileAttr(attr);
  find.SetInSubFolders(inSubFolders);
  return ToList(find.CollectFiles());
}

// Whether path lies on a file system of the given type (a statfs magic number).
bool OnFileSystem(const QByteArray& path, qint64 type) {
  struct statfs fs {};
  return statfs(path.constData(), &fs) == 0 && static_cast<qint64>(fs.f_type) == type;
}

// Changes the current folder for a scope.
class CurrentDirScope {
 public:
  // old_ is filled in the initializer list, before the body changes the folder, so it names the
  // folder to return to. A failed chdir throws nothing; it only leaves Ok() false, which each test
  // has to check before it relies on the folder.
  explicit CurrentDirScope(const std::string& path) : old_(GetCurrentDir()) {
    ok_ = chdir(path.c_str()) == 0;
  }
  // A destructor has no way to report a failure, so the result is dropped. Going back matters most
  // after constructorInRemovedFolder, where the process would otherwise stay in a folder that no
  // longer exists.
  ~CurrentDirScope() { (void)chdir(old_.c_str()); }
  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

// The names of a folder's entries in the order the system lists them.
std::vector<std::string> SystemOrder(const std::string& folder) {
  // The list includes "." and "..". The order is whatever readdir gives, neither by name nor by
  // creation, which is why resultOrder asks for it here instead of assuming one.
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened gives the same empty list as one without entries, so a caller
  // must know that the folder exists.
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
  closedir(dir);
  return names;
}

// Runs check as a user who may not read or search every folder: in a child process as the
// user "nobody" when the test runs as root, with the test folder opened to others meanwhile;
// else in this process. 1 when check holds, 0 when not, -1 when no other user can be had.
int HoldsForUser(const fixtures::TempDir& dir, const std::function<bool()>& check) {
  if (geteuid() != 0) return check() ? 1 : 0;
  if (chmod(dir.Path().c_str(), 0755) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const bool dropped = setgid(fixtures::Nobody) == 0 && setuid(fixtures::Nobody) == 0;
    _exit(!dropped ? 2 : check() ? 0 : 1);
  }
  int status = 0;
  const bool waited = child > 0 && waitpid(child, &status, 0) == child;
  chmod(dir.Path().c_str(), 0700);
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) == 2) return -1;
  return WEXITSTATUS(status) == 0 ? 1 : 0;
}

}  // namespace

class TestFindFile : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void constructorValues();
  void constructorAtRoot();
  void constructorInRemovedFolder();
  void ownedByComponent();
  void attributeWord_data();
  void attributeWord();
  void pathSetter_data();
  void pathSetter();
  void pathSameTextAfterRemoval();
  void pathLetterCase();
  void words_data();
  void words();
  void anyFileWithAllNames();
  void resultOrder();
  void hiddenSubfoldersNeverEntered_data();
  void hiddenSubfoldersNeverEntered();
  void systemSubfolderNeverEntered_data();
  void systemSubfolderNeverEntered();
  void startInPseudoFileSystem_data();
  void startInPseudoFileSystem();
  void subfolderNotMatchingMaskEntered();
  void onlySubfoldersMatch();
  void linkLoopEnds();
  void linkToSiblingEntered();
  void removedPathGivesEmptyList();
  void unreadableFolderCountsAsEmpty();
  void twoRuns();
  void settingsUnchangedByRun();
  void treeDeeperThanPathLimit();
  void treeOfManyLevels();
  void branchesAtEveryLevel();
  void treeDeeperThanTheStack();

 private:
  fixtures::TempDir dir_;
  std::string attrs_;     // a folder with entries of every kind, "*.txt" names
  std::string listOnly_;  // such entries in a folder that others may list but not search
};

namespace {

// A plain, a read-only and a hidden file, a FIFO, a folder and a link to the plain file, all
// with names ending in .txt.
void MakeEntryKinds(const std::string& folder) {
  QVERIFY(MakeDir(folder));
  QVERIFY(WriteFile(folder + "/plain.txt", "p"));
  QVERIFY(WriteFile(folder + "/readonly.txt", "r"));
  QCOMPARE(chmod((folder + "/readonly.txt").c_str(), 0444), 0);
  QVERIFY(WriteFile(folder + "/.hidden.txt", "h"));
  QVERIFY(fixtures::MakeFifo(folder + "/fifo.txt"));
  QVERIFY(MakeDir(folder + "/folder.txt"));
  QVERIFY(MakeLink("plain.txt", folder + "/link.txt"));
}

}  // namespace

void TestFindFile::initTestCase() {
  QVERIFY(dir_.IsValid());
  attrs_ = dir_ / "attrs";
  MakeEntryKinds(attrs_);
  QVERIFY(WriteFile(attrs_ + "/other.doc", "o"));
  QVERIFY(fixtures::MakeSocket(attrs_ + "/sock.txt"));
  QVERIFY(WriteFile(attrs_ + "/folder.txt/inner.txt", "i"));
  QVERIFY(MakeLink("nowhere", attrs_ + "/dangling.txt"));
  listOnly_ = dir_ / "list-only";
  MakeEntryKinds(listOnly_);
  // Read but no search right for the test's user: names are listed, entries cannot be stat'ed.
  QCOMPARE(chmod(listOnly_.c_str(), geteuid() == 0 ? 0744 : 0644), 0);
}

void TestFindFile::constructorValues() {
  char resolved[PATH_MAX];
  QVERIFY(realpath(dir_.Path().c_str(), resolved) != nullptr);
  const CurrentDirScope scope(resolved);
  QVERIFY(scope.Ok());
  TFindFile find(nullptr);
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromLocal8Bit(resolved) + "/");
  QCOMPARE(QString::fromStdString(find.FileMask()), QString("*.*"));
  QVERIFY(find.FileAttr() == TFileAttr({ffaAnyFile}));
  QCOMPARE(AttributeWord(find.FileAttr()), 63);
  QCOMPARE(find.InSubFolders(), false);
}

void TestFindFile::constructorAtRoot() {
  // The root already ends with "/" and gets no second one.
  const CurrentDirScope scope("/");
  QVERIFY(scope.Ok());
  TFindFile find(nullptr);
  QCOMPARE(QString::fromStdString(find.Path()), QString("/"));
}

void TestFindFile::constructorInRemovedFolder() {
  // Where the current folder cannot be read (it has been removed), the setter's rules apply:
  // no existing folder, so Path keeps its empty value; it never becomes the root.
  const std::string gone = dir_ / "removed-cwd";
  QVERIFY(MakeDir(gone));
  const CurrentDirScope scope(gone);
  QVERIFY(scope.Ok());
  // The folder is removed while the process stands in it, which Linux allows. From then on the
  // system can no longer name the current folder, and that is the state the constructor has to
  // meet, so the removal comes after the scope and before the object.
  QCOMPARE(rmdir(gone.c_str()), 0);
  TFindFile find(nullptr);
  QCOMPARE(QString::fromStdString(find.Path()), QString());
  // With the subfolder walk on, an empty Path taken for the root would send the run through the
  // whole file system. The empty list below shows that no such walk takes place.
  find.SetInSubFolders(true);
  find.SetFileAttr({});
  QVERIFY(find.CollectFiles().empty());
}

void TestFindFile::ownedByComponent() {
  // Its owner holds the collector and destroys it with itself.
  struct Watched : TFindFile {
    using TFindFile::TFindFile;
    ~Watched() override { *destroyed = true; }
    bool* destroyed = nullptr;
  };
  bool destroyed = false;
  {
    TComponent owner(nullptr);
    Watched& find = owner.CreateComponent<Watched>();
    find.destroyed = &destroyed;
    find.SetPath(attrs_);
    find.SetFileMask("plain.txt");
    find.SetFileAttr({});
    QCOMPARE(ToList(find.CollectFiles()),
             QStringList{QString::fromStdString(attrs_ + "/plain.txt")});
    QVERIFY(!destroyed);
  }
  QVERIFY(destroyed);
}

// Each row gives a set and the word it must turn into. The values are joined bit by bit and not
// added up: read-only with archive is 1 | 32 = 33, and hidden with directory is 2 | 16 = 18.
void TestFindFile::attributeWord_data() {
  QTest::addColumn<TFileAttr>("attr");
  QTest::addColumn<int>("word");
  QTest::newRow("empty") << TFileAttr{} << 0;
  QTest::newRow("read-only") << TFileAttr{ffaReadOnly} << 1;
  QTest::newRow("hidden") << TFileAttr{ffaHidden} << 2;
  QTest::newRow("system") << TFileAttr{ffaSysFile} << 4;
  QTest::newRow("volume") << TFileAttr{ffaVolumeID} << 8;
  QTest::newRow("directory") << TFileAttr{ffaDirectory} << 16;
  QTest::newRow("archive") << TFileAttr{ffaArchive} << 32;
  QTest::newRow("read-only + archive") << TFileAttr{ffaReadOnly, ffaArchive} << 33;
  QTest::newRow("hidden + directory") << TFileAttr{ffaHidden, ffaDirectory} << 18;
  QTest::newRow("any file") << TFileAttr{ffaAnyFile} << 63;
  // The bit for hidden is already part of 63, so 63 | 2 stays 63; a plain sum would give 65.
  QTest::newRow("any file + hidden") << TFileAttr{ffaAnyFile, ffaHidden} << 63;
  // Seven elements but only six bits, since ffaAnyFile adds no bit of its own.
  QTest::newRow("all seven") << TFileAttr{ffaReadOnly,  ffaHidden,  ffaSysFile, ffaVolumeID,
                                          ffaDirectory, ffaArchive, ffaAnyFile}
                             << 63;
}

void TestFindFile::attributeWord() {
  QFETCH(TFileAttr, attr);
  QFETCH(int, word);
  QCOMPARE(AttributeWord(attr), word);
}

// Each row writes value over a Path that holds start, and expected is what must be there
// afterwards. A refused value therefore shows as start. The columns are byte arrays, so paths are
// compared byte for byte.
void TestFindFile::pathSetter_data() {
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray start = QByteArray::fromStdString(dir_.Path() + "/");
  const QByteArray attrs = QByteArray::fromStdString(attrs_);
  // Made here because the data function runs once, before the first row is tested; the body runs
  // once per row and would find the link already there from the second row on.
  QVERIFY(MakeLink("attrs", dir_ / "link-to-attrs"));
  QTest::newRow("same text") << start << start;
  QTest::newRow("empty") << QByteArray() << start;
  QTest::newRow("missing folder") << start + "missing" << start;
  QTest::newRow("a file") << attrs + "/plain.txt" << start;
  // The trailing "/" does not turn a file into a folder: the value is refused just like the row
  // above.
  QTest::newRow("a file with /") << attrs + "/plain.txt/" << start;
  QTest::newRow("a dangling link") << attrs + "/dangling.txt" << start;
  QTest::newRow("folder without /") << attrs << attrs + "/";
  QTest::newRow("folder with /") << attrs + "/" << attrs + "/";
  // The setter adds a "/" only when the last character is not one, and it does not shorten what it
  // was given, so both slashes are kept.
  QTest::newRow("folder with //") << attrs + "//" << attrs + "//";
  // The value lacks the "/" and so differs from the stored text. It passes the folder test, gets
  // its "/" and ends up equal to what was there before.
  QTest::newRow("stored text without /") << QByteArray::fromStdString(dir_.Path()) << start;
  // A link to a folder counts as a folder, and Path keeps the name of the link, not the folder it
  // leads to.
  QTest::newRow("link to a folder") << QByteArray::fromStdString(dir_ / "link-to-attrs")
                                    << QByteArray::fromStdString(dir_ / "link-to-attrs/");
  QTest::newRow("root") << QByteArray("/") << QByteArray("/");
  QTest::newRow("folder.txt") << attrs + "/folder.txt" << attrs + "/folder.txt/";
}

void TestFindFile::pathSetter() {
  QFETCH(QByteArray, value);
  QFETCH(QByteArray, expected);
  TFindFile find(nullptr);
  // Gives Path a known value other than the current folder, so that a refused write can be told
  // from an accepted one. The check after it makes sure that rows expecting start do not rest on a
  // first write that failed.
  find.SetPath(dir_.Path() + "/");
  QCOMPARE(QByteArray::fromStdString(find.Path()), QByteArray::fromStdString(dir_.Path() + "/"));
  find.SetPath(value.toStdString());
  QCOMPARE(QByteArray::fromStdString(find.Path()), expected);
}

void TestFindFile::pathSameTextAfterRemoval() {
  // Writing the very text that Path holds does nothing, even when the folder is gone.
  const std::string gone = dir_ / "gone";
  QVERIFY(MakeDir(gone));
  TFindFile find(nullptr);
  find.SetPath(gone);
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(gone + "/"));
  // Removed only after Path has taken it. The folder test belongs to the act of writing, so the
  // stored value outlives the folder.
  QCOMPARE(rmdir(gone.c_str()), 0);
  find.SetPath(gone + "/");
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(gone + "/"));
  // Without the trailing "/" it is a new text, and the folder test refuses it.
  find.SetPath(gone);
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(gone + "/"));
}

void TestFindFile::pathLetterCase() {
  // A text that differs only in letter case is a different text: stored in its own case
  // where the folder exists, ignored where it does not.
  const std::string lower = dir_ / "case";
  const std::string upper = dir_ / "CASE";
  QVERIFY(MakeDir(lower));
  TFindFile find(nullptr);
  find.SetPath(lower);
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(lower + "/"));
  // The folder "CASE" does not exist yet, so this write is refused on a file system that tells
  // letter case apart. The same name is accepted below once MakeDir has made the folder.
  find.SetPath(upper);
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(lower + "/"));
  QVERIFY(MakeDir(upper));
  find.SetPath(upper + "/");
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(upper + "/"));
}

void TestFindFile::words_data() {
  QTest::addColumn<TFileAttr>("attr");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<bool>("searchable");
  const QStringList word0 = {"link.txt", "plain.txt", "readonly.txt"};
  // Word 0 (the program's own): ordinary files, read-only and archive ones included.
  QTest::newRow("empty set") << TFileAttr{} << word0 << true;
  QTest::newRow("read-only only") << TFileAttr{ffaReadOnly} << word0 << true;
  QTest::newRow("archive only") << TFileAttr{ffaArchive} << word0 << true;
  QTest::newRow("read-only + archive") << TFileAttr{ffaReadOnly, ffaArchive} << word0 << true;
  // Word 16: folders beside ordinary files.
  QTest::newRow("directory") << TFileAttr{ffaDirectory}
                             << QStringList{"folder.txt", "link.txt", "plain.txt", "readonly.txt"}
                             << true;
  QTest::newRow("hidden") << TFileAttr{ffaHidden}
                          << QStringList{".hidden.txt", "link.txt", "plain.txt", "readonly.txt"}
                          << true;
  QTest::newRow("system") << TFileAttr{ffaSysFile}
                          << QStringList{"fifo.txt", "link.txt", "plain.txt", "readonly.txt",
                                         "sock.txt"}
                          << true;
  // Word 63: every entry; a link to nowhere is never delivered.
  const QStringList word63 = {".hidden.txt", "fifo.txt",     "folder.txt", "link.txt",
                              "plain.txt",   "readonly.txt", "sock.txt"};
  QTest::newRow("any file") << TFileAttr{ffaAnyFile} << word63 << true;
  QTest::newRow("any file + others")
      << TFileAttr{ffaAnyFile, ffaReadOnly, ffaHidden} << word63 << true;
  // In a folder that may be listed but not searched nothing can be stat'ed: the read-only bit
  // is unknown, and still ffaReadOnly collects as the empty set. Only a link, whose target
  // cannot be reached, is never delivered.
  const QStringList listed = {"plain.txt", "readonly.txt"};
  QTest::newRow("no search right, empty set") << TFileAttr{} << listed << false;
  QTest::newRow("no search right, read-only") << TFileAttr{ffaReadOnly} << listed << false;
  QTest::newRow("no search right, read-only + archive")
      << TFileAttr{ffaReadOnly, ffaArchive} << listed << false;
  QTest::newRow("no search right, any file")
      << TFileAttr{ffaAnyFile}
      << QStringList{".hidden.txt", "fifo.txt", "folder.txt", "plain.txt", "readonly.txt"} << false;
}

void TestFindFile::words() {
  QFETCH(TFileAttr, attr);
  QFETCH(QStringList, names);
  QFETCH(bool, searchable);
  const std::string folder = searchable ? attrs_ : listOnly_;
  QStringList expected;
  for (const QString& name : names) expected << QString::fromStdString(folder) + "/" + name;
  const auto collect = [&] { return Sorted(Collected(folder, "*.txt", attr, false)); };
  if (searchable) {
    QCOMPARE(collect(), expected);
    return;
  }
  const int holds = HoldsForUser(dir_, [&] {
    const QStringList found = collect();
    if (found != expected) qWarning("found: %s", qPrintable(found.join(' ')));
    return found == expected;
  });
  if (holds < 0) QSKIP("cannot run as another user here");
  QCOMPARE(holds, 1);
}

void TestFindFile::anyFileWithAllNames() {
  // ffaAnyFile with "*.*": every entry, subfolders without a trailing "/", and "." and "..".
  TFindFile find(nullptr);
  find.SetPath(attrs_ + "/folder.txt");
  // The mask was never set in this test; the results below depend on the constructor's value.
  QCOMPARE(find.FileMask(), std::string("*.*"));
  const QString base = QString::fromStdString(attrs_) + "/folder.txt/";
  QCOMPARE(Sorted(ToList(find.CollectFiles())),
           (QStringList{base + ".", base + "..", base + "inner.txt"}));
  find.SetPath(attrs_);
  const QStringList all = ToList(find.CollectFiles());
  QVERIFY(all.contains(QString::fromStdString(attrs_) + "/folder.txt"));
  QVERIFY(all.contains(QString::fromStdString(attrs_) + "/other.doc"));
  QVERIFY(all.contains(QString::fromStdString(attrs_) + "/."));
  QVERIFY(!all.contains(QString::fromStdString(attrs_) + "/dangling.txt"));
  // Ten entries: eight of the nine made by initTestCase, without the dangling link, and then "."
  // and "..".
  QCOMPARE(all.size(), 10);
}

void TestFindFile::resultOrder() {
  // D\x.txt, D\S1\y.txt, D\S1\T\z.txt, D\S2\w.txt: a folder's own entries first, then each
  // subfolder's whole result, in the order the subfolder pass meets the subfolders.
  const std::string d = dir_ / "order";
  QVERIFY(MakeDir(d));
  QVERIFY(MakeDir(d + "/S1"));
  QVERIFY(MakeDir(d + "/S1/T"));
  QVERIFY(MakeDir(d + "/S2"));
  QVERIFY(WriteFile(d + "/S1/y.txt", "y"));
  QVERIFY(WriteFile(d + "/S1/T/z.txt", "z"));
  QVERIFY(WriteFile(d + "/S2/w.txt", "w"));
  // Written after the subfolders and their files, so neither the order of creation nor that of
  // names (S1 and S2 sort before x.txt) would put it first by chance.
  QVERIFY(WriteFile(d + "/x.txt", "x"));
  QVERIFY(WriteFile(d + "/S1/skip.doc", "-"));
  TFindFile find(nullptr);
  find.SetPath(d);
  find.SetFileMask("*.txt");
  find.SetFileAttr({});
  find.SetInSubFolders(true);
  const QString base = QString::fromStdString(d) + "/";
  QStringList expected{base + "x.txt"};
  // The order of S1 and S2 is up to the file system, so it is read from the folder itself. Within
  // S1 it is fixed: its own y.txt, then the result of T, and only after that the next sibling.
  for (const std::string& name : SystemOrder(d)) {
    if (name == "S1") expected << base + "S1/y.txt" << base + "S1/T/z.txt";
    if (name == "S2") expected << base + "S2/w.txt";
  }
  // Compared without sorting, since the order is what this test is about.
  QCOMPARE(ToList(find.CollectFiles()), expected);
  // With InSubFolders off only the folder's own entries.
  find.SetInSubFolders(false);
  QCOMPARE(ToList(find.CollectFiles()), QStringList{base + "x.txt"});
}

void TestFindFile::hiddenSubfoldersNeverEntered_data() {
  QTest::addColumn<TFileAttr>("attr");
  QTest::newRow("empty set") << TFileAttr{};
  QTest::newRow("hidden") << TFileAttr{ffaHidden};
  QTest::newRow("any file") << TFileAttr{ffaAnyFile};
}

void TestFindFile::hiddenSubfoldersNeverEntered() {
  QFETCH(TFileAttr, attr);
  const std::string d = dir_ / "hidden-walk";
  if (!DirectoryExists(d)) {
    QVERIFY(MakeDir(d));
    QVERIFY(MakeDir(d + "/.git"));
    QVERIFY(WriteFile(d + "/.git/inside.txt", "-"));
    QVERIFY(MakeDir(d + "/visible"));
    QVERIFY(WriteFile(d + "/visible/seen.txt", "+"));
  }
  const QStringList found = Collected(d, "*.txt", attr);
  for (const QString& item : found) QVERIFY2(!item.contains("/.git/"), qPrintable(item));
  QCOMPARE(found, QStringList{QString::fromStdString(d + "/visible/seen.txt")});
}

void TestFindFile::systemSubfolderNeverEntered_data() {
  QTest::addColumn<QByteArray>("target");
  QTest::addColumn<qint64>("fileSystem");
  // Mount points and folders below them: every folder on a kernel pseudo-file-system.
  QTest::newRow("/proc") << QByteArray("/proc") << qint64(PROC_SUPER_MAGIC);
  QTest::newRow("/proc/self") << QByteArray("/proc/self") << qint64(PROC_SUPER_MAGIC);
  QTest::newRow("/proc/sys") << QByteArray("/proc/sys") << qint64(PROC_SUPER_MAGIC);
  QTest::newRow("/sys") << QByteArray("/sys") << qint64(SYSFS_MAGIC);
  QTest::newRow("/sys/kernel") << QByteArray("/sys/kernel") << qint64(SYSFS_MAGIC);
}

void TestFindFile::systemSubfolderNeverEntered() {
  // A link to a folder on a kernel pseudo-file-system leads to a system folder.
  QFETCH(QByteArray, target);
  QFETCH(qint64, fileSystem);
  if (!OnFileSystem(target, fileSystem)) QSKIP("no such pseudo-file-system here");
  const std::string d = dir_ / ("system-walk" + QByteArray(target).replace('/', '-').toStdString());
  QVERIFY(MakeDir(d));
  QVERIFY(WriteFile(d + "/a.txt", "a"));
  QVERIFY(MakeLink(target.constData(), d + "/link"));
  // Any file below the link would be listed: the mask takes every name.
  const QString base = QString::fromStdString(d) + "/";
  for (const TFileAttr attr : {TFileAttr{}, TFileAttr{ffaSysFile}, TFileAttr{ffaAnyFile}}) {
    const QStringList expected =
        attr == TFileAttr{ffaAnyFile}
            ? QStringList{base + ".", base + "..", base + "a.txt", base + "link"}
            : QStringList{base + "a.txt"};
    QCOMPARE(Sorted(Collected(d, "*", attr)), expected);
  }
}

void TestFindFile::startInPseudoFileSystem_data() {
  QTest::addColumn<QByteArray>("start");
  QTest::addColumn<qint64>("fileSystem");
  QTest::newRow("/proc/") << QByteArray("/proc/") << qint64(PROC_SUPER_MAGIC);
  QTest::newRow("/proc/sys/") << QByteArray("/proc/sys/") << qint64(PROC_SUPER_MAGIC);
  QTest::newRow("/sys/") << QByteArray("/sys/") << qint64(SYSFS_MAGIC);
  QTest::newRow("/sys/kernel/") << QByteArray("/sys/kernel/") << qint64(SYSFS_MAGIC);
}

void TestFindFile::startInPseudoFileSystem() {
  // With subfolders on, a start folder on a pseudo-file-system lists its own files and
  // enters none of its folders, which lead on through the links of every process and device.
  QFETCH(QByteArray, start);
  QFETCH(qint64, fileSystem);
  if (!OnFileSystem(start, fileSystem)) QSKIP("no such pseudo-file-system here");
  const pid_t child = fork();
  QVERIFY(child >= 0);
  if (child == 0) {
    const QStringList found = Collected(start.toStdString(), "*", {});
    // The folder's own ordinary files, links followed, hidden ones left out.
    QStringList expected;
    for (const std::string& name : SystemOrder(start.toStdString())) {
      struct stat st {};
      if (name[0] != '.' && stat((start.toStdString() + name).c_str(), &st) == 0 &&
          S_ISREG(st.st_mode)) {
        expected << QString::fromLocal8Bit(start) + QString::fromStdString(name);
      }
    }
    if (found != expected) std::fprintf(stderr, "found: %s\n", qPrintable(found.join(' ')));
    _exit(found == expected ? 0 : 1);
  }
  int status = 0;
  bool ended = false;
  const auto reap = qScopeGuard([&] {
    if (ended) return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  });
  const auto end = [&] { return ended = ended || waitpid(child, &status, WNOHANG) == child; };
  QTRY_VERIFY_WITH_TIMEOUT(end(), 60000);
  QVERIFY(WIFEXITED(status));
  QCOMPARE(WEXITSTATUS(status), 0);
}

void TestFindFile::subfolderNotMatchingMaskEntered() {
  const std::string d = dir_ / "mask-walk";
  QVERIFY(MakeDir(d));
  QVERIFY(MakeDir(d + "/data"));
  QVERIFY(WriteFile(d + "/data/a.txt", "a"));
  QVERIFY(WriteFile(d + "/data/b.doc", "b"));
  QCOMPARE(Collected(d, "*.txt", {}), QStringList{QString::fromStdString(d + "/data/a.txt")});
}

void TestFindFile::onlySubfoldersMatch() {
  const std::string d = dir_ / "only-sub";
  QVERIFY(MakeDir(d));
  QVERIFY(WriteFile(d + "/top.doc", "-"));
  QVERIFY(MakeDir(d + "/s"));
  QVERIFY(WriteFile(d + "/s/deep.txt", "+"));
  QCOMPARE(Collected(d, "*.TXT", {}), QStringList{QString::fromStdString(d + "/s/deep.txt")});
}

void TestFindFile::linkLoopEnds() {
  // Links to an ancestor (the start folder and a folder in between) and to the folder itself.
  const std::string d = dir_ / "loop";
  QVERIFY(MakeDir(d));
  QVERIFY(MakeDir(d + "/a"));
  QVERIFY(MakeDir(d + "/a/b"));
  QVERIFY(WriteFile(d + "/top.txt", "t"));
  QVERIFY(WriteFile(d + "/a/mid.txt", "m"));
  QVERIFY(WriteFile(d + "/a/b/low.txt", "l"));
  // Resolved from a/b, the folder that holds the link: one ".." leads to a, the second to the
  // start folder. Entered, it would begin the same tree again as a/b/to-start/a/b and so on
  // without end.
  QVERIFY(MakeLink("../..", d + "/a/b/to-start"));
  QVERIFY(MakeLink("..", d + "/a/b/to-parent"));
  // Leads to the folder a in which it lies, the shortest possible loop.
  QVERIFY(MakeLink(".", d + "/a/to-self"));
  QVERIFY(MakeLink(d, d + "/a/b/absolute-to-start"));
  // The second pass starts at d/a/b/to-start, which is the folder d under a longer name. The loop
  // must be noticed there too, although the text of the paths is different from the folder's plain
  // path.
  for (const bool startThroughLink : {false, true}) {
    TFindFile find(nullptr);
    find.SetPath(startThroughLink ? d + "/a/b/to-start" : d);
    find.SetFileMask("*.txt");
    find.SetFileAttr({});
    find.SetInSubFolders(true);
    // Read back from Path, so it carries the "/" and the name that the run was started with. The
    // three files must come out exactly once, under that name.
    const QString base = QString::fromStdString(find.Path());
    QCOMPARE(Sorted(ToList(find.CollectFiles())),
             (QStringList{base + "a/b/low.txt", base + "a/mid.txt", base + "top.txt"}));
  }
}

void TestFindFile::linkToSiblingEntered() {
  // A link that leads to a folder outside its own way down is no loop: it is entered.
  const std::string d = dir_ / "sibling";
  QVERIFY(MakeDir(d));
  QVERIFY(MakeDir(d + "/a"));
  QVERIFY(MakeDir(d + "/b"));
  QVERIFY(WriteFile(d + "/a/file.txt", "f"));
  QVERIFY(MakeLink("../a", d + "/b/to-a"));
  QCOMPARE(Sorted(Collected(d, "*.txt", {})),
           (QStringList{QString::fromStdString(d + "/a/file.txt"),
                        QString::fromStdString(d + "/b/to-a/file.txt")}));
}

void TestFindFile::removedPathGivesEmptyList() {
  const std::string d = dir_ / "removed";
  QVERIFY(MakeDir(d));
  QVERIFY(WriteFile(d + "/a.txt", "a"));
  TFindFile find(nullptr);
  find.SetPath(d);
  find.SetInSubFolders(true);
  // Shows that the settings find something while the folder exists, so the empty list after the
  // removal comes from the removal alone.
  QCOMPARE(find.CollectFiles().empty(), false);
  fixtures::RemoveTree(d);
  QVERIFY(!DirectoryExists(d));
  QVERIFY(find.CollectFiles().empty());
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(d + "/"));
}

void TestFindFile::unreadableFolderCountsAsEmpty() {
  const std::string d = dir_ / "unreadable";
  QVERIFY(MakeDir(d));
  QVERIFY(WriteFile(d + "/a.txt", "a"));
  QVERIFY(MakeDir(d + "/locked"));
  QVERIFY(WriteFile(d + "/locked/b.txt", "b"));
  QVERIFY(MakeDir(d + "/z"));
  QVERIFY(WriteFile(d + "/z/c.txt", "c"));
  QCOMPARE(chmod((d + "/locked").c_str(), 0), 0);
  const QStringList expected{QString::fromStdString(d + "/a.txt"),
                             QString::fromStdString(d + "/z/c.txt")};
  const int holds =
      HoldsForUser(dir_, [&] { return Sorted(Collected(d, "*.txt", {})) == expected; });
  chmod((d + "/locked").c_str(), 0755);
  if (holds < 0) QSKIP("cannot run as another user here");
  QCOMPARE(holds, 1);
}

void TestFindFile::twoRuns() {
  const std::string d = dir_ / "runs";
  QVERIFY(MakeDir(d));
  QVERIFY(MakeDir(d + "/s"));
  QVERIFY(WriteFile(d + "/a.txt", "a"));
  QVERIFY(WriteFile(d + "/s/b.txt", "b"));
  TFindFile find(nullptr);
  find.SetPath(d);
  find.SetFileMask("*.txt");
  find.SetFileAttr({});
  find.SetInSubFolders(true);
  // A copy, while the next line takes a reference. CollectFiles returns a list that the object
  // keeps and fills again on the next run, so only a copy still holds the earlier result.
  const TStringList first = find.CollectFiles();
  const TStringList& second = find.CollectFiles();
  QCOMPARE(ToList(second), ToList(first));
  QCOMPARE(second.size(), std::size_t(2));
  // Nothing is cached: the next run reads afresh; a copy of an earlier result stays as it was.
  QVERIFY(WriteFile(d + "/s/c.txt", "c"));
  const TStringList& third = find.CollectFiles();
  // Both references name the same list. After this run second shows three items as well, while
  // first still has its two.
  QVERIFY(&third == &second);
  QCOMPARE(third.size(), std::size_t(3));
  QCOMPARE(first.size(), std::size_t(2));
}

void TestFindFile::settingsUnchangedByRun() {
  TFindFile find(nullptr);
  find.SetPath(attrs_);
  find.SetFileMask("*.txt");
  find.SetFileAttr({ffaHidden});
  // The walk goes down into folder.txt, so a run that used Path itself as its working folder would
  // show up below as a changed value.
  find.SetInSubFolders(true);
  (void)find.CollectFiles();
  QCOMPARE(QString::fromStdString(find.Path()), QString::fromStdString(attrs_ + "/"));
  QCOMPARE(QString::fromStdString(find.FileMask()), QString("*.txt"));
  QVERIFY(find.FileAttr() == TFileAttr({ffaHidden}));
  QVERIFY(find.InSubFolders());
}

namespace {

// Removes a chain that MakeChain made, holding one descriptor at a time, whatever the limit on
// open files.
void RemoveChain(const std::string& base, const std::string& name) {
  int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
  int depth = 0;
  // Climbs down until there is no further folder of that name, counting the steps. On leaving the
  // loop fd is the deepest folder.
  for (int next; fd >= 0 && (next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY)) >= 0;) {
    close(fd);
    fd = next;
    ++depth;
  }
  // Works from the bottom up, since a folder can be removed only when it is empty: first its file,
  // then a step to "..", then the folder by its name from there. After depth steps fd is base
  // again, which is kept.
  for (; fd >= 0 && depth > 0; --depth) {
    unlinkat(fd, "f.txt", 0);
    const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = up;
    if (fd >= 0) unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
  if (fd >= 0) close(fd);
}

}  // namespace

void TestFindFile::treeDeeperThanPathLimit() {
  // Folders of 250-byte names, 20 deep: the paths pass the system's limit of 4096 bytes and
  // are listed all the same.
  const std::string d = dir_ / "deep";
  QVERIFY(MakeDir(d));
  const std::string name(250, 'n');
  const TStringList files = fixtures::MakeChain(d, name, 20, "");
  QVERIFY(!files.empty());
  QVERIFY(files.back().size() > PATH_MAX);
  const QStringList list = Collected(d, "*.txt", {});
  RemoveChain(d, name);
  QCOMPARE(list, ToList(files));
}

void TestFindFile::treeOfManyLevels() {
  // 2100 levels of one-letter folders: past the path-length limit as well, and deeper than
  // the descriptors a process may hold open, here lowered to 64.
  const std::string d = dir_ / "many";
  QVERIFY(MakeDir(d));
  const TStringList files = fixtures::MakeChain(d, "d", 2100, "");
  QVERIFY(!files.empty());
  rlimit old{};
  QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = 64;
  QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
  const QStringList found = Collected(d, "f.txt", {});
  QCOMPARE(setrlimit(RLIMIT_NOFILE, &old), 0);
  RemoveChain(d, "d");
  QCOMPARE(found.size(), 2100);
  QCOMPARE(found, ToList(files));
}

namespace {

// The expected result of a walk with mask "f.txt", an empty FileAttr and subfolders on, in a
// tree of plain folders and files: a recursive reference in the system's listing order.
void ReferenceWalk(const std::string& folder, TStringList& items) {
  struct stat st {};
  if (stat((folder + "f.txt").c_str(), &st) == 0) items.push_back(folder + "f.txt");
  for (const std::string& name : SystemOrder(folder)) {
    if (name[0] == '.' || stat((folder + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    ReferenceWalk(folder + name + "/", items);
  }
}

}  // namespace

void TestFindFile::branchesAtEveryLevel() {
  // A chain of 20 folders, each also holding a leaf folder: the walk comes back up past the
  // levels whose searches it has closed and still enters each leaf, in order.
  const std::string d = dir_ / "branches";
  QVERIFY(MakeDir(d));
  std::string folder = d + "/";
  int leavesAfterChain = 0;
  for (int level = 0; level < 20; ++level) {
    const std::string leaf = "leaf" + std::to_string(level);
    QVERIFY(MakeDir(folder + leaf));
    QVERIFY(WriteFile(folder + leaf + "/f.txt", "l"));
    QVERIFY(WriteFile(folder + "f.txt", "f"));
    QVERIFY(MakeDir(folder + "d"));
    const std::vector<std::string> order = SystemOrder(folder);
    if (std::find(order.begin(), order.end(), "d") < std::find(order.begin(), order.end(), leaf))
      ++leavesAfterChain;
    folder += "d/";
  }
  // The system lists some leaves after the chain: those are entered on the way back up.
  QVERIFY(leavesAfterChain > 0);
  TStringList expected;
  ReferenceWalk(d + "/", expected);
  QCOMPARE(expected.size(), std::size_t(40));
  QCOMPARE(Collected(d, "f.txt", {}), ToList(expected));
}

void TestFindFile::treeDeeperThanTheStack() {
  // 6000 levels: a walk that recursed once per level would overflow the 1 MiB stack of the
  // thread that lists them. The thread runs in a child process, so that a crash is a result.
  const std::string d = dir_ / "stack";
  QVERIFY(MakeDir(d));
  constexpr int Levels = 6000;
  constexpr int FileEvery = 1000;
  const QStringList expected = ToList(fixtures::MakeChain(d, "d", Levels, "", FileEvery));
  const auto removeChain = qScopeGuard([&d] { RemoveChain(d, "d"); });
  QCOMPARE(expected.size(), Levels / FileEvery);
  const pid_t child = fork();
  QVERIFY(child >= 0);
  if (child == 0) {
    struct Run {
      std::string path;
      bool listed = false;
      const QStringList* expected = nullptr;
    } run{d, false, &expected};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    const auto list = [](void* data) -> void* {
      auto& r = *static_cast<Run*>(data);
      r.listed = Collected(r.path, "f.txt", {}) == *r.expected;
      return nullptr;
    };
    if (pthread_create(&thread, &attr, list, &run) != 0) _exit(2);
    pthread_join(thread, nullptr);
    _exit(run.listed ? 0 : 1);
  }
  int status = 0;
  QCOMPARE(waitpid(child, &status, 0), child);
  QVERIFY2(!WIFSIGNALED(status), qPrintable(QString("killed by signal %1").arg(WTERMSIG(status))));
  QVERIFY(WIFEXITED(status));
  QCOMPARE(WEXITSTATUS(status), 0);
}

// Runs the slots without creating an application object, as no test here needs an event loop. The
// moc include that follows is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestFindFile)
#include "tst_FindFile.moc"
