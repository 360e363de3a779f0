// Times the search core against the command-line tools that do the same job, side by side in
// one run, on the warm page cache, and prints a Markdown table of the times and the ratios.
// Every run of every side is checked against the corpus's expected result first; a wrong
// answer is reported and makes the exit code 1.
//
//   tarnwick_bench [--corpus FOLDER] [--reps N] [--strict]
//
// --strict also gives exit code 2 when a target is missed.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchKit.h"
#include "bench/CorpusLayout.h"
#include "core/FindFile.h"
#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"

namespace {

using namespace bench;

// Runs the work under the clock and turns an Exception into outcome.error. Items gathered before
// the throw stay in the outcome, and the time is filled in either way. Other exception types are
// not caught here and pass through to the caller.
Outcome Guarded(const std::function<void(Items&)>& work) {
  Outcome outcome;
  const auto start = Clock::now();
  try {
    work(outcome.items);
  } catch (const Exception& e) {
    outcome.error = e.Message();
  }
  outcome.seconds = Since(start);
  return outcome;
}

// The floor of a scan: the same 32768-byte reads, nothing else, into a buffer on a page
// boundary (a buffer a few bytes past one makes the kernel's copy several times slower).
Outcome ReadOnly(const std::string& path) {
  Outcome outcome;
  // The clock starts before the buffer is allocated and the file opened, so the floor carries
  // these costs as well as the reads.
  const auto start = Clock::now();
  // Memory from aligned_alloc has to go back through std::free, not delete, hence a deleter of its
  // own.
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  // aligned_alloc wants a size that is a multiple of the alignment: 32768 is 8 × 4096. A block
  // size that breaks this needs rounding up here.
  const std::unique_ptr<char, Free> buffer(
      static_cast<char*>(std::aligned_alloc(4096, static_cast<std::size_t>(ScanBlockSize))));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    outcome.error = std::strerror(errno);
    return outcome;
  }
  // The bytes are dropped and items stays empty, which is also the expected result of the
  // absent-word cases that use this side.
  while (read(fd, buffer.get(), ScanBlockSize) > 0) {
  }
  close(fd);
  outcome.seconds = Since(start);
  return outcome;
}

}  // namespace

