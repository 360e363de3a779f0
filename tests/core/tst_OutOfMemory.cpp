// Every allocation failure in the search core raises EOutOfMemory, never std::bad_alloc, and
// leaves no wrong result behind: each call below is run with each of its allocations failing
// in turn.
#include <QTest>
#include <map>
#include <string>

#include "core/FileInfo.h"
#include "core/FindFile.h"
#include "core/SearchFiles.h"
#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

// Runs a table of named calls, each with its allocations made to fail, and checks what they leave
// behind. Setup creates a small file tree and fills the table with pairs: a call that stores its
// outcome in a member, and a describer that turns that member into a string. The data slot makes
// one test row per entry, and the test slot hands the pair to the fixture. Setup must come first,
// since the rows are read from the table it fills.
class TestCoreOutOfMemory : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  // Qt Test pairs this with the slot of the same name without _data and runs it first to supply
  // the rows.
  void eachAllocationFailing_data();
  void eachAllocationFailing();

 private:
  fixtures::TempDir dir_;
  // Ordered by name, so the rows run in that order and not in the order setup adds them.
  std::map<QString, fixtures::AllocationCase> cases_;
  // What the calls leave for their descriptions.
  std::string text_;
  std::int64_t number_ = 0;
  // Points at the list CollectFiles returns by reference; null until that call has succeeded once,
  // and the describer dereferences it unchecked.
  const TStringList* list_ = nullptr;
  TSearchResult result_;
  TFindFile find_{nullptr};
};

