// Every allocation failure in the runtime raises EOutOfMemory, never std::bad_alloc, and
// leaves no wrong result behind: each call below is run with each of its allocations failing
// in turn.
#include <fcntl.h>
#include <sys/stat.h>

#include <QTest>
#include <map>
#include <optional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/DirectorySearch.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/FileHandle.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/PathWalk.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/UniqueFd.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

// Runs a table of runtime calls under an allocator that can be told to fail. The setup slot pairs
// each call with a function describing what the call left behind, a data slot turns the names into
// rows, and one test hands each pair to the fixture. Call and description are separate closures
// that meet only in the members of this object, so both depend on it staying alive. A last test
// covers raising the error itself while memory is refused.
class TestOutOfMemory : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void eachAllocationFailing_data();
  void eachAllocationFailing();
  void outOfMemoryNeedsNoMemory();

 private:
  fixtures::TempDir dir_;
  // Keyed by the row name, which the test uses to find its case again. Names must be unique, as
  // assigning to an existing key would replace the earlier case.
  std::map<QString, fixtures::AllocationCase> cases_;
  // What the calls leave for their descriptions.
  std::string text_;
  // These results are members and not locals because the closures run long after initTestCase has
  // returned.
  bool flag_ = false;
  std::int64_t number_ = 0;
  std::string listing_;
  // Optional because the path is known only once the temporary folder exists. The two ini cases
  // share this one object.
  std::optional<TIniFile> ini_;
  // Seconds since 1970, only ever counted upwards, so no two touches give the file the same time.
  time_t seconds_ = 1000000000;
};

