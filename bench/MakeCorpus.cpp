// Writes a benchmark corpus: a folder tree of plain-text files with planted words and the
// lists of what a correct listing and search give. Everything comes from one fixed seed, so
// every run writes the same bytes.
//
//   tarnwick_corpus [FOLDER]              the search core's corpus (default
//                                         /tmp/tarnwick-corpus): 20,000 listed files and a
//                                         1 GiB file without the absent word
//   tarnwick_corpus --tree N FOLDER       the whole program's tree: N files, about 80% of
//                                         them listed
//
// Does nothing when FOLDER already holds a complete corpus of this version and shape.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/CorpusLayout.h"

namespace {

namespace fs = std::filesystem;

// 1 GiB, a whole multiple of the 1 MiB chunks that WriteLarge makes, so it writes 1,024 full ones.
constexpr std::uint64_t LargeFileSize = 1ull << 30;

// How many files of each kind a corpus has, and whether it has the large file.
struct Shape {
  int listed = 0;
  int hiddenFiles = 0;  // visible folders, names starting with "."
  int otherFiles = 0;   // visible folders, other extensions
  int inHiddenFolders = 0;
  int topFolders = 12;
  bool large = false;
};

// The search core's corpus.
constexpr Shape CoreShape{20000, 60, 800, 240, 12, true};

// A tree of files in all: 80% listed, 5% hidden, 10% other extensions, 5% in hidden
// folders; one top-level folder per 1,700 files or so.
Shape TreeShape(int files) {
  // Dividing first rounds down, and the other extensions take up what is left, so the parts always
  // add up to files. For 119 files: 92 listed, 5 hidden, 5 in hidden folders and 17 others.
  const int listed = files / 5 * 4;
  const int hidden = files / 20;
  const int inHidden = files / 20;
  return {listed, hidden, files - listed - hidden - inHidden, inHidden, std::max(12, files / 1700),
          false};
}

// xoshiro256**, seeded by splitmix64: fixed output on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    // The four words come from four different inputs through a one-to-one mix, so they cannot all
    // be zero. An all-zero state would yield zeros forever.
    for (auto& word : state_) {
      seed += 0x9e3779b97f4a7c15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      word = z ^ (z >> 31);
    }
  }
  std::uint64_t Next() {
    // The result comes from the state before the step. The order of the lines below matters too,
    // since each exclusive-or uses words that the ones before it have just changed.
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
  }
  // Uniform in [0, n).
  std::uint64_t Below(std::uint64_t n) {
    // Takes the high half of the 128-bit product, which is always below n: with n = 10, a draw of
    // 2^63 gives 5. Each call uses exactly one draw, whatever n is.
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
  }
  std::uint64_t Between(std::uint64_t low, std::uint64_t high) {
    // Both ends are included: Between(1, 3) is 1 + Below(3), so 1, 2 or 3. low must not be greater
    // than high.
    return low + Below(high - low + 1);
  }
  // The top 53 bits, scaled by 2^-53, give a number from 0 up to but not including 1, so p = 0
  // never succeeds and p = 1 always does.
  bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

 private:
  // k has to lie between 1 and 63, because shifting a 64-bit value by 64 is undefined.
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::array<std::uint64_t, 4> state_{};
};

