#pragma once

// Beside the form fixtures: the windows made by the application object as the program makes
// them, a recorder for the shell's open requests, and answering a real message box.

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QUrl>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/viewAbout.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneInstance.h"
#include "platform/ui/Shell.h"
#include "tests/app/FormFixtures.h"

namespace apptest {

// The main window (and, when asked, the about window) created by the application object, the
// first as its main window; both are destroyed at the end of the scope.
class Windows {
 public:
  explicit Windows(bool withAbout = false) {
    Application().CreateForm(Form1);
    if (withAbout) Application().CreateForm(AboutBox);
  }
  ~Windows() {
    Application().DestroyForms();
    Form1 = nullptr;
    AboutBox = nullptr;
    ReleaseInstanceMutex();
  }
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  TForm1* operator->() const { return Form1; }
  TForm1& operator*() const { return *Form1; }
};

// Records the shell's open requests instead of passing them on.
class ShellRecorder {
 public:
  ShellRecorder() {
    SetShellRecorder([this](const QUrl& url) { urls.push_back(url); });
  }
  ~ShellRecorder() { SetShellRecorder(nullptr); }
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;

  std::vector<QUrl> urls;
};

inline QStringList Texts(const std::vector<TShownBox>& boxes) {
  QStringList texts;
  for (const TShownBox& box : boxes) texts << QString::fromStdString(box.Text);
  return texts;
}

// What a real message box showed.
struct SeenBox {
  bool Shown = false;
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Answers the next real message box by clicking button; seen records what it showed, and
// also runs while it is up.
inline void AnswerNextBox(QMessageBox::StandardButton button, SeenBox& seen,
                          std::function<void()> also = {}) {
  formfixtures::AnswerModal([button, &seen, also](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      modal->close();
      return;
    }
    QAbstractButton* defaultButton = box->defaultButton();
    seen = {true,
            box->windowTitle(),
            box->text(),
            box->icon(),
            box->standardButtons(),
            defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton};
    if (also) also();
    if (QAbstractButton* pressed = box->button(button)) {
      QTest::mouseClick(pressed, Qt::LeftButton);
    } else {
      box->close();
    }
  });
}

// Appends the paths to the list's entries.
inline void AddPaths(TListBox& list, const std::vector<std::string>& paths) {
  std::vector<std::string> all = list.Paths();
  all.insert(all.end(), paths.begin(), paths.end());
  list.Assign(std::move(all));
}

inline QStringList PathsOf(const TListBox& list) {
  QStringList paths;
  for (int row = 0; row < list.Count(); ++row) paths << QString::fromStdString(list.Path(row));
  return paths;
}

// The texts that the list shows, in order.
inline QStringList ShownTexts(const TListBox& list) {
  QStringList texts;
  for (int row = 0; row < list.Count(); ++row)
    texts << list.model()->index(row, 0).data().toString();
  return texts;
}

// Selects the row as the program's own code does: no handler runs.
inline void SelectRow(TListBox& list, int row) {
  list.setCurrentIndex(list.model()->index(row, 0));
}

// Where the row lies in the list's viewport, scrolled into view.
inline QPoint RowCentre(TListBox& list, int row) {
  const QModelIndex index = list.model()->index(row, 0);
  list.scrollTo(index);
  return list.visualRect(index).center();
}

// A primary-button click on the row, as the user's goes.
inline void ClickRow(TListBox& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

}  // namespace apptest
