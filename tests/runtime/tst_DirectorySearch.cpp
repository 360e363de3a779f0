// The directory search (first, next, close): name matching through the pattern, the
// attribute bits it derives and the entry-selection rule for the words 0, 16 and 63.
#include <sys/stat.h>
#include <sys/statfs.h>

#include <QTest>
#include <map>
#include <string>

#include "platform/runtime/Attributes.h"
#include "platform/runtime/DirectorySearch.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using Listing = std::map<std::string, int>;

// Every entry a search delivers, with its attribute bits; -1 when FindFirst fails.
int List(const std::string& pattern, int attr, Listing& listing) {
  TSearchRec rec;
  int result = FindFirst(pattern, attr, rec);
  const int first = result;
  while (result == 0) {
    listing[rec.Name] = rec.Attr;
    result = FindNext(rec);
  }
  FindClose(rec);
  return first;
}

QString Describe(const Listing& listing) {
  QStringList items;
  for (const auto& [name, attr] : listing)
    items << QString::fromStdString(name) + "=" + QString::number(attr);
  return items.join(' ');
}

}  // namespace

class TestDirectorySearch : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void selection_data();
  void selection();
  void dotEntries();
  void maskInPattern();
  void folderIdentity();
  void failures();
  void pseudoFileSystemFolder();

 private:
  fixtures::TempDir dir_;
};

void TestDirectorySearch::initTestCase() {
  using namespace fixtures;
  QVERIFY(dir_.IsValid());
  QVERIFY(WriteFile(dir_ / "plain.txt", "plain"));
  QVERIFY(WriteFile(dir_ / ".hidden.txt", "hidden"));
  QVERIFY(WriteFile(dir_ / "readonly.txt", "read-only"));
  QCOMPARE(chmod((dir_ / "readonly.txt").c_str(), 0444), 0);
  QVERIFY(MakeFifo(dir_ / "fifo"));
  QVERIFY(MakeSocket(dir_ / "sock"));
  QVERIFY(MakeDir(dir_ / "sub"));
  QVERIFY(MakeDir(dir_ / ".hiddendir"));
  QVERIFY(MakeDir(dir_ / "ro-dir"));
  QCOMPARE(chmod((dir_ / "ro-dir").c_str(), 0555), 0);
  QVERIFY(MakeLink("plain.txt", dir_ / "link-file"));
  QVERIFY(MakeLink("sub", dir_ / "link-dir"));
  QVERIFY(MakeLink("missing-target", dir_ / "link-none"));
  QVERIFY(MakeLink("fifo", dir_ / "link-fifo"));
  QVERIFY(MakeLink("link-loop", dir_ / "link-loop"));
}

void TestDirectorySearch::selection_data() {
  QTest::addColumn<int>("word");
  QTest::addColumn<QString>("expected");

  // Word 0 keeps out hidden, system and folders; the read-only bit is not derived.
  QTest::newRow("word 0") << 0
                          << Describe({{"plain.txt", faArchive},
                                       {"readonly.txt", faArchive},
                                       {"link-file", faArchive}});
  // Word 16 admits folders (links to folders included) beside ordinary files.
  QTest::newRow("word 16") << 16
                           << Describe({{"plain.txt", faArchive},
                                        {"readonly.txt", faArchive},
                                        {"link-file", faArchive},
                                        {"sub", faDirectory},
                                        {"ro-dir", faDirectory},
                                        {"link-dir", faDirectory}});
  // Word 63 keeps nothing out and derives the read-only bit from the owner's write bit.
  QTest::newRow("word 63") << 63
                           << Describe({{"plain.txt", faArchive},
                                        {".hidden.txt", faHidden | faArchive},
                                        {"readonly.txt", faReadOnly | faArchive},
                                        {"fifo", faSysFile},
                                        {"sock", faSysFile},
                                        {"sub", faDirectory},
                                        {".hiddendir", faHidden | faDirectory},
                                        {"ro-dir", faReadOnly | faDirectory},
                                        {"link-file", faArchive},
                                        {"link-dir", faDirectory},
                                        {"link-fifo", faSysFile}});
  // Read-only and archive bits in the word change nothing.
  QTest::newRow("word 1 as 0") << 1
                               << Describe({{"plain.txt", faArchive},
                                            {"readonly.txt", faReadOnly | faArchive},
                                            {"link-file", faArchive}});
  QTest::newRow("word 32 as 0") << 32
                                << Describe({{"plain.txt", faArchive},
                                             {"readonly.txt", faArchive},
                                             {"link-file", faArchive}});
  // Hidden alone admits hidden files but not hidden folders.
  QTest::newRow("word 2") << 2
                          << Describe({{"plain.txt", faArchive},
                                       {".hidden.txt", faHidden | faArchive},
                                       {"readonly.txt", faArchive},
                                       {"link-file", faArchive}});
  // System alone admits FIFOs, sockets and links to them.
  QTest::newRow("word 4") << 4
                          << Describe({{"plain.txt", faArchive},
                                       {"readonly.txt", faArchive},
                                       {"fifo", faSysFile},
                                       {"sock", faSysFile},
                                       {"link-file", faArchive},
                                       {"link-fifo", faSysFile}});
}