// Common English words, most frequent first; drawn with Zipf-like weights.
constexpr std::string_view Vocabulary[] = {
    "the",      "of",       "and",      "to",      "a",        "in",       "is",      "it",
    "you",      "that",     "he",       "was",     "for",      "on",       "are",     "with",
    "as",       "his",      "they",     "be",      "at",       "one",      "have",    "this",
    "from",     "or",       "had",      "by",      "not",      "word",     "but",     "what",
    "some",     "we",       "can",      "out",     "other",    "were",     "all",     "there",
    "when",     "up",       "use",      "your",    "how",      "said",     "an",      "each",
    "she",      "which",    "do",       "their",   "time",     "if",       "will",    "way",
    "about",    "many",     "then",     "them",    "write",    "would",    "like",    "so",
    "these",    "her",      "long",     "make",    "thing",    "see",      "him",     "two",
    "has",      "look",     "more",     "day",     "could",    "go",       "come",    "did",
    "number",   "sound",    "no",       "most",    "people",   "my",       "over",    "know",
    "water",    "than",     "call",     "first",   "who",      "may",      "down",    "side",
    "been",     "now",      "find",     "any",     "new",      "work",     "part",    "take",
    "get",      "place",    "made",     "live",    "where",    "after",    "back",    "little",
    "only",     "round",    "man",      "year",    "came",     "show",     "every",   "good",
    "me",       "give",     "our",      "under",   "name",     "very",     "through", "just",
    "form",     "sentence", "great",    "think",   "say",      "help",     "low",     "line",
    "differ",   "turn",     "cause",    "much",    "mean",     "before",   "move",    "right",
    "boy",      "old",      "too",      "same",    "tell",     "does",     "set",     "three",
    "want",     "air",      "well",     "also",    "play",     "small",    "end",     "put",
    "home",     "read",     "hand",     "port",    "large",    "spell",    "add",     "even",
    "land",     "here",     "must",     "big",     "high",     "such",     "follow",  "act",
    "why",      "ask",      "men",      "change",  "went",     "light",    "kind",    "off",
    "need",     "house",    "picture",  "try",     "us",       "again",    "animal",  "point",
    "mother",   "world",    "near",     "build",   "self",     "earth",    "father",  "head",
    "stand",    "own",      "page",     "should",  "country",  "found",    "answer",  "school",
    "grow",     "study",    "still",    "learn",   "plant",    "cover",    "food",    "sun",
    "four",     "between",  "state",    "keep",    "eye",      "never",    "last",    "let",
    "thought",  "city",     "tree",     "cross",   "farm",     "hard",     "start",   "might",
    "story",    "saw",      "far",      "sea",     "draw",     "left",     "late",    "run",
    "while",    "press",    "close",    "night",   "real",     "life",     "few",     "north",
    "open",     "seem",     "together", "next",    "white",    "children", "begin",   "got",
    "walk",     "example",  "ease",     "paper",   "group",    "always",   "music",   "those",
    "both",     "mark",     "often",    "letter",  "until",    "mile",     "river",   "car",
    "feet",     "care",     "second",   "book",    "carry",    "took",     "science", "eat",
    "room",     "friend",   "began",    "idea",    "fish",     "mountain", "stop",    "once",
    "base",     "hear",     "horse",    "cut",     "sure",     "watch",    "color",   "face",
    "wood",     "main",     "enough",   "plain",   "girl",     "usual",    "young",   "ready",
    "above",    "ever",     "red",      "list",    "though",   "feel",     "talk",    "bird",
    "soon",     "body",     "dog",      "family",  "direct",   "pose",     "leave",   "song",
    "measure",  "door",     "product",  "black",   "short",    "numeral",  "class",   "wind",
    "question", "happen",   "complete", "ship",    "area",     "half",     "rock",    "order",
    "fire",     "south",    "problem",  "piece",   "told",     "knew",     "pass",    "since",
    "top",      "whole",    "king",     "space",   "heard",    "best",     "hour",    "better",
    "true",     "during",   "hundred",  "five",    "remember", "step",     "early",   "hold",
    "west",     "ground",   "interest", "reach",   "fast",     "verb",     "sing",    "listen",
    "six",      "table",    "travel",   "less",    "morning",  "ten",      "simple",  "several",
    "vowel",    "toward",   "war",      "lay",     "against",  "pattern",  "slow",    "center",
    "love",     "person",   "money",    "serve",   "appear",   "road",     "map",     "rain",
    "rule",     "govern",   "pull",     "cold",    "notice",   "voice",    "unit",    "power",
    "town",     "fine",     "certain",  "fly",     "fall",     "lead",     "cry",     "dark",
    "machine",  "note",     "wait",     "plan",    "figure",   "star",     "box",     "noun",
    "field",    "rest",     "correct",  "able",    "pound",    "done",     "beauty",  "drive",
    "stood",    "contain",  "front",    "teach",   "week",     "final",    "gave",    "green",
    "oh",       "quick",    "develop",  "ocean",   "warm",     "free",     "minute",  "strong",
    "special",  "mind",     "behind",   "clear",   "tail",     "produce",  "fact",    "street",
    "inch",     "multiply", "nothing",  "course",  "stay",     "wheel",    "full",    "force",
    "blue",     "object",   "decide",   "surface", "deep",     "moon",     "island",  "foot",
    "system",   "busy",     "test",     "record",  "boat",     "common",   "gold",    "possible",
    "plane",    "stead",    "dry",      "wonder",  "laugh",    "thousand", "ago",     "ran",
    "check",    "game",     "shape",    "equate",  "hot",      "miss",     "brought", "heat",
    "snow",     "tire",     "bring",    "yes",     "distant",  "fill",     "east",    "paint",
    "language", "among",    "jump",     "zone",    "quiet",    "jazz",     "exact",   "oxygen",
};

