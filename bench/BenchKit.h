#pragma once

// What the benchmarks share: running the peers' command lines, the rounds that alternate the
// sides, the check of every run against the expected result, and the Markdown table.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
using Items = std::vector<std::string>;

// One run of one side: what it found, how long it took, or why it failed.
struct Outcome {
  Items items;
  double seconds = 0;
  std::string error;
};

// The options that the timing benchmarks share: a folder after its own flag, --reps N (at
// least 1) and --strict.
struct Options {
  std::string folder;
  int reps = 11;
  bool strict = false;
  bool help = false;  // --help was given
};
// Reads the arguments into options, which holds the defaults; false, with the usage on
// stderr, for --help and for anything else it does not know.
[[nodiscard]] bool ParseOptions(int argc, char** argv, std::string_view folderFlag,
                                Options& options);

[[nodiscard]] double Since(Clock::time_point start);
[[nodiscard]] Items ReadLines(const std::string& path);
void WriteNulList(const std::string& path, const Items& items);
[[nodiscard]] Items Split(std::string_view text, char separator);
// The corpus's expected list of that name below root, as paths below tree, sorted.
[[nodiscard]] Items Expected(const std::string& root, const std::string& tree,
                             std::string_view name);
// find's command for what the collector lists below tree: "*.txt" in any case, hidden files
// and folders left out, NUL-separated.
[[nodiscard]] std::vector<std::string> FindListing(const std::string& tree);
// Whether an executable of that name is on PATH.
[[nodiscard]] bool InPath(const std::string& name);

// Runs the commands as a pipeline with the C locale, stdin of the first from /dev/null, and
// gives what the last one wrote, split at separator. Exit codes 1 (no match) and 123 (xargs:
// some run had no match) count as success; anything on stderr does not.
[[nodiscard]] Outcome RunPipeline(const std::vector<std::vector<std::string>>& stages,
                                  char separator);
// The first line that a command prints, or "?".
[[nodiscard]] std::string FirstLine(const std::vector<std::string>& argv);
[[nodiscard]] std::string CpuName();

struct Stats {
  double median = 0, min = 0, max = 0;
};
[[nodiscard]] Stats Summarise(std::vector<double> values);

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

// Counts of wrong runs and missed targets, for the exit code.
struct Verdicts {
  int mismatches = 0;
  int missedTargets = 0;
};

// Reports, once per side and case, a result that differs from the expected one.
void Check(Case& c, Side& side, Outcome& outcome, Verdicts& verdicts);
// One untimed round, then reps rounds; each round runs every side once, starting with a
// different side each time.
void Measure(Case& c, int reps, Verdicts& verdicts);
// The median over the rounds of Tarnwick's time ÷ the side's time in the same round.
[[nodiscard]] double MedianRatio(const Case& c, const Side& side);
// What the times and the ratios mean, the table's header and one case's rows.
void PrintTimesNote(int reps);
void PrintTableHeader();
void PrintCase(const Case& c, Verdicts& verdicts);
// Reports wrong runs and missed targets; the exit code: 1 for a wrong run, 2 for a missed
// target when strict, else 0.
[[nodiscard]] int Finish(const Verdicts& verdicts, bool strict);

}  // namespace bench
