#include "core/SearchFiles.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"

namespace {

// Rows taken at a time: small, so that the threads end close together and a run that fails
// early stops soon.
constexpr std::size_t Batch = 8;

// Tests the rows from start to end side by side into passed; gives the first row that
// raised, or end. Every row before that one is tested.
std::size_t TestSideBySide(std::size_t start, std::size_t end, unsigned threads,
                           const std::function<bool(std::size_t)>& test,
                           std::vector<char>& passed) {
  std::atomic<std::size_t> next{start};
  std::atomic<std::size_t> failed{end};
  auto work = [&] {
    for (;;) {
      const std::size_t from = next.fetch_add(Batch);
      if (from >= end || from > failed.load()) return;
      for (std::size_t row = from; row < std::min(from + Batch, end); ++row) {
        if (row > failed.load()) return;
        try {
          passed[row] = test(row) ? 1 : 0;
        } catch (...) {
          std::size_t known = failed.load();
          while (row < known && !failed.compare_exchange_weak(known, row)) {
          }
          return;
        }
      }
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned i = 1; i < threads && i * Batch < end - start; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads do the same work
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  work();
  helpers.clear();
  return failed.load();
}

}  // namespace

TSearchResult SearchInListOrder(std::size_t count, unsigned threads,
                                const std::function<bool(std::size_t)>& test) try {
  TSearchResult result;
  std::vector<char> passed(count, 0);
  std::size_t end = count;
  for (std::size_t start = 0; start < end;) {
    const std::size_t failed = TestSideBySide(start, end, std::max(threads, 1u), test, passed);
    if (failed == end) break;
    try {
      passed[failed] = test(failed) ? 1 : 0;
    } catch (...) {
      result.Error = std::current_exception();
      end = failed;
    }
    start = failed + 1;
  }
  for (std::size_t row = 0; row < end; ++row) {
    if (passed[row] != 0) result.Hits.push_back(row);
  }
  return result;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

TSearchResult SearchFiles(const std::vector<std::string>& files,
                          const std::vector<TSearchText>& texts) {
  return SearchInListOrder(files.size(), std::thread::hardware_concurrency(), [&](std::size_t row) {
    bool all = true;
    for (const TSearchText& text : texts) {
      all = FindTextInFile(files[row], text.Text, text.CaseSensitive) >= 0 && all;
    }
    return all;
  });
}