// Generator::Run makes sure that no vocabulary word contains one of these in any mix of cases.
constexpr std::string_view SpecialWords[] = {corpus::FirstWord, corpus::SecondWord,
                                             corpus::AbsentWord};

bool ContainsFolded(std::string_view haystack, std::string_view needle) {
  const auto hit = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  return hit != haystack.end();
}

// Draws words with weights 1 / (rank + 10) through a table of 2^16 slots.
class WordSource {
 public:
  // Gives each word a run of neighbouring slots in proportion to its weight. The word at index 0
  // weighs 1/10 and the one at index 10 weighs 1/20, so the first gets about twice as many slots.
  WordSource() {
    constexpr std::size_t count = std::size(Vocabulary);
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) total += 1.0 / static_cast<double>(i + 10);
    std::size_t slot = 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
      sum += 1.0 / static_cast<double>(i + 10);
      // The end comes from the running sum and not from the single weight, so rounding errors do
      // not pile up. A sum of a quarter of the total ends at slot 16,384.
      const auto end = static_cast<std::size_t>(sum / total * table_.size());
      for (; slot < end && slot < table_.size(); ++slot)
        table_[slot] = static_cast<std::uint16_t>(i);
    }
    // Rounding may leave the last slots unfilled. They would stay 0 and so count for the most
    // frequent word; the rarest one takes them instead.
    for (; slot < table_.size(); ++slot) table_[slot] = static_cast<std::uint16_t>(count - 1);
  }
  // Shifting by 48 leaves 16 bits, 0 to 65,535, which is exactly the index range of the table.
  std::string_view Draw(Random& random) const { return Vocabulary[table_[random.Next() >> 48]]; }

 private:
  std::array<std::uint16_t, 1u << 16> table_{};
};

// Appends English-like text, sentences in lines of about 70 characters, until out holds
// at least size bytes; then cuts it to size.
void AppendText(std::string& out, std::size_t size, const WordSource& words, Random& random) {
  // size is the wanted length of the whole string, not the amount to add, so text that out already
  // holds counts towards it.
  std::size_t lineStart = out.size();
  bool sentenceStart = true;
  while (out.size() < size) {
    const std::string_view word = words.Draw(random);
    const std::size_t at = out.size();
    out += word;
    // The short-circuit decides how many draws a word uses. Swapping these conditions would shift
    // the random sequence and change all text after this point.
    if (sentenceStart || random.Chance(0.02)) {
      out[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[at])));
    } else if (random.Chance(0.005)) {
      for (std::size_t i = at; i < out.size(); ++i) {
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
      }
    }
    sentenceStart = false;
    // 0 to 7 ends the sentence, 8 to 13 adds a comma and the rest adds nothing: 8%, 6% and 86% of
    // the words.
    const std::uint64_t r = random.Below(100);
    if (r < 8) {
      out += '.';
      sentenceStart = true;
    } else if (r < 14) {
      out += ',';
    }
    // The limit is drawn anew after each word and lies between 64 and 79: a line of 64 characters
    // never breaks here, one of 80 always does.
    if (out.size() - lineStart > 64 + random.Below(16)) {
      out += '\n';
      if (random.Chance(0.08)) out += '\n';
      lineStart = out.size();
    } else {
      // A blank or a line break follows every word, so two neighbours can never join up into one
      // of the special words.
      out += ' ';
    }
  }
  // The loop overshoots by up to a word and its punctuation. The cut may fall inside a word, and
  // the last byte then becomes the line break that ends the text.
  out.resize(size);
  if (!out.empty()) out.back() = '\n';
}

