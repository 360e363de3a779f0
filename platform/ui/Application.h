#pragma once

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

// The application object: title, main window, the owned windows and the message loop.
class TApplication : public QObject {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  [[nodiscard]] const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  [[nodiscard]] QWidget* MainForm() const { return mainForm_; }
  void SetShowMainForm(bool show) { showMainForm_ = show; }
  [[nodiscard]] bool Terminated() const { return terminated_; }

  // Creates a window owned by the application. The reference holds the window from before
  // its construction starts, so that the construction can reach the window by it, and is
  // emptied again when the construction fails. The first window created becomes the main
  // window once its construction is complete.
  template <class T>
  T* CreateForm(T*& reference) {
    forms_.reserve(forms_.size() + 1);
    std::allocator<T> allocator;
    T* form = allocator.allocate(1);
    reference = form;
    try {
      std::construct_at(form);
    } catch (...) {
      reference = nullptr;
      allocator.deallocate(form, 1);
      throw;
    }
    // Storage from the allocator is ::operator new's, which a delete expression gives back.
    forms_.emplace_back(form);
    if (mainForm_ == nullptr) {
      mainForm_ = form;
      mainForm_->installEventFilter(this);
    }
    return form;
  }

  // Posts the quit request; the loop ends when it reaches it.
  void Terminate();
  // Minimizes the application: whoever answers minimized() (the tray icon) may hide the main
  // window; a main window still shown is then minimized on the taskbar.
  void Minimize();
  // Restores a minimized main window; nothing happens when it is not minimized.
  void Restore();

  // Shows the main window (unless switched off) and handles messages until terminated.
  void Run();
  // Destroys the owned windows, the last-created first.
  void DestroyForms();

  [[nodiscard]] const QStringList& Arguments() const { return arguments_; }

 signals:
  // The main window was minimized, or the application was asked to minimize.
  void minimized();

 protected:
  // Reports the main window's minimizing.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WatchTerminationSignals();

  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QSocketNotifier> signalNotifier_;
  std::string title_;
  QStringList arguments_;
  QPointer<QWidget> mainForm_;
  bool showMainForm_ = true;
  bool terminated_ = false;
  std::vector<std::unique_ptr<QWidget>> forms_;
};

// The one application object of the process.
[[nodiscard]] TApplication& Application();

// The default title: the executable's name cut before its first ".", every character after
// the first in lower case.
[[nodiscard]] std::string DefaultTitle(std::string_view executablePath);
