/*
 * Runs rival command lines over the same input, checks their results against a sorted expected
 * list and prints medians and ratios as a Markdown table. Measure drives a case: it calls the run
 * function of each available side, hands the Outcome to Check and stores the time in the side.
 * PrintCase reads those times through Summarise and MedianRatio, so Measure has to come first. One
 * Verdicts object collects counts from both Check and PrintCase, and Finish turns it into the exit
 * code, so Finish belongs at the end.
 */
#include "bench/BenchKit.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bench/CorpusLayout.h"

namespace bench {

bool ParseOptions(int argc, char** argv, std::string_view folderFlag, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == folderFlag && i + 1 < argc) {
      options.folder = argv[++i];
    } else if (arg == "--reps" && i + 1 < argc) {
      // atoi gives 0 for text that is no number, so "--reps abc" and "--reps 0" both end up as one
      // round.
      options.reps = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--strict") {
      options.strict = true;
    } else {
      std::fprintf(stderr, "usage: %s [%.*s FOLDER] [--reps N] [--strict]\n", argv[0],
                   static_cast<int>(folderFlag.size()), folderFlag.data());
      // Both --help and a bad argument return false; this flag lets the caller tell them apart. A
      // "--reps" without a value lands here too.
      options.help = arg == "--help";
      return false;
    }
  }
  return true;
}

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
  // NUL cannot occur in a path, so even a name with a line break stays one item.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& item : items) out << item << '\0';
}

// Empty pieces are dropped: "a::b:" split at ':' gives "a" and "b", and a list that ends with its
// separator gets no empty last item.
Items Split(std::string_view text, char separator) {
  Items items;
  while (!text.empty()) {
    const auto end = text.find(separator);
    if (end != 0) items.emplace_back(text.substr(0, end));
    // The break must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed
    // and the loop would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return items;
}

Items Expected(const std::string& root, const std::string& tree, std::string_view name) {
  Items items =
      ReadLines(root + "/" + std::string(corpus::ExpectedFolder) + "/" + std::string(name));
  for (std::string& item : items) item = tree + "/" + item;
  // Check compares with a sorted result and runs set_difference, which needs both lists in the
  // same order.
  std::sort(items.begin(), items.end());
  return items;
}

std::vector<std::string> FindListing(const std::string& tree) {
  // The prune test stands first, so find neither prints a hidden entry nor enters a hidden folder.
  return {"find", tree, "-name", ".*", "-prune", "-o", "-type", "f", "-iname", "*.txt", "-print0"};
}

bool InPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  for (const std::string& folder : Split(path == nullptr ? "/usr/bin:/bin" : path, ':')) {
    if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

namespace {

std::string Quote(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& arg : argv) {
    if (!text.empty()) text += ' ';
    const bool plain = arg.find_first_of(" '*?\\\"$") == std::string::npos && !arg.empty();
    text += plain ? arg : "'" + arg + "'";
  }
  return text;
}

}  // namespace

Outcome RunPipeline(const std::vector<std::vector<std::string>>& stages, char separator) {
  Outcome outcome;
  // The children see these two variables and nothing else of the caller's environment. env points
  // into these strings, so envText must not change while env is in use.
  std::vector<std::string> envText = {"LC_ALL=C", "PATH=/usr/local/bin:/usr/bin:/bin"};
  std::vector<char*> env;
  for (std::string& e : envText) env.push_back(e.data());
  env.push_back(nullptr);

  int out[2], err[2];
  // Close-on-exec keeps stray pipe ends out of the children; an inherited write end would hold a
  // pipe open and its reader would wait for the end forever. The copies that dup2 makes as 0, 1
  // and 2 do not carry the flag.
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
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. If the parent kept link[1], the next stage would never
    // see the end of its input.
    close(input);
    if (!last) close(link[1]);
    input = last ? -1 : link[0];
    if (rc != 0) {
      outcome.error = "cannot start " + stages[i][0] + ": " + std::strerror(rc);
      break;
    }
    children.push_back(pid);
  }
  // Still open only when the loop stopped early; closing it leaves the stages already started
  // without a reader.
  if (input >= 0) close(input);
  // Without closing the parent's write ends, the read loop below would never reach the end of
  // either pipe.
  close(out[1]);
  close(err[1]);

  std::string text, errors;
  // Both pipes are watched together: reading one to its end first could block for good once a
  // child has filled the other.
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
        // poll skips negative descriptors, so a finished pipe can keep its place in the array.
        p.fd = -1;
        --open;
      }
    }
  }
  // The spawn loop stops at its first failure, so children[i] always belongs to stages[i].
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
  // Taken after the last child has ended but before Split, so the time covers starting, reading
  // and waiting, not the parsing.
  outcome.seconds = Since(start);
  if (!errors.empty() && outcome.error.empty()) outcome.error = errors.substr(0, 500);
  outcome.items = Split(text, separator);
  return outcome;
}