// The word with a random mix of letter cases, never all small letters.
std::string MixedCase(std::string_view word, Random& random) {
  std::string text(word);
  bool anyUpper = false;
  for (char& c : text) {
    if (random.Chance(0.5)) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      anyUpper = true;
    }
  }
  // Nine letters would all stay small once in 512 times. The file would then match a
  // case-sensitive search although it is only on the ".ci" list.
  if (!anyUpper) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Exact puts a listed file on the word's ".cs" and ".ci" lists, Mixed on the ".ci" list only.
enum class Plant { None, Exact, Mixed };

struct Planting {
  Plant first = Plant::None;
  Plant second = Plant::None;
};

// A share of the files gets each word; half of the files with the first word get the second.
Planting DrawPlanting(Random& random) {
  Planting p;
  // 0 to 29 plants the first word exactly and 30 to 49 in mixed case, so 3% and 2% of the files;
  // an r of 42 means Mixed.
  const std::uint64_t r = random.Below(1000);
  if (r < 30) {
    p.first = Plant::Exact;
  } else if (r < 50) {
    p.first = Plant::Mixed;
  }
  if (p.first != Plant::None) {
    // Of the files with the first word, 35% also get the second exactly and 15% in mixed case.
    // Without this link, files with both words would be rare.
    if (random.Chance(0.5)) p.second = random.Chance(0.7) ? Plant::Exact : Plant::Mixed;
  } else {
    const std::uint64_t s = random.Below(1000);
    if (s < 30) {
      p.second = Plant::Exact;
    } else if (s < 40) {
      p.second = Plant::Mixed;
    }
  }
  return p;
}

// Overwrites text with " form " at free places, one to three times; the first place of a
// file longer than a block sometimes straddles the end of the first block.
void PlantWord(std::string& text, std::string_view word, Plant plant,
               std::vector<std::pair<std::size_t, std::size_t>>& taken, Random& random) {
  if (plant == Plant::None) return;
  const std::size_t copies = random.Between(1, 3);
  for (std::size_t copy = 0; copy < copies; ++copy) {
    // The blanks on both sides keep the planted word apart from the text around it.
    std::string form = " ";
    form += plant == Plant::Exact ? std::string(word) : MixedCase(word, random);
    form += ' ';
    for (int attempt = 0; attempt < 100; ++attempt) {
      // text must be longer than form, or the subtraction wraps around; the smallest file has
      // 1,024 bytes and the longest form 11. The highest position still leaves the final line
      // break untouched.
      std::size_t at = random.Below(text.size() - form.size());
      if (copy == 0 && text.size() > 40000 && random.Chance(0.25)) {
        // Byte 32,768 starts the second block. The form of "sandpiper" has 11 bytes, so at falls
        // between 32,758 and 32,767, and the form always covers the last byte of the first block
        // and the first byte of the second.
        at = 32768 - 1 - random.Below(form.size() - 1);
      }
      const std::size_t end = at + form.size();
      // Ranges are half-open, so forms may touch: with 100 to 111 taken, a form may start at 111.
      // Both words share taken, which keeps the second from overwriting the first.
      const bool overlaps = std::any_of(taken.begin(), taken.end(), [&](const auto& range) {
        return at < range.second && range.first < end;
      });
      // After 100 failed tries the copy is dropped without notice. In practice one is found: at
      // most three forms of the first word, 33 bytes, are taken when the second word's turn comes.
      if (overlaps) continue;
      // The replacement has the same length, so the file size and the ranges in taken stay valid.
      text.replace(at, form.size(), form);
      taken.emplace_back(at, end);
      break;
    }
  }
}

std::size_t DrawListedSize(Random& random) {
  // 84% of the files have 1 to 8 KiB, 13% have 8 to 40 KiB and 3% have 40 to 200 KiB. The last
  // group is always above the 40,000 bytes that PlantWord asks for before it uses the block
  // boundary.
  const std::uint64_t r = random.Below(100);
  if (r < 84) return random.Between(1024, 8 * 1024);
  if (r < 97) return random.Between(8 * 1024, 40 * 1024);
  return random.Between(40 * 1024, 200 * 1024);
}

// Reads errno, so call it directly after the failed call. It does not return, so callers need no
// error path, and main never gets to write the stamp.
void Fail(const std::string& what) {
  std::fprintf(stderr, "tarnwick_corpus: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create " + path.string());
  std::size_t done = 0;
  // write may take fewer bytes than asked for, so the loop goes on from where it stopped.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) Fail("cannot write " + path.string());
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only on close.
  if (::close(fd) != 0) Fail("cannot close " + path.string());
}