// Sets up the corpus and the finder, then builds every case as a list of closures, and only then
// measures and prints. The closures run long after the loops that made them, so locals of a loop
// are captured by value, while finder and files are captured by reference and must outlive the
// cases.
int main(int argc, char** argv) {
  Options options{"/tmp/tarnwick-corpus"};
  // A false result covers both a request for help and bad arguments; options.help tells them
  // apart. 64 is the exit code for every failure before the measuring starts.
  if (!ParseOptions(argc, argv, "--corpus", options)) return options.help ? 0 : 64;
  std::string root = options.folder;
  {
    // With a null second argument realpath allocates the result itself, so it is copied into root
    // and then freed.
    char* real = realpath(root.c_str(), nullptr);
    if (real == nullptr) {
      std::fprintf(stderr, "tarnwick_bench: no corpus at %s (run tarnwick_corpus)\n", root.c_str());
      return 64;
    }
    root = real;
    std::free(real);
  }
  std::ifstream stampIn(root + "/" + std::string(corpus::StampFile));
  std::string stamp;
  std::getline(stampIn, stamp);
  // A stamp file that cannot be opened leaves the line empty, so it needs no check of its own.
  if (stamp != corpus::Stamp) {
    std::fprintf(stderr, "tarnwick_bench: %s holds no complete corpus of this version\n",
                 root.c_str());
    return 64;
  }
  const std::string tree = root + "/" + std::string(corpus::TreeFolder);
  const std::string large = root + "/" + std::string(corpus::LargeFile);

  TFindFile finder(nullptr);
  finder.SetFileAttr({});
  finder.SetInSubFolders(true);
  finder.SetPath(tree);
  finder.SetFileMask("*.txt");
  // The finder gives its folder back with a slash at the end. Comparing it here stops the run
  // before a listing of some other folder is timed.
  if (finder.Path() != tree + "/") {
    std::fprintf(stderr, "tarnwick_bench: the collector did not take %s\n", tree.c_str());
    return 64;
  }

  // Looked up once. A tool that is not installed keeps its side in each case, marked as not
  // available.
  const bool haveRg = InPath("rg");
  const bool haveUgrep = InPath("ugrep");
  std::vector<Case> cases;

  Case listing{"listing", Expected(root, tree, corpus::ListedFiles), {}};
  // The count is known only once the expected list has been loaded, so the name is completed in a
  // second step.
  listing.name = "listing " + std::to_string(listing.expected.size()) + " files";
  listing.sides.push_back({"Tarnwick TFindFile", [&] {
                             return Guarded([&](Items& items) {
                               const TStringList& files = finder.CollectFiles();
                               // The copy into items is part of the timed work.
                               items.assign(files.begin(), files.end());
                             });
                           }});
  const std::vector<std::string> findCommand = FindListing(tree);
  listing.sides.push_back({"find -iname '*.txt', hidden pruned",
                           [=] { return RunPipeline({findCommand}, '\0'); }, 1.2});
  cases.push_back(std::move(listing));

  // The files to search: the collector's list, in its order, also handed to the tools.
  const TStringList files = finder.CollectFiles();
  const std::string listFile = root + "/files.lst";
  // xargs reads this list with -0, so names with spaces or line breaks reach the tools whole.
  WriteNulList(listFile, files);
  std::uint64_t totalBytes = 0;
  // The sum serves only the corpus line of the report; a file that stat cannot read adds nothing.
  for (const std::string& file : files) {
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) totalBytes += static_cast<std::uint64_t>(st.st_size);
  }

  struct Tool {
    std::string name;
    // The order matters: the first entry is the program and the second its cluster of short flags,
    // which toolLabel edits.
    std::vector<std::string> options;  // before -i and the pattern
    bool available;
    double target;
  };
  const std::vector<Tool> tools = {
      {"grep", {"grep", "-lF", "--null"}, true, 1.0},
      {"rg", {"rg", "-lF", "-j1", "--null"}, haveRg, 1.5},
      {"ugrep", {"ugrep", "-lF", "-J1", "--null"}, haveUgrep, 0},
  };
  // Builds one stage, for example xargs -0 -r -a LIST grep -lF --null -i -e WORD, to which xargs
  // then appends the file names. The -e keeps a word that starts with a dash from being read as an
  // option.
  auto toolStage = [](const Tool& tool, bool caseSensitive, std::string_view word,
                      const std::vector<std::string>& front) {
    std::vector<std::string> command = front;
    command.insert(command.end(), tool.options.begin(), tool.options.end());
    if (!caseSensitive) command.push_back("-i");
    command.push_back("-e");
    command.emplace_back(word);
    return command;
  };
  auto toolLabel = [](const Tool& tool, bool caseSensitive, bool two) {
    std::string flags = tool.options[1];
    // Position 2 is just after the first flag letter: -lF becomes -liF.
    if (!caseSensitive) flags.insert(2, "i");
    std::string label = tool.name + " " + flags;
    if (tool.name == "rg") label += " -j1";
    if (tool.name == "ugrep") label += " -J1";
    // No "|" in a label: it would split the Markdown table's cell.
    return two ? label + ", its list piped to " + tool.name : label;
  };

  for (const bool two : {false, true}) {
    for (const bool caseSensitive : {true, false}) {
      const std::string suffix = caseSensitive ? ".cs" : ".ci";
      const std::string words =
          two ? std::string(corpus::FirstWord) + " and " + std::string(corpus::SecondWord)
              : std::string(corpus::FirstWord);
      Case c;
      // The expected list is picked by word and suffix, so the .cs and .ci lists must match the
      // case flag given to the sides.
      c.expected = Expected(
          root, tree,
          (two ? std::string(corpus::BothWords) : std::string(corpus::FirstWord)) + suffix);
      c.name = "search " + words + (caseSensitive ? ", case-sensitive" : ", any case") + " (" +
               std::to_string(c.expected.size()) + " hits)";
      c.sides.push_back(
          {two ? "Tarnwick FindTextInFile ×2" : "Tarnwick FindTextInFile",
           [&files, two, caseSensitive] {
             return Guarded([&](Items& items) {
               for (const std::string& file : files) {
                 // The result is an offset, so 0 is a hit at the very start of the file.
                 bool hit = FindTextInFile(file, corpus::FirstWord, caseSensitive) >= 0;
                 // The program scans a file once for every string in use.
                 if (two) {
                   // The call stands left of the && so that the second scan also runs when the
                   // first word was not found. The other way round, it would be skipped and the
                   // time would come out too low.
                   hit = (FindTextInFile(file, corpus::SecondWord, caseSensitive) >= 0) && hit;
                 }
                 if (hit) items.push_back(file);
               }
             });
           }});
      for (const Tool& tool : tools) {
        // The first stage takes its names from the list file, the second from the pipe. With -r,
        // xargs starts no tool when there are no names, as when the first word hits nothing.
        const std::vector<std::string> xargsFile = {"xargs", "-0", "-r", "-a", listFile};
        const std::vector<std::string> xargsPipe = {"xargs", "-0", "-r"};
        std::vector<std::vector<std::string>> stages = {
            toolStage(tool, caseSensitive, corpus::FirstWord, xargsFile)};
        // Unlike the side above, the second stage searches only the files that the first one
        // listed.
        if (two) stages.push_back(toolStage(tool, caseSensitive, corpus::SecondWord, xargsPipe));
        Side side{toolLabel(tool, caseSensitive, two),
                  [stages] { return RunPipeline(stages, '\0'); }, tool.target, tool.available};
        c.sides.push_back(std::move(side));
      }
      cases.push_back(std::move(c));
    }
  }

  for (const bool caseSensitive : {true, false}) {
    // c.expected stays empty: the right answer is no item at all, so a hit pushed by the first
    // side counts as a wrong result.
    Case c;
    c.name =
        std::string("1 GiB file, absent word, ") + (caseSensitive ? "case-sensitive" : "any case");
    c.sides.push_back({"Tarnwick FindTextInFile", [=] {
                         return Guarded([&](Items& items) {
                           const std::int64_t at =
                               FindTextInFile(large, corpus::AbsentWord, caseSensitive);
                           if (at >= 0) items.push_back("found at " + std::to_string(at));
                         });
                       }});
    c.sides.push_back({"read() floor, 32768-byte blocks", [=] { return ReadOnly(large); },
                       caseSensitive ? 1.3 : 2.0});
    const std::vector<std::string> grep = {"grep", caseSensitive ? "-cF" : "-ciF", "-e",
                                           std::string(corpus::AbsentWord), large};
    c.sides.push_back({std::string("grep ") + grep[1], [=] {
                         // grep -c prints a count rather than paths, one per line. Any count but 0
                         // stays in items and so differs from the empty expected list.
                         Outcome o = RunPipeline({grep}, '\n');
                         // A count of 0 is the answer "not found".
                         if (o.items.size() == 1 && o.items[0] == "0") o.items.clear();
                         return o;
                       }});
    cases.push_back(std::move(c));
  }

  // Warm the page cache with every searched byte.
  std::fprintf(stderr, "tarnwick_bench: warming the cache, then %d rounds per case\n",
               options.reps);
  // This has to come before Measure, or the first side to run would pay for the disk reads. The
  // outcomes are not needed.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& file : files) (void)ReadOnly(file);
    (void)ReadOnly(large);
  }
  // Shared by all cases: Measure and PrintCase both get it, and Finish derives the exit code from
  // it.
  Verdicts verdicts;
  for (Case& c : cases) Measure(c, options.reps, verdicts);

  // Zeroed first, so that release is an empty string if uname fails.
  utsname host{};
  uname(&host);
  PrintTimesNote(options.reps);
  std::printf(
      "Corpus: %zu listed files of %.1f MiB and a 1 GiB file; tools run with LC_ALL=C, "
      "single-threaded, on the collector's file list through xargs -0. Every run of "
      "every command was checked against the corpus's expected paths.\n",
      files.size(), static_cast<double>(totalBytes) / (1 << 20));
  // The strings behind these c_str() calls are temporaries that live until the printf call is
  // complete; pointers kept beyond it would dangle.
  std::printf("Machine: %s, %ld CPUs, Linux %s; %s; %s; %s.\n\n", CpuName().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN), host.release, FirstLine({"grep", "--version"}).c_str(),
              haveRg ? FirstLine({"rg", "--version"}).c_str() : "no rg",
              haveUgrep ? FirstLine({"ugrep", "--version"}).c_str() : "no ugrep");
  PrintTableHeader();
  for (const Case& c : cases) PrintCase(c, verdicts);
  std::printf("\n");
  return Finish(verdicts, options.strict);
}
