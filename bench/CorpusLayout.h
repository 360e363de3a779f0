#pragma once

// What the corpus generator writes and the benchmark reads: the folder layout below the
// corpus folder, the searched words and the lists of expected results.

#include <string_view>

namespace corpus {

// Changes whenever the generator would write a different corpus.
inline constexpr std::string_view Stamp = "tarnwick bench corpus 2, seed 0x5eed7a2f";
// The same for a tree of the whole program's benchmark; the file count follows it.
inline constexpr std::string_view TreeStamp = "tarnwick app tree 1, seed 0x5eed7a2f";

// Planted in a known share of the files, exactly and in mixed case.
inline constexpr std::string_view FirstWord = "sandpiper";
inline constexpr std::string_view SecondWord = "quokka";
// Never written anywhere: the large file is searched for it.
inline constexpr std::string_view AbsentWord = "marmalade";

// Below the corpus folder.
inline constexpr std::string_view TreeFolder = "tree";
inline constexpr std::string_view LargeFile = "large.txt";
inline constexpr std::string_view ExpectedFolder = "expected";
inline constexpr std::string_view StampFile = "stamp";

// Expected lists: one path a line, relative to the tree folder.
inline constexpr std::string_view ListedFiles = "listed";
// A file's name for a search: the word or "both", then ".cs" or ".ci".
inline constexpr std::string_view BothWords = "both";

}  // namespace corpus
