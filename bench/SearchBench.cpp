// Times the search core against the command-line tools that do the same job, side by side in
// one run, on the warm page cache, and prints a Markdown table of the times and the ratios.
// Every run of every side is checked against the corpus's expected result first; a wrong
// answer is reported and makes the exit code 1.
//
//   tarnwick_bench [--corpus FOLDER] [--reps N] [--strict]
//
// --strict also gives exit code 2 when a target is missed.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

#include "bench/CorpusLayout.h"
#include "core/FindFile.h"
#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Items = std::vector<std::string>;

// One run of one side: what it found, how long it took, or why it failed.
struct Outcome {
  Items items;
  double seconds = 0;
  std::string error;
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Items ReadLines(const std::string& path) {
  std::ifstream in(path);
  Items lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteNulList(const std::string& path, const Items& items) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& item : items) out << item << '\0';
}

Items Split(std::string_view text, char separator) {
  Items items;
  while (!text.empty()) {
    const auto end = text.find(separator);
    if (end != 0) items.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return items;
}

bool InPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  for (const std::string& folder : Split(path == nullptr ? "/usr/bin:/bin" : path, ':')) {
    if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string Quote(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& arg : argv) {
    if (!text.empty()) text += ' ';
    const bool plain = arg.find_first_of(" '*?\\\"$") == std::string::npos && !arg.empty();
    text += plain ? arg : "'" + arg + "'";
  }
  return text;
}

// Runs the commands as a pipeline with the C locale, stdin of the first from /dev/null, and
// gives what the last one wrote. Exit codes 1 (no match) and 123 (xargs: some run had no
// match) count as success; anything on stderr does not.
Outcome RunPipeline(const std::vector<std::vector<std::string>>& stages, char separator) {
  Outcome outcome;
  std::vector<std::string> envText = {"LC_ALL=C", "PATH=/usr/local/bin:/usr/bin:/bin"};
  std::vector<char*> env;
  for (std::string& e : envText) env.push_back(e.data());
  env.push_back(nullptr);

  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    outcome.error = std::strerror(errno);
    return outcome;
  }
  const auto start = Clock::now();
  std::vector<pid_t> children;
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  for (std::size_t i = 0; i < stages.size(); ++i) {
    int link[2] = {-1, -1};
    const bool last = i + 1 == stages.size();
    if (!last && pipe2(link, O_CLOEXEC) != 0) {
      outcome.error = std::strerror(errno);
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, last ? out[1] : link[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argvText = stages[i];
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(input);
    if (!last) close(link[1]);
    input = last ? -1 : link[0];
    if (rc != 0) {
      outcome.error = "cannot start " + stages[i][0] + ": " + std::strerror(rc);
      break;
    }
    children.push_back(pid);
  }
  if (input >= 0) close(input);
  close(out[1]);
  close(err[1]);

  std::string text, errors;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  char buffer[65536];
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (pollfd& p : fds) {
      if (p.fd < 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = read(p.fd, buffer, sizeof buffer);
      if (n > 0) {
        (p.fd == out[0] ? text : errors).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(p.fd);
        p.fd = -1;
        --open;
      }
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    while (waitpid(children[i], &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1 ||
                                          WEXITSTATUS(status) == 123);
    if (!ok && outcome.error.empty()) {
      outcome.error = Quote(stages[i]) + " ended with status " + std::to_string(status);
    }
  }
  outcome.seconds = Since(start);
  if (!errors.empty() && outcome.error.empty()) outcome.error = errors.substr(0, 500);
  outcome.items = Split(text, separator);
  return outcome;
}

struct Stats {
  double median = 0, min = 0, max = 0;
};

Stats Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

struct Side {
  Side(std::string name, std::function<Outcome()> command, double limit = 0, bool present = true)
      : label(std::move(name)), run(std::move(command)), target(limit), available(present) {}

  std::string label;
  std::function<Outcome()> run;
  // Highest allowed ratio of Tarnwick's median to this side's; 0 for none.
  double target;
  bool available;
  std::vector<double> seconds;
  bool wrong = false;
};

struct Case {
  std::string name;
  Items expected;           // sorted
  std::vector<Side> sides;  // Tarnwick's first
};

int mismatches = 0;
int missedTargets = 0;

// Reports, once per side and case, a result that differs from the expected one.
void Check(Case& c, Side& side, Outcome& outcome) {
  std::sort(outcome.items.begin(), outcome.items.end());
  if (!outcome.error.empty()) {
    if (!side.wrong) {
      std::fprintf(stderr, "\n*** FAILED: %s, %s: %s\n", c.name.c_str(), side.label.c_str(),
                   outcome.error.c_str());
    }
    side.wrong = true;
    ++mismatches;
    return;
  }
  if (outcome.items == c.expected) return;
  ++mismatches;
  if (side.wrong) return;
  side.wrong = true;
  Items missing, extra;
  std::set_difference(c.expected.begin(), c.expected.end(), outcome.items.begin(),
                      outcome.items.end(), std::back_inserter(missing));
  std::set_difference(outcome.items.begin(), outcome.items.end(), c.expected.begin(),
                      c.expected.end(), std::back_inserter(extra));
  std::fprintf(stderr, "\n*** MISMATCH: %s, %s: %zu expected items missing, %zu unexpected\n",
               c.name.c_str(), side.label.c_str(), missing.size(), extra.size());
  for (std::size_t i = 0; i < std::min<std::size_t>(missing.size(), 5); ++i) {
    std::fprintf(stderr, "    missing: %s\n", missing[i].c_str());
  }
  for (std::size_t i = 0; i < std::min<std::size_t>(extra.size(), 5); ++i) {
    std::fprintf(stderr, "    extra:   %s\n", extra[i].c_str());
  }
}

// One untimed round, then reps rounds; each round runs every side once, starting with a
// different side each time.
void Measure(Case& c, int reps) {
  std::fprintf(stderr, "  %s\n", c.name.c_str());
  const std::size_t n = c.sides.size();
  for (int round = -1; round < reps; ++round) {
    for (std::size_t k = 0; k < n; ++k) {
      Side& side = c.sides[(k + static_cast<std::size_t>(round + 1)) % n];
      if (!side.available) continue;
      Outcome outcome = side.run();
      Check(c, side, outcome);
      if (round >= 0) side.seconds.push_back(outcome.seconds);
    }
  }
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 0.1 ? "%.2f" : "%.1f", seconds * 1000);
  return text;
}

void PrintCase(const Case& c) {
  const Side& ours = c.sides.front();
  bool first = true;
  for (const Side& side : c.sides) {
    std::string ratio, target, verdict;
    std::string median = "-", spread = "not installed";
    if (side.available) {
      const Stats s = Summarise(side.seconds);
      median = Milliseconds(s.median);
      spread = Milliseconds(s.min) + " – " + Milliseconds(s.max);
      if (&side != &ours) {
        // Both sides ran once in every round, next to each other: the ratio of each round's
        // pair, and their median, do not drift with the machine's load.
        std::vector<double> ratios;
        for (std::size_t i = 0; i < side.seconds.size(); ++i) {
          ratios.push_back(ours.seconds[i] / side.seconds[i]);
        }
        const double r = Summarise(ratios).median;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", r);
        ratio = text;
        if (side.target > 0) {
          std::snprintf(text, sizeof text, "≤ %.1f", side.target);
          target = text;
          verdict = r <= side.target ? "met" : "**missed**";
          if (r > side.target) ++missedTargets;
        }
      }
      if (side.wrong) verdict = "**WRONG RESULT**";
    }
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", first ? c.name.c_str() : "",
                side.label.c_str(), median.c_str(), spread.c_str(), ratio.c_str(), target.c_str(),
                verdict.c_str());
    first = false;
  }
}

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
  const auto start = Clock::now();
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  const std::unique_ptr<char, Free> buffer(
      static_cast<char*>(std::aligned_alloc(4096, static_cast<std::size_t>(ScanBlockSize))));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    outcome.error = std::strerror(errno);
    return outcome;
  }
  while (read(fd, buffer.get(), ScanBlockSize) > 0) {
  }
  close(fd);
  outcome.seconds = Since(start);
  return outcome;
}