struct Folder {
  std::string relative;  // "" for the tree's root, else ends with "/"
  // Also true for a folder with a plain name below a hidden one.
  bool hidden = false;
};

// Nested folders, five levels at most, with names unique within their parent.
std::vector<Folder> MakeFolders(Random& random, int topFolders) {
  std::vector<Folder> folders{{"", false}};
  std::map<std::string, int> used;
  auto child = [&](const Folder& parent, std::string name, bool hidden) {
    // Counts by the wanted name: a second "tree" in the same parent becomes "tree_1". Vocabulary
    // words hold no underscore, so the new name cannot clash with a drawn one.
    const std::string key = parent.relative + name;
    const int n = used[key]++;
    if (n > 0) {
      name += '_';
      name += std::to_string(n);
    }
    // parent may refer to an element of folders. The new Folder is complete before push_back can
    // move the elements, so parent must not be read after this line.
    folders.push_back({parent.relative + name + "/", parent.hidden || hidden});
  };
  const auto top = static_cast<std::uint64_t>(topFolders);
  // Lowest and highest number of subfolders per folder, one pair for each level. The first pair is
  // fixed, so the root gets exactly topFolders of them.
  const std::array<std::pair<std::uint64_t, std::uint64_t>, 5> fanout = {
      {{top, top}, {2, 8}, {1, 6}, {0, 4}, {0, 2}}};
  // Holds indexes and not pointers, because folders grows and may move while a level is being
  // worked through.
  std::vector<std::size_t> level{0};
  for (const auto& [low, high] : fanout) {
    std::vector<std::size_t> next;
    for (std::size_t index : level) {
      const std::uint64_t n = random.Between(low, high);
      for (std::uint64_t i = 0; i < n; ++i) {
        child(folders[index], std::string(Vocabulary[random.Below(std::size(Vocabulary))]), false);
        next.push_back(folders.size() - 1);
      }
    }
    level = std::move(next);
  }
  // Hidden folders, one with a visible subfolder, and a folder whose name matches the mask.
  const std::size_t visible = folders.size();
  child(folders[0], ".cache", true);
  // folders.back() is the ".cache" just added, so this call must follow it directly. The false is
  // overruled by the hidden parent.
  child(folders.back(), "thumbnails", false);
  // Starting at 1 leaves out the root; the range ends before the special folders.
  child(folders[1 + random.Below(visible - 1)], ".git", true);
  child(folders[1 + random.Below(visible - 1)], ".trash", true);
  // A listing that goes by name alone would report this folder as a file. It is visible, so listed
  // files may be placed in it.
  child(folders[1 + random.Below(visible - 1)], "notes.txt", false);
  return folders;
}

// Builds the tree and, alongside it, the lists of expected results. All draws come from the one
// random_, so adding, dropping or moving a draw changes everything after it, and the stamps in
// CorpusLayout.h must then change too. Run is meant for one call per object, since the lists and
// counts are never reset.
class Generator {
 public:
  Generator(fs::path root, Shape shape)
      : root_(std::move(root)), tree_(root_ / corpus::TreeFolder), shape_(shape) {}

