#include "platform/ui/ListBox.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "platform/ui/PathListModel.h"
#include "platform/ui/WidestText.h"

// Draws the entries as the style does, every one of the same size.
class TRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetRowSize(QSize size) {
    if (size == size_) return;
    size_ = size;
    emit sizeHintChanged(QModelIndex());
  }
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return size_;
  }
  // The size the style gives the entry on its own.
  [[nodiscard]] QSize OwnSize(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  QSize size_;
};

TListBox::TListBox(QWidget* parent)
    : QListView(parent), model_(new TPathListModel(this)), delegate_(new TRowDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TListBox::Assign(std::vector<std::string> paths) {
  model_->Assign(std::move(paths));
  MeasureRows();
}

int TListBox::Count() const {
  return static_cast<int>(model_->Paths().size());
}

const std::vector<std::string>& TListBox::Paths() const {
  return model_->Paths();
}

int TListBox::ItemIndex() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TListBox::MeasureRows() {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int width = 0;
  for (int row : WidestTextCandidates(model_->Paths(), QFontMetricsF(option.font))) {
    width = std::max(width, delegate_->OwnSize(option, model_->index(row)).width());
  }
  // The height of one line of the font, also where a name needs a taller fallback font.
  QStyleOptionViewItem line = option;
  line.text = QStringLiteral("X");
  line.features |= QStyleOptionViewItem::HasDisplay;
  delegate_->SetRowSize(
      {width, style()->sizeFromContents(QStyle::CT_ItemViewItem, &line, {}, this).height()});
}

void TListBox::mousePressEvent(QMouseEvent* event) {
  // Only the primary button selects.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  pressedOnEntry_ = indexAt(event->position().toPoint()).isValid();
  if (pressedOnEntry_) {
    QListView::mousePressEvent(event);
    return;
  }
  // Below the entries a press only takes the focus: the selection stays.
  setFocus(Qt::MouseFocusReason);
  event->accept();
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !std::exchange(pressedOnEntry_, false)) {
    event->accept();
    return;
  }
  QListView::mouseReleaseEvent(event);
  emit Click();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  // The release that ends a double-click is no click of its own.
  pressedOnEntry_ = false;
  QListView::mouseDoubleClickEvent(event);
  emit DblClick();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
  const int selected = ItemIndex();
  const QModelIndex current = currentIndex();
  QListView::keyPressEvent(event);
  const int now = ItemIndex();
  if (now >= 0 && (now != selected || currentIndex() != current)) emit Click();
}

void TListBox::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) MeasureRows();
}