// Takes a copy because it sorts; values must not be empty. For {4, 1, 3, 2} the median is (2 + 3)
// / 2 = 2.5.
Stats Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

void Check(Case& c, Side& side, Outcome& outcome, Verdicts& verdicts) {
  std::sort(outcome.items.begin(), outcome.items.end());
  if (!outcome.error.empty()) {
    if (!side.wrong) {
      std::fprintf(stderr, "\n*** FAILED: %s, %s: %s\n", c.name.c_str(), side.label.c_str(),
                   outcome.error.c_str());
    }
    side.wrong = true;
    ++verdicts.mismatches;
    return;
  }
  if (outcome.items == c.expected) return;
  // Counts every wrong run, while the details below appear only for the side's first one.
  ++verdicts.mismatches;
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

void Measure(Case& c, int reps, Verdicts& verdicts) {
  std::fprintf(stderr, "  %s\n", c.name.c_str());
  const std::size_t n = c.sides.size();
  for (int round = -1; round < reps; ++round) {
    for (std::size_t k = 0; k < n; ++k) {
      // The start moves on by one each round: with three sides, round -1 starts at side 0, round 0
      // at side 1 and round 1 at side 2.
      Side& side = c.sides[(k + static_cast<std::size_t>(round + 1)) % n];
      if (!side.available) continue;
      Outcome outcome = side.run();
      Check(c, side, outcome, verdicts);
      // A wrong run is stored as well, so index i means the same round on every available side,
      // which MedianRatio relies on.
      if (round >= 0) side.seconds.push_back(outcome.seconds);
    }
  }
}

namespace {

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 0.1 ? "%.2f" : "%.1f", seconds * 1000);
  return text;
}

}  // namespace

double MedianRatio(const Case& c, const Side& side) {
  // Both sides ran once in every round, next to each other: the ratio of each round's pair,
  // and their median, do not drift with the machine's load.
  const Side& ours = c.sides.front();
  std::vector<double> ratios;
  for (std::size_t i = 0; i < side.seconds.size() && i < ours.seconds.size(); ++i) {
    // Times of 2 and 3 against 4 and 4 give 0.5 and 0.75, hence a result of 0.625.
    ratios.push_back(ours.seconds[i] / side.seconds[i]);
  }
  return ratios.empty() ? 0 : Summarise(ratios).median;
}

void PrintTimesNote(int reps) {
  std::printf(
      "\nTimes in ms, median and min – max of %d runs each, on the warm page cache; "
      "ratio = median over the rounds of Tarnwick's time ÷ that command's time in the same "
      "round (below 1: Tarnwick is faster).\n",
      reps);
}

int Finish(const Verdicts& verdicts, bool strict) {
  if (verdicts.mismatches > 0) {
    std::printf("*** %d runs gave a wrong result: see above. ***\n", verdicts.mismatches);
    return 1;
  }
  if (verdicts.missedTargets > 0) std::printf("%d targets missed.\n", verdicts.missedTargets);
  return strict && verdicts.missedTargets > 0 ? 2 : 0;
}

void PrintTableHeader() {
  std::printf("| Case | Command | Median | Min – max | Ratio | Target | |\n");
  std::printf("|---|---|---:|---:|---:|---:|---|\n");
}

void PrintCase(const Case& c, Verdicts& verdicts) {
  const Side& ours = c.sides.front();
  bool first = true;
  for (const Side& side : c.sides) {
    std::string ratio, target, verdict;
    std::string median = "-", spread = "not installed";
    if (side.available) {
      const Stats s = Summarise(side.seconds);
      median = Milliseconds(s.median);
      spread = Milliseconds(s.min) + " – " + Milliseconds(s.max);
      // Compares addresses, so the loop has to go by reference; the first side gets no ratio to
      // itself.
      if (&side != &ours) {
        const double r = MedianRatio(c, side);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", r);
        ratio = text;
        if (side.target > 0) {
          std::snprintf(text, sizeof text, "≤ %.1f", side.target);
          target = text;
          // The unrounded ratio decides: 0.503 against a target of 0.5 prints as 0.50 and still
          // counts as missed.
          verdict = r <= side.target ? "met" : "**missed**";
          if (r > side.target) ++verdicts.missedTargets;
        }
      }
      // Replaces the verdict in the row only; a missed target has already been counted above.
      if (side.wrong) verdict = "**WRONG RESULT**";
    }
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", first ? c.name.c_str() : "",
                side.label.c_str(), median.c_str(), spread.c_str(), ratio.c_str(), target.c_str(),
                verdict.c_str());
    first = false;
  }
}

std::string FirstLine(const std::vector<std::string>& argv) {
  // Split drops empty lines, so this is the first line with text. An error in the outcome is
  // ignored as long as there is output.
  Outcome o = RunPipeline({argv}, '\n');
  return o.items.empty() ? "?" : o.items.front();
}

std::string CpuName() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    // The + 2 skips the colon and the one blank after it.
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "?";
}

}  // namespace bench