  void Run() {
    // A vocabulary word that held a special word would put hits into files that are not on the
    // lists, so the program stops before it writes anything.
    for (std::string_view word : SpecialWords) {
      for (std::string_view v : Vocabulary) {
        if (ContainsFolded(v, word)) {
          std::fprintf(stderr, "tarnwick_corpus: vocabulary word %.*s holds %.*s\n",
                       static_cast<int>(v.size()), v.data(), static_cast<int>(word.size()),
                       word.data());
          std::exit(1);
        }
      }
    }
    const std::vector<Folder> folders = MakeFolders(random_, shape_.topFolders);
    // These point into folders, which must therefore not grow or move until the last file is
    // written.
    std::vector<const Folder*> visible, hidden;
    for (const Folder& folder : folders) {
      fs::create_directories(tree_ / folder.relative);
      (folder.hidden ? hidden : visible).push_back(&folder);
    }

    for (int i = 0; i < shape_.listed; ++i) {
      const Folder& folder = *visible[random_.Below(visible.size())];
      const std::uint64_t r = random_.Below(100);
      // 97% get ".txt", 2% ".TXT" and 1% ".Txt", so a listing that minds the case misses some
      // files.
      const char* extension = r < 97 ? ".txt" : r < 99 ? ".TXT" : ".Txt";
      // The number in the name keeps two files apart even when the same word and folder are drawn
      // again.
      AddFile(folder.relative + Name(i) + extension, DrawListedSize(random_), true);
    }
    // What the listing must leave out: hidden files, other extensions, hidden folders.
    for (int i = 0; i < shape_.hiddenFiles; ++i) {
      const Folder& folder = *visible[random_.Below(visible.size())];
      AddFile(folder.relative + "." + Name(i) + ".txt", random_.Between(1024, 8192), false);
    }
    // Near misses of the mask: ".txt.bak" has it in the middle, "_txt" lacks the dot and the empty
    // one gives a name without an extension.
    constexpr const char* others[] = {".md", ".log", ".csv", ".txt.bak", ".text", "_txt", ""};
    for (int i = 0; i < shape_.otherFiles; ++i) {
      const Folder& folder = *visible[random_.Below(visible.size())];
      AddFile(folder.relative + Name(i) + others[random_.Below(std::size(others))],
              random_.Between(1024, 8192), false);
    }
    for (int i = 0; i < shape_.inHiddenFolders; ++i) {
      // MakeFolders always adds hidden folders, so this list is never empty.
      const Folder& folder = *hidden[random_.Below(hidden.size())];
      AddFile(folder.relative + Name(i) + ".txt", random_.Between(1024, 16384), false);
    }
    if (shape_.large) WriteLarge();
    WriteExpected();
    std::printf(
        "tarnwick_corpus: %zu folders, %d listed files of %.1f MiB, %zu other files%s in %s\n",
        folders.size(), shape_.listed, static_cast<double>(listedBytes_) / (1 << 20), otherFiles_,
        shape_.large ? ", a large file of 1 GiB" : "", root_.c_str());
  }

 private:
  std::string Name(int i) {
    return std::string(Vocabulary[random_.Below(std::size(Vocabulary))]) + "-" + std::to_string(i);
  }

  void AddFile(const std::string& relative, std::size_t size, bool listed) {
    std::string text;
    // The spare 100 bytes leave room for the overshoot that AppendText cuts off at the end.
    text.reserve(size + 100);
    AppendText(text, size, words_, random_);
    const Planting planting = DrawPlanting(random_);
    std::vector<std::pair<std::size_t, std::size_t>> taken;
    PlantWord(text, corpus::FirstWord, planting.first, taken, random_);
    PlantWord(text, corpus::SecondWord, planting.second, taken, random_);
    WriteFile(tree_ / relative, text);
    // Unlisted files have their words planted as well, so a search that wrongly reads them shows
    // up with extra hits.
    if (!listed) {
      ++otherFiles_;
      return;
    }
    // size is the true file size: AppendText cuts to it exactly and PlantWord keeps the length.
    listedBytes_ += size;
    listed_.push_back(relative);
    const bool firstExact = planting.first == Plant::Exact;
    const bool firstAny = planting.first != Plant::None;
    const bool secondExact = planting.second == Plant::Exact;
    const bool secondAny = planting.second != Plant::None;
    // The "both" lists need each word to qualify on its own. A file with the first word Mixed and
    // the second Exact goes on sandpiper.ci, quokka.cs, quokka.ci and both.ci, but not on both.cs.
    if (firstExact) hits_[std::string(corpus::FirstWord) + ".cs"].push_back(relative);
    if (firstAny) hits_[std::string(corpus::FirstWord) + ".ci"].push_back(relative);
    if (secondExact) hits_[std::string(corpus::SecondWord) + ".cs"].push_back(relative);
    if (secondAny) hits_[std::string(corpus::SecondWord) + ".ci"].push_back(relative);
    if (firstExact && secondExact)
      hits_[std::string(corpus::BothWords) + ".cs"].push_back(relative);
    if (firstAny && secondAny) hits_[std::string(corpus::BothWords) + ".ci"].push_back(relative);
  }

