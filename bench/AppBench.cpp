// Times the whole program as a user drives it: the real main window, offscreen, clicked as
// the user clicks (Refresh on step 1, Search on step 3 with one and with two words, up to the
// closing notice, which it answers), against find, grep and ripgrep on the same tree, side by
// side in one run, on the warm page cache. Every run of every side is checked against the
// tree's expected paths first; a wrong answer is reported and makes the exit code 1.
//
//   tarnwick_appbench [--reps N] [--strict] TREE_FOLDER...
//
// Each TREE_FOLDER is one that `tarnwick_corpus --tree N` wrote. --strict also gives exit
// code 2 when a target is missed. The peak memory is taken once, on the first tree, before
// anything else is loaded: give the largest tree first.

#include <sys/utsname.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "app/Unit1.h"
#include "bench/BenchKit.h"
#include "bench/CorpusLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/LocalText.h"
#include "platform/ui/PathLabel.h"
#include "platform/ui/WindowStyle.h"

using namespace bench;

namespace {

// Runs the event loop until done() holds, for at most ten seconds.
template <class Done>
bool ProcessUntil(Done done) {
  const auto start = Clock::now();
  while (!done()) {
    if (Since(start) > 10) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Notes the first paint that a widget gets from now on.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
  ~PaintWatch() override { widget_.removeEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &widget_ && event->type() == QEvent::Paint) painted = true;
    return false;
  }

 private:
  QWidget& widget_;
};

// Answers the next message box as soon as it shows, and notes when that was.
class NoticeAnswerer : public QObject {
 public:
  NoticeAnswerer() { qApp->installEventFilter(this); }
  ~NoticeAnswerer() override { qApp->removeEventFilter(this); }
  Clock::time_point shown{};
  QString text;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box != nullptr && event->type() == QEvent::Show && text.isEmpty()) {
      shown = Clock::now();
      text = box->text();
      QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
    }
    return false;
  }
};

// The window as the user leaves it before pressing Refresh.
void PrepareRefresh(TForm1& form, const std::string& tree) {
  form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet1);
  SetPathText(*form.ui.txtFolder, tree);
  form.ui.Edit3->setText(QStringLiteral("*"));
  form.ui.CheckBox1->setChecked(true);
  form.ui.Button2->setFocus();
  QCoreApplication::processEvents();
}

// From the click on Refresh until step 2 shows the filled list, painted; with the listed
// paths unless told not to copy them.
Outcome Refresh(TForm1& form, const std::string& tree, bool withItems = true) {
  Outcome outcome;
  PrepareRefresh(form, tree);
  PaintWatch watch(*form.ui.TextFileList->viewport());
  const auto start = Clock::now();
  form.ui.Button2->click();
  const bool painted = ProcessUntil([&] { return watch.painted; });
  outcome.seconds = Since(start);
  if (!painted) outcome.error = "the file list was not painted";
  if (form.ui.PageControl1->currentWidget() != form.ui.TabSheet4) outcome.error = "not on step 2";
  if (withItems) outcome.items = form.ui.TextFileList->Paths();
  return outcome;
}

// From the click on Search until the closing notice shows.
Outcome Search(TForm1& form, std::string_view first, std::string_view second) {
  Outcome outcome;
  form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet2);
  form.ui.Edit1->setText(FromLocal(first));
  form.ui.Edit2->setText(FromLocal(second));
  for (QCheckBox* box :
       {form.ui.CSensitive1, form.ui.PMatch1, form.ui.CSensitive2, form.ui.PMatch2}) {
    box->setChecked(true);
  }
  form.ui.Button1->setFocus();
  QCoreApplication::processEvents();
  NoticeAnswerer notice;
  const auto start = Clock::now();
  form.ui.Button1->click();
  outcome.seconds = std::chrono::duration<double>(notice.shown - start).count();
  if (!notice.text.startsWith(QLatin1String("Search Completed."))) {
    outcome.error = "closing notice: " + notice.text.toStdString();
  }
  outcome.items = form.ui.HitList->Paths();
  return outcome;
}

// The process's peak resident memory in bytes (VmHWM).
long long PeakMemory() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return 0;
}

struct Tree {
  std::string root;  // the corpus folder
  std::string tree;  // its tree of files
  std::size_t files = 0;
};

// The number of files in the tree, from its stamp.
std::size_t FileCount(const std::string& root) {
  std::ifstream in(root + "/" + std::string(corpus::StampFile));
  std::string stamp;
  std::getline(in, stamp);
  const std::string prefix = std::string(corpus::TreeStamp) + ", ";
  if (stamp.rfind(prefix, 0) != 0) return 0;
  return std::strtoull(stamp.c_str() + prefix.size(), nullptr, 10);
}

