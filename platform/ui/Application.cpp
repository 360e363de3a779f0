#include "platform/ui/Application.h"

#include "platform/ui/LifecycleTrace.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QEvent>
#include <QFileInfo>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cctype>
#include <csignal>
#include <stdexcept>

namespace {

TApplication* instance = nullptr;
int signalPipe[2] = {-1, -1};

// Only async-signal-safe calls such as write are allowed here, so the handler just sends a byte;
// the notifier on the other end calls Terminate from the event loop.
void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

}  // namespace

std::string DefaultTitle(std::string_view executablePath) {
  const auto slash = executablePath.rfind('/');
  std::string name(slash == std::string_view::npos ? executablePath
                                                   : executablePath.substr(slash + 1));
  // Without a dot, find gives npos and the whole name stays; "/opt/MyApp.bin" becomes "Myapp".
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i) {
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return name;
}

TApplication& Application() {
  if (instance == nullptr) throw std::logic_error("no application object");
  return *instance;
}

TApplication::TApplication(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)) {
  instance = this;
  // Closing the last window does not end the loop by itself; the quit has to come through
  // Terminate.
  app_->setQuitOnLastWindowClosed(false);
  arguments_ = QCoreApplication::arguments();
  title_ =
      DefaultTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
  connect(app_.get(), &QGuiApplication::commitDataRequest, this, [this] { Terminate(); });
  WatchTerminationSignals();
}

TApplication::~TApplication() {
  // The windows go first because widgets need a living QApplication, and their destructors can
  // still call Application() until instance is cleared.
  DestroyForms();
  signalNotifier_.reset();
  instance = nullptr;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && watched == mainForm_ &&
      mainForm_->isMinimized()) {
    emit minimized();
  }
  return QObject::eventFilter(watched, event);
}

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
}

void TApplication::WatchTerminationSignals() {
  // The socket pair is created once and kept for the process. If that fails, no handlers are
  // installed and the signals keep their previous effect.
  if (signalPipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
    return;
  }
  signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  connect(signalNotifier_.get(), &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    [[maybe_unused]] const auto got = read(signalPipe[0], &byte, 1);
    Terminate();
  });
  // The handlers come last, so that a signal arriving now already finds an open descriptor and a
  // notifier.
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

void TApplication::Terminate() {
  // QCoreApplication::exit has no effect before the loop runs, so the zero timer lets a request
  // made before Run still end it. terminated_ therefore changes only when the timer fires, not
  // when Terminate returns.
  QTimer::singleShot(0, this, [this] {
    terminated_ = true;
    QCoreApplication::exit(0);
  });
}

void TApplication::Minimize() {
  if (!mainForm_ || terminated_ || mainForm_->isMinimized()) return;
  emit minimized();
  if (mainForm_->isVisible()) {
    mainForm_->setWindowState(mainForm_->windowState() | Qt::WindowMinimized);
  }
}

void TApplication::Restore() {
  // A window that is being taken down never comes back.
  if (mainForm_ && !terminated_ && mainForm_->isMinimized()) mainForm_->showNormal();
}

void TApplication::Run() {
  if (showMainForm_ && mainForm_) {
    mainForm_->show();
    TraceStep("main window shown");
  }
  // If a nested loop has already handled the quit request, exec would wait for one that has
  // passed.
  if (!terminated_) QCoreApplication::exec();
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
}