  void WriteLarge() {
    const fs::path path = root_ / corpus::LargeFile;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create " + path.string());
    std::string chunk;
    for (std::uint64_t done = 0; done < LargeFileSize;) {
      // AppendText counts what the string already holds, so without clearing, it would add nothing
      // new for the next chunk.
      chunk.clear();
      // Making the file in pieces keeps about 1 MiB in memory instead of the whole. Each piece
      // ends with a line break, so no word runs across two pieces.
      AppendText(chunk, std::min<std::uint64_t>(LargeFileSize - done, 1 << 20), words_, random_);
      for (std::size_t at = 0; at < chunk.size();) {
        const ssize_t n = ::write(fd, chunk.data() + at, chunk.size() - at);
        if (n < 0) Fail("cannot write " + path.string());
        at += static_cast<std::size_t>(n);
      }
      done += chunk.size();
    }
    if (::close(fd) != 0) Fail("cannot close " + path.string());
  }

  void WriteExpected() {
    const fs::path folder = root_ / corpus::ExpectedFolder;
    fs::create_directories(folder);
    auto write = [&](std::string_view name, const std::vector<std::string>& items) {
      std::string text;
      // Items keep the order in which the files were made; the reader sorts them.
      for (const std::string& item : items) text += item + "\n";
      WriteFile(folder / name, text);
    };
    write(corpus::ListedFiles, listed_);
    for (const std::string_view word : {corpus::FirstWord, corpus::SecondWord, corpus::BothWords}) {
      for (const char* suffix : {".cs", ".ci"}) {
        const std::string name = std::string(word) + suffix;
        // The lookup creates an empty entry for a word without hits, so its list is still written,
        // as an empty file.
        write(name, hits_[name]);
      }
    }
  }

  // Has to stay declared before tree_, whose initialiser reads this member after the constructor's
  // parameter has been moved from.
  fs::path root_;
  fs::path tree_;
  Shape shape_;
  Random random_{0x5eed7a2f};
  WordSource words_;
  std::vector<std::string> listed_;
  std::map<std::string, std::vector<std::string>> hits_;
  std::uint64_t listedBytes_ = 0;
  std::size_t otherFiles_ = 0;
};

// A missing or unreadable file gives an empty line, which equals no stamp text, so the corpus is
// built.
std::string ReadStamp(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

void Usage(FILE* to) {
  std::fprintf(to, "usage: tarnwick_corpus [FOLDER]\n       tarnwick_corpus --tree FILES FOLDER\n");
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = "/tmp/tarnwick-corpus";
  Shape shape = CoreShape;
  std::string stampText(corpus::Stamp);
  bool haveFolder = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--tree" && i + 1 < argc) {
      const int files = std::atoi(argv[++i]);
      // Text that is no number becomes 0 and is refused here as well. At 100 files every kind
      // still occurs: 80 listed, 5 hidden, 10 others and 5 in hidden folders.
      if (files < 100) {
        std::fprintf(stderr, "tarnwick_corpus: --tree needs a file count of 100 or more\n");
        return 64;
      }
      shape = TreeShape(files);
      // With the count in the stamp, asking for another number of files rebuilds the tree.
      stampText = std::string(corpus::TreeStamp) + ", " + std::to_string(files) + " files";
    } else if (!arg.empty() && arg[0] != '-' && !haveFolder) {
      root = arg;
      haveFolder = true;
    } else {
      std::fprintf(stderr, "tarnwick_corpus: unknown argument '%s' (try --help)\n", argv[i]);
      return 64;
    }
  }
  const fs::path stamp = root / corpus::StampFile;
  if (ReadStamp(stamp) == stampText) {
    std::printf("tarnwick_corpus: %s is up to date\n", root.c_str());
    return 0;
  }
  // Only what this program writes is removed: an old or half-written corpus.
  fs::remove(stamp);
  // The stamp is already gone at this point, so a run that stops from here on cannot pass for a
  // complete corpus.
  fs::remove_all(root / corpus::TreeFolder);
  fs::remove_all(root / corpus::ExpectedFolder);
  // Goes for a tree corpus too, where a large file could be left from an earlier core corpus in
  // the same folder.
  fs::remove(root / corpus::LargeFile);
  fs::create_directories(root);
  Generator(root, shape).Run();
  // Must stay the last step: the stamp vouches for everything written before it.
  WriteFile(stamp, stampText + "\n");
  return 0;
}
