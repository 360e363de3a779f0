#pragma once

#include <QListView>
#include <cstddef>
#include <string>
#include <vector>

class TPathListModel;
class TRowDelegate;

// A list box of file paths: one entry per path in the given order, shown decoded, the path's
// bytes kept as they are. One entry can be selected, by the primary mouse button or the
// keyboard; every entry has one height; the scroll bars show when the entries are taller
// or the widest of them is wider than the box.
class TListBox : public QListView {
  Q_OBJECT

 public:
  explicit TListBox(QWidget* parent = nullptr);

  // Replaces the entries by paths, in their order, as one change for the views and the
  // accessibility bridge; nothing is selected afterwards.
  void Assign(std::vector<std::string> paths);
  void Clear() { Assign({}); }

  [[nodiscard]] int Count() const;
  [[nodiscard]] const std::vector<std::string>& Paths() const;
  [[nodiscard]] const std::string& Path(int row) const {
    return Paths()[static_cast<std::size_t>(row)];
  }
  // The selected entry's row, or -1 when none is selected.
  [[nodiscard]] int ItemIndex() const;

 signals:
  // A primary-button click on an entry, also on the one already selected, or an entry
  // selected by the keyboard.
  void Click();
  // A primary-button double-click anywhere in the box, the blank part below the entries
  // included.
  void DblClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Gives every entry the height of one line and the width of the widest.
  void MeasureRows();

  TPathListModel* model_;
  TRowDelegate* delegate_;
  // The primary button went down on an entry: its release is a click.
  bool pressedOnEntry_ = false;
};