// Qt Test runs this slot before any _data slot, which matters here: the rows are made from the
// cases filled in below.
void TestOutOfMemory::initTestCase() {
  QVERIFY(dir_.IsValid());
  // Names longer than a short string's inline buffer, so that each copy allocates.
  const std::string folder = dir_ / "a-folder-with-a-name-long-enough-to-allocate";
  QVERIFY(fixtures::MakeDir(folder));
  QVERIFY(fixtures::WriteFile(folder + "/the-first-file-with-a-long-name.txt", "0123456789"));
  QVERIFY(fixtures::WriteFile(folder + "/.a-hidden-file-with-a-long-name", "h"));
  QVERIFY(fixtures::MakeDir(folder + "/a-subfolder-with-a-long-name-too"));
  QVERIFY(fixtures::MakeLink("/proc", folder + "/a-link-to-the-proc-file-system"));
  const std::string file = folder + "/the-first-file-with-a-long-name.txt";
  const std::string missing = dir_ / "no-such-folder-of-a-long-name/no-such-file.txt";
  // Each "./" adds two bytes and stays in the same folder, so the finished path still names the
  // first file. At more than 5000 bytes it exceeds Linux's PATH_MAX of 4096, and one system call
  // cannot take it whole.
  std::string longPath = folder + "/";
  while (longPath.size() < 5000) longPath += "./";
  longPath += "the-first-file-with-a-long-name.txt";

  // These three closures read the members when they are called, not when they are made, so they
  // report the state after the latest run.
  const auto text = [this] { return text_; };
  const auto flag = [this] { return std::string(flag_ ? "true" : "false"); };
  const auto number = [this] { return std::to_string(number_); };
  // Paths are captured by copy, since the local strings are gone when the case runs.
  cases_["DirectoryExists"] = {[this, folder] { flag_ = DirectoryExists(folder); }, flag};
  cases_["FileExists"] = {[this, file] { flag_ = FileExists(file); }, flag};
  cases_["GetCurrentDir"] = {[this] { text_ = GetCurrentDir(); }, text};
  cases_["IncludeTrailingPathDelimiter"] = {
      [this, folder] { text_ = IncludeTrailingPathDelimiter(folder); }, text};
  // A relative name makes the call fetch the current folder too, so that step's allocations are
  // also put to the test.
  cases_["ExpandFileName"] = {
      [this] { text_ = ExpandFileName("a-relative-name-long-enough-to-allocate.txt"); }, text};
  cases_["ChangeFileExt"] = {[this, file] { text_ = ChangeFileExt(file, ".ini"); }, text};
  cases_["ExecutableFileName"] = {[this] { text_ = ExecutableFileName(); }, text};
  cases_["GetFileIdentity"] = {[this, folder] {
                                 TFileIdentity identity;
                                 flag_ = GetFileIdentity(folder, identity);
                               },
                               flag};
  // The descriptor is held by a local and released at the end of each run, so repeated runs do not
  // pile up open files.
  cases_["OpenPath past the limit"] = {[this, longPath] {
                                         const TUniqueFd fd(OpenPath(longPath, O_RDONLY));
                                         flag_ = fd.IsOpen();
                                       },
                                       flag};
  cases_["StatPath past the limit"] = {[this, longPath] {
                                         struct stat st {};
                                         flag_ = StatPath(longPath, st) == 0;
                                       },
                                       flag};
  // The calls themselves allocate nothing: their texts are made, and room for their results
  // is kept, beforehand.
  const std::string pattern = folder + "/*.*";
  // An append that had to grow would raise std::bad_alloc from the test's own code and be mistaken
  // for the runtime's. Clearing the string keeps this room, and the decimal attribute values fit a
  // short string's inline buffer.
  listing_.reserve(4096);
  for (const int word : {0, 16, 63}) {
    cases_["directory search, word " + QString::number(word)] = {
        [this, pattern, word] {
          // The call is run repeatedly, and a run cut short by a failure leaves a partial list
          // that would otherwise precede the next one.
          listing_.clear();
          TSearchRec rec;
          // Zero means an entry was found; any other result ends the loop.
          for (int found = FindFirst(pattern, word, rec); found == 0; found = FindNext(rec)) {
            listing_ += rec.Name;
            listing_ += '=';
            listing_ += std::to_string(rec.Attr);
            listing_ += ' ';
          }
        },
        [this] { return listing_; }};
  }
  cases_["IoErrorFor"] = {[this, missing] { text_ = IoErrorFor(ENOENT, missing).Message(); }, text};
  // Neither this call nor the next writes text_, so their description stays the same from run to
  // run.
  cases_["TFileHandle, missing file"] = {[missing] { TFileHandle handle(missing); }, text};
  cases_["TFileHandle, a folder"] = {[folder] { TFileHandle handle(folder); }, text};
  cases_["TFileHandle, read"] = {
      [this, file] {
        // The file holds ten bytes, so offset 3 leaves seven, enough to fill the four-byte buffer.
        // Close is called explicitly so that it belongs to the tested call as well.
        TFileHandle handle(file);
        char buffer[4];
        number_ = static_cast<std::int64_t>(handle.ReadAt(buffer, sizeof buffer, 3));
        handle.Close();
      },
      number};
  cases_["TFileHandle, before the start"] = {[file] {
                                               TFileHandle handle(file);
                                               char buffer[4];
                                               (void)handle.ReadAt(buffer, sizeof buffer, -1);
                                             },
                                             text};
  cases_["EInOutError"] = {[this] { text_ = EInOutError(4).Message(); }, text};
  // 77 has no wording of its own, so the text is put together from the number, a different path
  // from the fixed text of code 4 above.
  cases_["EInOutError, generic text"] = {[this] { text_ = EInOutError(77).Message(); }, text};
  // 2001 is not a leap year, so 29 February does not exist and the call takes its failing path.
  cases_["EncodeDate, invalid"] = {
      [this] { number_ = static_cast<std::int64_t>(EncodeDate(2001, 2, 29)); }, number};
  cases_["SystemTimeToDateTime"] = {[this] {
                                      TSystemTime time;
                                      // Month and day are ordinary, which leaves the five-digit
                                      // year as the unusual value.
                                      time.Year = 10000;
                                      time.Month = 1;
                                      time.Day = 1;
                                      number_ =
                                          static_cast<std::int64_t>(SystemTimeToDateTime(time));
                                    },
                                    number};
  // The file's time changes before each call, so that each reads the file afresh.
  const std::string settings = dir_ / "a-settings-file-with-a-long-name.ini";
  QVERIFY(fixtures::WriteFile(settings, "[Settings]\r\nInitialFolder=/a/long/enough/folder/\r\n"));
  ini_.emplace(settings);
  const auto touch = [this, settings] {
    // Braced initialisers are evaluated left to right, so both entries get the raised value,
    // 1000000001 on the first call. The first entry is the access time, the second the
    // modification time.
    const timespec times[] = {{++seconds_, 0}, {seconds_, 0}};
    QVERIFY(utimensat(AT_FDCWD, settings.c_str(), times, 0) == 0);
  };
  cases_["TIniFile, ReadString"] = {[this, touch] {
                                      touch();
                                      // The default differs from the stored value, so a settings
                                      // file wrongly taken as empty shows up as "none" in the
                                      // description.
                                      text_ = ini_->ReadString("Settings", "InitialFolder", "none");
                                    },
                                    text};
  cases_["TIniFile, WriteValues"] = {
      [this, touch] {
        touch();
        // The first entry replaces a value the prepared file already has; the second names a
        // section that file lacks. One call thus covers both changing and adding.
        const TIniValue values[] = {
            {"Settings", "InitialFolder", "/another/long/folder/name/"},
            {"TextSearch1", "TextToFind", "a text long enough to allocate"}};
        ini_->WriteValues(values);
      },
      [settings] { return fixtures::ReadWholeFile(settings); }};
  cases_["CreateComponent"] = {[this] {
                                 TComponent owner(nullptr);
                                 (void)owner.CreateComponent<TComponent>();
                                 // Reached only if the component was created without an exception.
                                 flag_ = true;
                               },
                               flag};
}

