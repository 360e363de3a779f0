// The search of a list side by side: the result of a search in list order whatever the
// threads do, the error of the first failing row in list order with the hits before it, a
// failure that a retry alone clears, and real files through the scanner.
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/SearchFiles.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using Rows = std::vector<std::size_t>;

// The rows below end that the rule passes, ascending: the reference, written out plainly.
Rows Passing(std::size_t end, std::size_t every) {
  Rows rows;
  for (std::size_t row = 0; row < end; ++row) {
    if (row % every == 0) rows.push_back(row);
  }
  return rows;
}

std::string ErrorText(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Lets one test call wait, for at most ten seconds, until another has raised.
class Latch {
 public:
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace

class TestSearchFiles : public QObject {
  Q_OBJECT

 private slots:
  void listOrder_data();
  void listOrder();
  void laterFailureFirst();
  void failureThatARetryClears();
  void realFiles();
};

void TestSearchFiles::listOrder_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("threads");
  QTest::addColumn<int>("failing");  // -1: none; else this row and every tenth after it raise

  for (int threads : {1, 4, 16}) {
    QTest::addRow("300 rows, %d threads", threads) << 300 << threads << -1;
    QTest::addRow("300 rows, %d threads, row 123 fails", threads) << 300 << threads << 123;
    QTest::addRow("300 rows, %d threads, the first row fails", threads) << 300 << threads << 0;
    QTest::addRow("300 rows, %d threads, the last row fails", threads) << 300 << threads << 299;
  }
  QTest::newRow("more threads than rows") << 3 << 16 << -1;
  QTest::newRow("more threads than rows, one fails") << 3 << 16 << 1;
  QTest::newRow("no rows") << 0 << 4 << -1;
}

void TestSearchFiles::listOrder() {
  QFETCH(int, count);
  QFETCH(int, threads);
  QFETCH(int, failing);

  std::mutex mutex;
  std::multiset<std::size_t> tested;
  const auto fails = [failing](std::size_t row) {
    return failing >= 0 && row >= std::size_t(failing) && (row - std::size_t(failing)) % 10 == 0;
  };
  const TSearchResult result =
      SearchInListOrder(std::size_t(count), unsigned(threads), [&](std::size_t row) {
        {
          const std::lock_guard lock(mutex);
          tested.insert(row);
        }
        if (fails(row)) throw EInOutError(2, "row " + std::to_string(row));
        return row % 3 == 0;
      });

  const std::size_t end = failing >= 0 ? std::size_t(failing) : std::size_t(count);
  QCOMPARE(result.Hits, Passing(end, 3));
  QCOMPARE(ErrorText(result.Error), failing >= 0 ? "row " + std::to_string(failing) : "");
  // Every row before the failing one was tested once; the failing one once more alone.
  for (std::size_t row = 0; row < end; ++row) QCOMPARE(tested.count(row), std::size_t{1});
  if (failing >= 0) QCOMPARE(tested.count(end), std::size_t{2});
}

void TestSearchFiles::laterFailureFirst() {
  // Row 150 raises first in time while row 10 is still being tested; row 10 then raises too,
  // and it is row 10's error that counts, with the hits before it.
  Latch later;
  const TSearchResult result = SearchInListOrder(300, 4, [&](std::size_t row) -> bool {
    if (row == 150) {
      later.Open();
      throw EInOutError(5, "row 150");
    }
    if (row == 10) {
      later.Wait();
      throw EInOutError(2, "row 10");
    }
    return row % 2 == 1;
  });
  QCOMPARE(ErrorText(result.Error), std::string("row 10"));
  QCOMPARE(result.Hits, (Rows{1, 3, 5, 7, 9}));
}

void TestSearchFiles::failureThatARetryClears() {
  // Row 40 raises once only, as a file does when too many are open side by side: the run
  // goes on, row 40 counts with its second result, and so do the rows after it.
  std::atomic<int> calls40{0};
  const TSearchResult result = SearchInListOrder(100, 8, [&](std::size_t row) {
    if (row == 40 && calls40++ == 0) throw EInOutError(4);
    return row % 20 == 0;
  });
  QVERIFY(!result.Error);
  QCOMPARE(result.Hits, (Rows{0, 20, 40, 60, 80}));
  QCOMPARE(calls40.load(), 2);
}

void TestSearchFiles::realFiles() {
  // 400 files, every seventh holding both words, every fifth the first only; files 150 and
  // 333 deleted after listing: the run ends at 150 with "File not found".
  fixtures::TempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 400; ++i) {
    const std::string path = dir / ("f" + std::to_string(i) + ".txt");
    const std::string text = i % 7 == 0 ? "an otter and a heron" : i % 5 == 0 ? "an otter" : "x";
    QVERIFY(fixtures::WriteFile(path, std::string(i * 97 % 5000, '.') + text));
    files.push_back(path);
  }
  const std::vector<TSearchText> both = {{"otter", true}, {"HERON", false}};
  TSearchResult result = SearchFiles(files, both);
  QVERIFY(!result.Error);
  QCOMPARE(result.Hits, Passing(400, 7));

  for (int gone : {333, 150}) QCOMPARE(unlink(files[std::size_t(gone)].c_str()), 0);
  result = SearchFiles(files, both);
  QCOMPARE(ErrorText(result.Error), std::string("File not found"));
  QCOMPARE(result.Hits, Passing(150, 7));

  Rows firstOnly;
  for (std::size_t row = 0; row < 150; ++row) {
    if (row % 7 == 0 || row % 5 == 0) firstOnly.push_back(row);
  }
  QCOMPARE(SearchFiles(files, {{"otter", true}}).Hits, firstOnly);
}

QTEST_GUILESS_MAIN(TestSearchFiles)
#include "tst_SearchFiles.moc"