void Usage(FILE* to) {
  std::fprintf(to, "usage: tarnwick_appbench [--reps N] [--strict] TREE_FOLDER...\n");
}

// The offscreen platform's notes about window hints say nothing about the run.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 11;
  bool strict = false;
  std::vector<Tree> trees;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--reps" && i + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--strict") {
      strict = true;
    } else if (!arg.empty() && arg[0] != '-') {
      char* real = realpath(argv[i], nullptr);
      const std::size_t files = real != nullptr ? FileCount(real) : 0;
      if (files == 0) {
        std::fprintf(stderr, "tarnwick_appbench: %s holds no tree (run tarnwick_corpus --tree)\n",
                     argv[i]);
        std::free(real);
        return 64;
      }
      trees.push_back({real, std::string(real) + "/" + std::string(corpus::TreeFolder), files});
      std::free(real);
    } else {
      std::fprintf(stderr, "tarnwick_appbench: unknown argument '%s' (try --help)\n", argv[i]);
      return 64;
    }
  }
  if (trees.empty()) {
    Usage(stderr);
    return 64;
  }

  // A window of its own: offscreen, its settings file and instance lock in a private folder.
  char privateDir[] = "/tmp/tarnwick-appbench-XXXXXX";
  if (mkdtemp(privateDir) == nullptr) return 70;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_RUNTIME_DIR", privateDir, 1);
  SetSettingsPathOverride(std::string(privateDir) + "/tarnwick.ini");
  qInstallMessageHandler(QuietOffscreenNotes);
  TApplication application(argc, argv);
  UseWindowLook();
  Application().CreateForm(Form1);
  TForm1& form = *Form1;
  form.show();
  if (!ProcessUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); })) {
    std::fprintf(stderr, "tarnwick_appbench: the window did not show\n");
    return 70;
  }
  QCoreApplication::processEvents();

  // Peak memory above the empty window's, on the first tree, before any check data exists.
  const long long emptyPeak = PeakMemory();
  (void)Refresh(form, trees.front().tree, false);
  const std::size_t memoryListed = static_cast<std::size_t>(form.ui.TextFileList->Count());
  (void)Search(form, corpus::FirstWord, "");
  (void)Search(form, corpus::FirstWord, corpus::SecondWord);
  const long long fullPeak = PeakMemory();

  const bool haveRg = InPath("rg");
  const char* huge = "";
  Verdicts verdicts;
  std::vector<Case> cases;
  std::vector<std::pair<std::size_t, double>> refreshRatios;
  for (const Tree& t : trees) {
    const bool large = t.files >= 100000;
    const double refreshTarget = t.files >= 1000000 ? 2.5 : large ? 2.0 : 0;
    if (t.files >= 1000000) huge = " (the 1,000,000-file tree run on demand)";

    Case refresh{"", Expected(t.root, t.tree, corpus::ListedFiles), {}};
    refresh.name = "refresh, " + std::to_string(t.files) + " files (" +
                   std::to_string(refresh.expected.size()) + " listed)";
    refresh.sides.push_back(
        {"Tarnwick Button2Click, until painted", [&form, &t] { return Refresh(form, t.tree); }});
    const std::vector<std::string> find = FindListing(t.tree);
    refresh.sides.push_back({"find -iname '*.txt', hidden pruned",
                             [find] { return RunPipeline({find}, '\0'); }, refreshTarget});

    const std::vector<std::string> grep = {
        "grep", "-rlF", "--null", "--include=*.[tT][xX][tT]", "--exclude=.*", "--exclude-dir=.*"};
    // The second glob leaves hidden files and folders out: rg lets a matching glob bring back
    // a hidden file.
    const std::vector<std::string> rg = {
        "rg", "-lF", "--null", "--no-ignore", "-g", "*.[tT][xX][tT]", "-g", "!.*"};
    auto on = [&](std::vector<std::string> command, std::string_view word) {
      command.push_back("-e");
      command.emplace_back(word);
      command.push_back(t.tree);
      return command;
    };
    auto then = [](const std::string& tool, std::string_view word) {
      return std::vector<std::string>{"xargs", "-0",     "-r", tool,
                                      "-lF",   "--null", "-e", std::string(word)};
    };

    Case one{"", Expected(t.root, t.tree, std::string(corpus::FirstWord) + ".cs"), {}};
    one.name = "search " + std::string(corpus::FirstWord) + ", case-sensitive, " +
               std::to_string(t.files) + " files (" + std::to_string(one.expected.size()) +
               " hits)";
    one.sides.push_back({"Tarnwick Button1Click, until the notice",
                         [&form] { return Search(form, corpus::FirstWord, ""); }});
    const auto grepOne = on(grep, corpus::FirstWord);
    one.sides.push_back(
        {"grep -rlF", [grepOne] { return RunPipeline({grepOne}, '\0'); }, large ? 0.8 : 0});
    const auto rgOne = on(rg, corpus::FirstWord);
    one.sides.push_back({"rg -lF, default threads", [rgOne] { return RunPipeline({rgOne}, '\0'); },
                         large ? 1.5 : 0, haveRg});

    Case two{"", Expected(t.root, t.tree, std::string(corpus::BothWords) + ".cs"), {}};
    two.name = "search " + std::string(corpus::FirstWord) + " and " +
               std::string(corpus::SecondWord) + ", case-sensitive, " + std::to_string(t.files) +
               " files (" + std::to_string(two.expected.size()) + " hits)";
    two.sides.push_back({"Tarnwick Button1Click, until the notice",
                         [&form] { return Search(form, corpus::FirstWord, corpus::SecondWord); }});
    const std::vector<std::vector<std::string>> grepTwo = {grepOne,
                                                           then("grep", corpus::SecondWord)};
    two.sides.push_back({"grep -rlF, its list piped to grep -lF",
                         [grepTwo] { return RunPipeline(grepTwo, '\0'); }, large ? 0.8 : 0});
    const std::vector<std::vector<std::string>> rgTwo = {rgOne, then("rg", corpus::SecondWord)};
    two.sides.push_back({"rg -lF, default threads, its list piped to rg -lF",
                         [rgTwo] { return RunPipeline(rgTwo, '\0'); }, 0, haveRg});

    std::fprintf(stderr, "tarnwick_appbench: %s, %d rounds per case\n", t.tree.c_str(), reps);
    for (Case* c : {&refresh, &one, &two}) {
      Measure(*c, reps, verdicts);
      cases.push_back(std::move(*c));
    }
    refreshRatios.emplace_back(
        t.files, MedianRatio(cases[cases.size() - 3], cases[cases.size() - 3].sides[1]));
  }

  utsname host{};
  uname(&host);
  PrintTimesNote(reps);
  std::printf(
      "Tarnwick: the real main window, offscreen, its buttons clicked; refresh with the filter "
      "\"*\" and subfolders on, search with \"Case Sensitive\" and \"Partial Match\" on. "
      "The tools run with LC_ALL=C on the same tree%s. Every run of every side was checked "
      "against the tree's expected paths.\n",
      huge);
  std::printf("Machine: %s, %ld CPUs, Linux %s; %s; %s.\n\n", CpuName().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN), host.release, FirstLine({"grep", "--version"}).c_str(),
              haveRg ? FirstLine({"rg", "--version"}).c_str() : "no rg");
  PrintTableHeader();
  for (const Case& c : cases) PrintCase(c, verdicts);
  std::printf("\n");
  std::sort(refreshRatios.begin(), refreshRatios.end());
  for (std::size_t i = 1; i < refreshRatios.size(); ++i) {
    const auto& [smallFiles, smallRatio] = refreshRatios[i - 1];
    const auto& [files, ratio] = refreshRatios[i];
    if (files <= smallFiles) continue;
    const bool met = ratio <= smallRatio;
    if (!met) ++verdicts.missedTargets;
    std::printf("Refresh growth: %.2f x find at %zu files against %.2f x at %zu files: %s.\n",
                ratio, files, smallRatio, smallFiles, met ? "met (no worse)" : "**missed**");
  }
  const double perFile = memoryListed > 0 ? static_cast<double>(fullPeak - emptyPeak) /
                                                static_cast<double>(memoryListed)
                                          : 0;
  const bool memoryMet = perFile <= 500;
  if (!memoryMet && trees.front().files >= 100000) ++verdicts.missedTargets;
  std::printf(
      "Peak memory: empty window %.1f MiB; after a refresh of %zu listed files and both "
      "searches %.1f MiB: %.0f bytes per listed file (target ≤ 500: %s).\n\n",
      static_cast<double>(emptyPeak) / (1 << 20), memoryListed,
      static_cast<double>(fullPeak) / (1 << 20), perFile, memoryMet ? "met" : "**missed**");
  Application().DestroyForms();
  Form1 = nullptr;
  std::filesystem::remove_all(privateDir);
  return Finish(verdicts, strict);
}
