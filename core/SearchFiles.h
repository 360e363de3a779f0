#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// One search string as the scanner takes it.
struct TSearchText {
  std::string Text;
  bool CaseSensitive = false;
};

// What a search of a list gives: the result of testing the rows one after the other in list
// order, the run ending at the first row whose test raises.
struct TSearchResult {
  // The rows that passed, ascending; all of them before the row that raised.
  std::vector<std::size_t> Hits;
  // What the first row in list order that raised gave; null when none did.
  std::exception_ptr Error;
};

// Tests the rows 0 to count - 1 on up to threads threads, the calling one among them, and
// gives what testing them in list order gives (TSearchResult). Rows after a raising row may
// be tested or not. A row that raises is tested once more on the calling thread, alone,
// before its error counts, so that a failure which only the side-by-side tests caused (too
// many open files) does not end the run. test must be safe to call from several threads.
// Memory running out for the run's own lists raises EOutOfMemory; a thread that cannot be
// started leaves its share to the others.
[[nodiscard]] TSearchResult SearchInListOrder(std::size_t count, unsigned threads,
                                              const std::function<bool(std::size_t)>& test);

// Searches the files, on every processor, for every text: a file is a hit when
// FindTextInFile finds each text in it. Every file is scanned once for each text, also
// after an earlier text was not found in it.
[[nodiscard]] TSearchResult SearchFiles(const std::vector<std::string>& files,
                                        const std::vector<TSearchText>& texts);
