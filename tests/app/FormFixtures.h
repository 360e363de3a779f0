#pragma once

// Fixtures for the main window's tests: a private runtime folder for the instance lock, a
// settings file of the test's own, message boxes answered and recorded, and a modal window
// answered from inside its own loop.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "app/Unit1.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/AnswerModal.h"
#include "tests/support/Fixtures.h"

namespace formfixtures {

// The instance lock and its channel go to a private folder (mode 0700), so that no other
// run of the tests counts as another copy.
class PrivateRuntimeDir {
 public:
  PrivateRuntimeDir() {
    if (dir_.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  }
  [[nodiscard]] bool IsValid() const { return dir_.isValid(); }

 private:
  QTemporaryDir dir_;
};

// While this lives the settings file is <temporary folder>/tarnwick.ini. Destroy every form
// before it, as a form writes the file when it goes.
class ScopedSettings {
 public:
  ScopedSettings() { SetSettingsPathOverride(Path()); }
  // Starts with a file of these bytes.
  explicit ScopedSettings(const std::string& contents) : ScopedSettings() {
    fixtures::WriteFile(Path(), contents);
  }
  ~ScopedSettings() { SetSettingsPathOverride({}); }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

  [[nodiscard]] std::string Path() const { return dir_ / "tarnwick.ini"; }
  [[nodiscard]] std::string Folder() const { return dir_.Path(); }
  [[nodiscard]] QByteArray Contents() const {
    return QByteArray::fromStdString(fixtures::ReadWholeFile(Path()));
  }

 private:
  fixtures::TempDir dir_;
};

// While this lives, message boxes are recorded and answered from the list (IDOK once it is
// used up).
class BoxAnswers {
 public:
  explicit BoxAnswers(QList<int> answers = {}) : answers_(std::move(answers)) {
    SetMessageBoxAnswerer([this](const TShownBox& box) {
      shown.push_back(box);
      return answers_.isEmpty() ? IDOK : answers_.takeFirst();
    });
  }
  ~BoxAnswers() { SetMessageBoxAnswerer(nullptr); }
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;

  std::vector<TShownBox> shown;

 private:
  QList<int> answers_;
};

using fixtures::AnswerModal;

// Shows the form and makes it the active window, so that focus and shortcuts work.
[[nodiscard]] inline bool ShowActive(TForm1& form) {
  form.show();
  form.activateWindow();
  return QTest::qWaitForWindowActive(&form);
}

}  // namespace formfixtures