std::string FirstLine(const std::vector<std::string>& argv) {
  Outcome o = RunPipeline({argv}, '\n');
  return o.items.empty() ? "?" : o.items.front();
}

std::string CpuName() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = "/tmp/tarnwick-corpus";
  int reps = 11;
  bool strict = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--corpus" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--reps" && i + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--strict") {
      strict = true;
    } else {
      std::fprintf(stderr, "usage: %s [--corpus FOLDER] [--reps N] [--strict]\n", argv[0]);
      return 64;
    }
  }
  {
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
  if (stamp != corpus::Stamp) {
    std::fprintf(stderr, "tarnwick_bench: %s holds no complete corpus of this version\n",
                 root.c_str());
    return 64;
  }
  const std::string tree = root + "/" + std::string(corpus::TreeFolder);
  const std::string large = root + "/" + std::string(corpus::LargeFile);
  const std::string expected = root + "/" + std::string(corpus::ExpectedFolder) + "/";
  auto expect = [&](const std::string& name) {
    Items items = ReadLines(expected + name);
    for (std::string& item : items) item = tree + "/" + item;
    std::sort(items.begin(), items.end());
    return items;
  };

  TFindFile finder(nullptr);
  finder.SetFileAttr({});
  finder.SetInSubFolders(true);
  finder.SetPath(tree);
  finder.SetFileMask("*.txt");
  if (finder.Path() != tree + "/") {
    std::fprintf(stderr, "tarnwick_bench: the collector did not take %s\n", tree.c_str());
    return 64;
  }

  const bool haveRg = InPath("rg");
  const bool haveUgrep = InPath("ugrep");
  std::vector<Case> cases;

  Case listing{"listing", expect(std::string(corpus::ListedFiles)), {}};
  listing.name = "listing " + std::to_string(listing.expected.size()) + " files";
  listing.sides.push_back({"Tarnwick TFindFile", [&] {
                             return Guarded([&](Items& items) {
                               const TStringList& files = finder.CollectFiles();
                               items.assign(files.begin(), files.end());
                             });
                           }});
  const std::vector<std::string> findCommand = {"find",  tree, "-name",  ".*",    "-prune", "-o",
                                                "-type", "f",  "-iname", "*.txt", "-print0"};
  listing.sides.push_back({"find -iname '*.txt', hidden pruned",
                           [=] { return RunPipeline({findCommand}, '\0'); }, 1.2});
  cases.push_back(std::move(listing));

  // The files to search: the collector's list, in its order, also handed to the tools.
  const TStringList files = finder.CollectFiles();
  const std::string listFile = root + "/files.lst";
  WriteNulList(listFile, files);
  std::uint64_t totalBytes = 0;
  for (const std::string& file : files) {
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) totalBytes += static_cast<std::uint64_t>(st.st_size);
  }

  struct Tool {
    std::string name;
    std::vector<std::string> options;  // before -i and the pattern
    bool available;
    double target;
  };
  const std::vector<Tool> tools = {
      {"grep", {"grep", "-lF", "--null"}, true, 1.0},
      {"rg", {"rg", "-lF", "-j1", "--null"}, haveRg, 1.5},
      {"ugrep", {"ugrep", "-lF", "-J1", "--null"}, haveUgrep, 0},
  };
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
      c.expected =
          expect((two ? std::string(corpus::BothWords) : std::string(corpus::FirstWord)) + suffix);
      c.name = "search " + words + (caseSensitive ? ", case-sensitive" : ", any case") + " (" +
               std::to_string(c.expected.size()) + " hits)";
      c.sides.push_back(
          {two ? "Tarnwick FindTextInFile ×2" : "Tarnwick FindTextInFile",
           [&files, two, caseSensitive] {
             return Guarded([&](Items& items) {
               for (const std::string& file : files) {
                 bool hit = FindTextInFile(file, corpus::FirstWord, caseSensitive) >= 0;
                 // The program scans a file once for every string in use.
                 if (two) {
                   hit = (FindTextInFile(file, corpus::SecondWord, caseSensitive) >= 0) && hit;
                 }
                 if (hit) items.push_back(file);
               }
             });
           }});
      for (const Tool& tool : tools) {
        const std::vector<std::string> xargsFile = {"xargs", "-0", "-r", "-a", listFile};
        const std::vector<std::string> xargsPipe = {"xargs", "-0", "-r"};
        std::vector<std::vector<std::string>> stages = {
            toolStage(tool, caseSensitive, corpus::FirstWord, xargsFile)};
        if (two) stages.push_back(toolStage(tool, caseSensitive, corpus::SecondWord, xargsPipe));
        Side side{toolLabel(tool, caseSensitive, two),
                  [stages] { return RunPipeline(stages, '\0'); }, tool.target, tool.available};
        c.sides.push_back(std::move(side));
      }
      cases.push_back(std::move(c));
    }
  }

  for (const bool caseSensitive : {true, false}) {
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
                         Outcome o = RunPipeline({grep}, '\n');
                         // A count of 0 is the answer "not found".
                         if (o.items.size() == 1 && o.items[0] == "0") o.items.clear();
                         return o;
                       }});
    cases.push_back(std::move(c));
  }

  // Warm the page cache with every searched byte.
  std::fprintf(stderr, "tarnwick_bench: warming the cache, then %d rounds per case\n", reps);
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& file : files) (void)ReadOnly(file);
    (void)ReadOnly(large);
  }
  for (Case& c : cases) Measure(c, reps);

  utsname host{};
  uname(&host);
  std::printf(
      "\nTimes in ms, median and min – max of %d runs each, on the warm page cache; "
      "ratio = median over the rounds of Tarnwick's time ÷ that command's time in the same "
      "round (below 1: Tarnwick is faster).\n",
      reps);
  std::printf(
      "Corpus: %zu listed files of %.1f MiB and a 1 GiB file; tools run with LC_ALL=C, "
      "single-threaded, on the collector's file list through xargs -0. Every run of "
      "every command was checked against the corpus's expected paths.\n",
      files.size(), static_cast<double>(totalBytes) / (1 << 20));
  std::printf("Machine: %s, %ld CPUs, Linux %s; %s; %s; %s.\n\n", CpuName().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN), host.release, FirstLine({"grep", "--version"}).c_str(),
              haveRg ? FirstLine({"rg", "--version"}).c_str() : "no rg",
              haveUgrep ? FirstLine({"ugrep", "--version"}).c_str() : "no ugrep");
  std::printf("| Case | Command | Median | Min – max | Ratio | Target | |\n");
  std::printf("|---|---|---:|---:|---:|---:|---|\n");
  for (const Case& c : cases) PrintCase(c);
  std::printf("\n");
  if (mismatches > 0) {
    std::printf("*** %d runs gave a wrong result: see above. ***\n", mismatches);
    return 1;
  }
  if (missedTargets > 0) std::printf("%d targets missed.\n", missedTargets);
  return strict && missedTargets > 0 ? 2 : 0;
}
