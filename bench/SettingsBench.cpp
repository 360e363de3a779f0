// Times the settings file at start and at exit, as the main window reads and writes it, on a
// settings file of 100 MiB: the start reads the nine values, the exit writes them back in one
// replacement of the file. Prints a Markdown table; the target is an exit that takes at most
// twice the time of a start.
//
//   tarnwick_settings_bench [--folder FOLDER] [--reps N] [--strict]
//
// The file is made in a new folder below FOLDER (default /tmp) and removed afterwards.
// --strict gives exit code 2 when the target is missed.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "bench/BenchKit.h"
#include "platform/runtime/IniFile.h"

namespace {

constexpr std::size_t FileSize = std::size_t{100} << 20;
constexpr double Target = 2.0;

// 100 MiB of lines that the program does not know, then its own three sections.
std::string Contents() {
  const std::string_view line = "Line0123456789=some value of junk text\n";
  std::string text = "[Junk]\n";
  text.reserve(FileSize + 512);
  while (text.size() < FileSize) text += line;
  text +=
      "[General]\nUseSubFolders=0\nFileMask=big*\nInitialFolder=/big/\n[TextSearch1]\n"
      "TextToFind=x\nCaseSensitive=0\nPartialMatching=0\n[TextSearch2]\nTextToFind=y\n"
      "CaseSensitive=0\nPartialMatching=0\n";
  return text;
}

double Milliseconds(bench::Clock::time_point start) {
  return bench::Since(start) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options options{"/tmp"};
  if (!bench::ParseOptions(argc, argv, "--folder", options)) return options.help ? 0 : 64;
  const std::string& parent = options.folder;
  std::string folder = parent + "/tarnwick-settings-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "tarnwick_settings_bench: cannot make a folder in %s\n", parent.c_str());
    return 64;
  }
  const std::string path = folder + "/tarnwick.ini";
  std::ofstream(path, std::ios::binary) << Contents();

  // One round first, so that every timed round finds the file in the page cache.
  std::vector<double> starts, exits, ratios;
  bool correct = true;
  for (int round = 0; round <= options.reps; ++round) {
    auto clock = bench::Clock::now();
    TSearchSettings settings = ReadSearchSettings(TIniFile(path));
    const double start = Milliseconds(clock);
    // Each exit changes a value, as a user's session does.
    settings.Search1.TextToFind = "round " + std::to_string(round);
    clock = bench::Clock::now();
    TIniFile ini(path);
    WriteSearchSettings(ini, settings);
    const double exit = Milliseconds(clock);
    correct = correct &&
              ReadSearchSettings(TIniFile(path)).Search1.TextToFind == settings.Search1.TextToFind;
    if (round == 0) continue;
    starts.push_back(start);
    exits.push_back(exit);
    ratios.push_back(exit / start);
  }
  struct stat st {};
  const double mib = stat(path.c_str(), &st) == 0 ? double(st.st_size) / (1 << 20) : 0;
  unlink(path.c_str());
  rmdir(folder.c_str());

  const double ratio = bench::Summarise(ratios).median;
  const bench::Stats start = bench::Summarise(starts);
  const bench::Stats exit = bench::Summarise(exits);
  const bool met = ratio <= Target;
  std::printf(
      "Times in ms, median and min – max of %d runs, on a settings file of %.1f MiB in %s.\n\n",
      options.reps, mib, parent.c_str());
  std::printf("| Case | Median | Min – max | Ratio | Target | |\n|---|---:|---:|---:|---:|---|\n");
  std::printf("| start: nine values read | %.1f | %.1f – %.1f |  |  |  |\n", start.median,
              start.min, start.max);
  std::printf(
      "| exit: nine values written, one replacement | %.1f | %.1f – %.1f | %.2f | ≤ %.1f | %s |\n",
      exit.median, exit.min, exit.max, ratio, Target, met ? "met" : "missed");
  if (!correct) {
    std::fprintf(stderr, "tarnwick_settings_bench: a start did not read what the exit wrote\n");
    return 1;
  }
  return options.strict && !met ? 2 : 0;
}