void TestCoreOutOfMemory::initTestCase() {
  QVERIFY(dir_.IsValid());
  // Names longer than a short string's inline buffer, so that each copy allocates. The texts
  // the calls take are made beforehand: the calls allocate nothing of their own.
  const std::string folder = dir_ / "a-folder-with-a-name-long-enough-to-allocate";
  const std::string file = folder + "/the-first-file-with-a-long-name.txt";
  QVERIFY(fixtures::MakeDir(folder));
  QVERIFY(fixtures::WriteFile(file, std::string(40000, '.').append("the needle")));
  QVERIFY(fixtures::MakeDir(folder + "/a-subfolder-with-a-long-name-too"));
  QVERIFY(fixtures::WriteFile(folder + "/a-subfolder-with-a-long-name-too/another-file.txt", "x"));
  QVERIFY(fixtures::MakeLink("/proc", folder + "/a-link-to-the-proc-file-system"));
  const std::string missing = dir_ / "no-such-folder-of-a-long-name/no-such-file.txt";
  const std::string mask = "*.txt-and-a-mask-long-enough-to-allocate";
  // The file holds 40010 bytes, so this text of 40000 would fit in it, yet the file has no 'x' to
  // match.
  const std::string longText(40000, 'x');

  const auto text = [this] { return text_; };
  const auto number = [this] { return std::to_string(number_); };
  const auto list = [this] {
    std::string items;
    for (const std::string& item : *list_) items += item + " ";
    return items;
  };
  const std::string stored = folder + "/";
  // The calls run after this method has returned, so they capture its locals by value; references
  // would dangle.
  cases_["TFindFile"] = {[this, folder, stored, mask] {
                           // A new object for each run, so that nothing set before a failure
                           // carries over to the next attempt.
                           TFindFile find(nullptr);
                           find.SetPath(folder);
                           find.SetFileMask(mask);
                           text_ = find.Path() == stored ? "set" : "not set";
                         },
                         text};
  // The lambda reaches find_ through this and runs later, so the settings made below already
  // apply.
  cases_["CollectFiles"] = {[this] { list_ = &find_.CollectFiles(); }, list};
  find_.SetPath(folder);
  find_.SetFileMask("*.txt");
  find_.SetFileAttr({});
  find_.SetInSubFolders(true);
  for (const bool caseSensitive : {true, false}) {
    // The suffix keeps the keys of the two passes apart; without it the second pass would
    // overwrite the entries of the first.
    const QString kind = caseSensitive ? ", case-sensitive" : ", any case";
    cases_["FindTextInFile, found" + kind] = {
        [this, file, caseSensitive] { number_ = FindTextInFile(file, "Needle", caseSensitive); },
        number};
    cases_["FindTextInFile, not found" + kind] = {
        [this, file, caseSensitive] { number_ = FindTextInFile(file, "absent", caseSensitive); },
        number};
    cases_["FindTextInFile, missing file" + kind] = {[this, missing, caseSensitive] {
                                                       number_ = FindTextInFile(missing, "absent",
                                                                                caseSensitive);
                                                     },
                                                     number};
    cases_["FindTextInFile, text of a block" + kind] = {[this, file, longText, caseSensitive] {
                                                          number_ = FindTextInFile(file, longText,
                                                                                   caseSensitive);
                                                        },
                                                        number};
  }
  const auto result = [this] {
    std::string hits;
    for (const std::size_t row : result_.Hits) hits += std::to_string(row) + " ";
    if (!result_.Error) return hits;
    // An exception_ptr gives no access to its message, so the error is thrown again just to read
    // it.
    try {
      std::rethrow_exception(result_.Error);
    } catch (const std::exception& error) {
      return hits + "and then " + error.what();
    }
  };
  // The missing file is row 1, with the same good file before and after it as rows 0 and 2.
  const std::vector<std::string> files = {file, missing, file};
  const std::vector<TSearchText> texts = {{"the needle", true}, {"NEEDLE", false}};
  // A run's error is a row's, except for memory running out, which is the run's own.
  const auto keepOutOfMemory = [this] {
    // Memory errors leave the call as an exception, as the fixture's other calls let them; any
    // other error is swallowed here but stays in result_.Error for the describer.
    try {
      if (result_.Error) std::rethrow_exception(result_.Error);
    } catch (const EOutOfMemory&) {
      throw;
    } catch (...) {
    }
  };
  cases_["SearchFiles"] = {[this, files, texts, keepOutOfMemory] {
                             result_ = SearchFiles(files, texts);
                             keepOutOfMemory();
                           },
                           result};
  // Rows enough for helper threads, which allocate freely: the calling thread's lists fail.
  cases_["SearchInListOrder, a raising row"] = {[this, keepOutOfMemory] {
                                                  result_ = SearchInListOrder(
                                                      100, 4, [](std::size_t row) {
                                                        // Row 70 is no multiple of three, so it raises where
                                                        // there would be no hit; 24 hit rows lie below it (0
                                                        // to 69) and 10 above (72 to 99).
                                                        if (row == 70) throw EInOutError(5);
                                                        return row % 3 == 0;
                                                      });
                                                  keepOutOfMemory();
                                                },
                                                result};
  cases_["FileSizeText"] = {[this, file] { text_ = FileSizeText(file); }, text};
  const std::string relative = "a-relative-name-long-enough-to-allocate.txt";
  cases_["FileSizeText, relative name"] = {[this, relative] { text_ = FileSizeText(relative); },
                                           text};
  cases_["ReadFileDates"] = {[this, file] {
                               // The dates stay local, so only success or failure enters the
                               // description.
                               TDateTime creation = 0, access = 0, write = 0;
                               text_ = ReadFileDates(file, creation, access, write) ? "read"
                                                                                    : "not read";
                             },
                             text};
}

void TestCoreOutOfMemory::eachAllocationFailing_data() {
  QTest::addColumn<QString>("name");
  for (const auto& [name, unused] : cases_) QTest::newRow(qPrintable(name)) << name;
}

void TestCoreOutOfMemory::eachAllocationFailing() {
  QFETCH(QString, name);
  const fixtures::AllocationCase& c = cases_.at(name);
  // An empty string means that no problem was found; otherwise the text becomes the failure
  // message.
  const std::string problem = fixtures::EveryAllocationFailing(c.call, c.describe);
  QVERIFY2(problem.empty(), problem.c_str());
}

// Creates no QCoreApplication, so the calls under test must work without one.
QTEST_APPLESS_MAIN(TestCoreOutOfMemory)
#include "tst_OutOfMemory.moc"
