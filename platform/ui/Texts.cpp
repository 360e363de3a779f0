/*
 * Converts between widget texts and byte strings, and keeps paths as exact bytes: a label in a
 * dynamic property, a list item in its UserRole data. Decoding can lose bytes that are not valid
 * in the locale, so paths are read back from the stored bytes where possible.
 */
#include "platform/ui/Texts.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>

std::string ToLocal(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

QString FromLocal(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

constexpr const char* PathBytesProperty = "pathBytes";

}  // namespace

void SetPathText(QLabel& label, const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  label.setText(QFile::decodeName(bytes));
  label.setProperty(PathBytesProperty, bytes);
}

std::string PathText(const QLabel& label) {
  // The kept bytes count while the label still shows them.
  const QByteArray bytes = label.property(PathBytesProperty).toByteArray();
  // After a plain setText the label no longer matches its kept bytes, so the shown text is encoded
  // instead; the same happens when no path was ever set.
  if (!bytes.isEmpty() && QFile::decodeName(bytes) == label.text()) return bytes.toStdString();
  return QFile::encodeName(label.text()).toStdString();
}

void AddPathItem(QListWidget& list, const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  auto* item = new QListWidgetItem(QFile::decodeName(bytes), &list);
  item->setData(Qt::UserRole, bytes);
}

// The row must exist: item() gives null outside the list, and the result is used unchecked.
std::string PathItem(const QListWidget& list, int row) {
  return list.item(row)->data(Qt::UserRole).toByteArray().toStdString();
}

// When this gives false, path is left as it was.
bool SelectedPath(const QListWidget& list, std::string& path) {
  const auto selected = list.selectedItems();
  if (list.count() == 0 || selected.isEmpty()) return false;
  path = PathItem(list, list.row(selected.front()));
  return true;
}

void ShowAtOnce(QWidget& control) {
  control.show();
  // repaint() draws now instead of waiting for the event loop, so the control appears even if long
  // work follows.
  control.repaint();
}