void TestDirectorySearch::selection() {
  QFETCH(int, word);
  QFETCH(QString, expected);
  Listing listing;
  QCOMPARE(List(dir_ / "*.*", word, listing), 0);
  // "." and ".." are checked on their own (dotEntries); their bits depend on the parent.
  listing.erase(".");
  listing.erase("..");
  // A link to nowhere, or to itself, is never delivered, whatever the word.
  QVERIFY(listing.count("link-none") == 0);
  QVERIFY(listing.count("link-loop") == 0);
  QCOMPARE(Describe(listing), expected);
}

void TestDirectorySearch::dotEntries() {
  Listing listing;
  QCOMPARE(List(dir_ / "*.*", 63, listing), 0);
  QVERIFY(listing.count(".") == 1);
  QVERIFY(listing.count("..") == 1);
  QCOMPARE(listing["."] & (faHidden | faDirectory | faArchive), faHidden | faDirectory);
  QCOMPARE(listing[".."] & (faHidden | faDirectory | faArchive), faHidden | faDirectory);
  Listing folders;
  QCOMPARE(List(dir_ / "*.*", faDirectory, folders), 0);
  QVERIFY(folders.count(".") == 0);
  QVERIFY(folders.count("..") == 0);
}

void TestDirectorySearch::maskInPattern() {
  Listing listing;
  QCOMPARE(List(dir_ / "*.TXT", 0, listing), 0);
  QCOMPARE(Describe(listing), Describe({{"plain.txt", faArchive}, {"readonly.txt", faArchive}}));
  listing.clear();
  QCOMPARE(List(dir_ / "*.txt", 63, listing), 0);
  QCOMPARE(Describe(listing), Describe({{"plain.txt", faArchive},
                                        {".hidden.txt", faHidden | faArchive},
                                        {"readonly.txt", faReadOnly | faArchive}}));
  listing.clear();
  QCOMPARE(List(dir_ / "link-?i?", 16, listing), 0);
  QCOMPARE(Describe(listing), Describe({{"link-dir", faDirectory}}));
}

void TestDirectorySearch::folderIdentity() {
  TSearchRec rec;
  QCOMPARE(FindFirst(dir_ / "link-dir", 16, rec), 0);
  QCOMPARE(rec.Name, std::string("link-dir"));
  TFileIdentity sub;
  QVERIFY(GetFileIdentity(dir_ / "sub", sub));
  QVERIFY(rec.Identity == sub);
  QCOMPARE(FindNext(rec), ENOENT);
  FindClose(rec);
  FindClose(rec);
  QVERIFY(!rec.Handle);
}

void TestDirectorySearch::failures() {
  // No admitted entry: a failure code and no search left open.
  TSearchRec rec;
  QVERIFY(FindFirst(dir_ / "no-such-name*", 63, rec) != 0);
  QVERIFY(!rec.Handle);
  // A folder that does not exist, and a file taken as a folder.
  QCOMPARE(FindFirst(dir_ / "missing/*.*", 63, rec), ENOENT);
  QVERIFY(!rec.Handle);
  QCOMPARE(FindFirst(dir_ / "plain.txt/*.*", 63, rec), ENOTDIR);
  QVERIFY(!rec.Handle);
  // Only "hidden" entries: word 0 admits none of them.
  QVERIFY(FindFirst(dir_ / ".hid*", 0, rec) != 0);
  QVERIFY(!rec.Handle);
  // Next on a closed search fails.
  QVERIFY(FindNext(rec) != 0);
  // An unreadable folder gives a failure code (root reads every folder).
  if (geteuid() != 0) {
    const std::string locked = dir_ / "locked";
    QVERIFY(fixtures::MakeDir(locked));
    QVERIFY(fixtures::WriteFile(locked + "/inside.txt", "x"));
    QCOMPARE(chmod(locked.c_str(), 0), 0);
    QCOMPARE(FindFirst(locked + "/*.*", 63, rec), EACCES);
    QVERIFY(!rec.Handle);
    chmod(locked.c_str(), 0755);
  }
}

void TestDirectorySearch::pseudoFileSystemFolder() {
  // /proc, where it is a proc mount of its own, is a system folder.
  struct statfs fs {};
  struct stat proc {
  }, root{};
  if (statfs("/proc", &fs) != 0 || fs.f_type != 0x9fa0 || stat("/proc", &proc) != 0 ||
      stat("/", &root) != 0 || proc.st_dev == root.st_dev) {
    QSKIP("/proc is not a proc mount point here");
  }
  Listing listing;
  QCOMPARE(List("/proc", 63, listing), 0);
  QCOMPARE(listing.size(), std::size_t(1));
  // /proc is mode 0555: the read-only bit comes with word 63.
  QCOMPARE(listing["proc"] & ~faReadOnly, faSysFile | faDirectory);
  listing.clear();
  QVERIFY(List("/proc", 16, listing) != 0);
  QVERIFY(listing.empty());
  // So is every folder below the mount point, however it is reached.
  for (const char* below : {"/proc/self", "/proc/sys", "/proc/self/fd"}) {
    listing.clear();
    QCOMPARE(List(below, 63, listing), 0);
    QCOMPARE(listing.size(), std::size_t(1));
    QCOMPARE(listing.begin()->second & ~faReadOnly, faSysFile | faDirectory);
    listing.clear();
    QVERIFY(List(below, 16, listing) != 0);
  }
  // Its files are ordinary files.
  listing.clear();
  QCOMPARE(List("/proc/self/status", 0, listing), 0);
  QCOMPARE(Describe(listing), Describe({{"status", faArchive}}));
}

QTEST_APPLESS_MAIN(TestDirectorySearch)
#include "tst_DirectorySearch.moc"