void TestOutOfMemory::eachAllocationFailing_data() {
  QTest::addColumn<QString>("name");
  // The name is stored twice, as the row's label and as column data, because the test looks its
  // case up by the column.
  for (const auto& [name, unused] : cases_) QTest::newRow(qPrintable(name)) << name;
}

void TestOutOfMemory::eachAllocationFailing() {
  QFETCH(QString, name);
  // A reference is enough, as the map is not changed once the setup slot is done.
  const fixtures::AllocationCase& c = cases_.at(name);
  // An empty string means that no run went wrong; otherwise it holds the explanation shown on
  // failure.
  const std::string problem = fixtures::EveryAllocationFailing(c.call, c.describe);
  QVERIFY2(problem.empty(), problem.c_str());
}

void TestOutOfMemory::outOfMemoryNeedsNoMemory() {
  // Made, raised and caught while no allocation succeeds, it still tells what happened.
  bool caught = false;
  // From here until FailFrom(0) no step may need memory, which is why the checks wait and only a
  // flag is kept.
  fixtures::FailFrom(1);
  try {
    RaiseOutOfMemory();
  } catch (const EOutOfMemory& error) {
    // Comparing through a string_view allocates nothing; building a string for the comparison
    // could fail by itself.
    caught = std::string_view(error.what()) == "Out of memory";
  }
  // The count is taken before the allocator is switched back. The QVERIFY and QCOMPARE lines come
  // after that, because they may allocate and leave the function on failure, with the allocator
  // still refusing memory.
  const std::size_t allocations = fixtures::Allocations();
  fixtures::FailFrom(0);
  QVERIFY(caught);
  QCOMPARE(allocations, std::size_t(0));
  QCOMPARE(QString::fromStdString(EOutOfMemory().Message()), QString("Out of memory"));
}

QTEST_APPLESS_MAIN(TestOutOfMemory)
#include "tst_OutOfMemory.moc"
