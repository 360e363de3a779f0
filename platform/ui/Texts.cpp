/*
 * Keeps raw path bytes under Qt::UserRole beside the decoded text, so a path reads back exactly as
 * added.
 */
#include "platform/ui/Texts.h"

#include <QByteArray>
#include <QFile>
#include <QListWidget>

void AddPathItem(QListWidget& list, const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  auto* item = new QListWidgetItem(QFile::decodeName(bytes), &list);
  item->setData(Qt::UserRole, bytes);
}

std::string PathItem(const QListWidget& list, int row) {
  // The row must exist: item() gives null for any other.
  return list.item(row)->data(Qt::UserRole).toByteArray().toStdString();
}

bool SelectedPath(const QListWidget& list, std::string& path) {
  const auto selected = list.selectedItems();
  if (list.count() == 0 || selected.isEmpty()) return false;
  // With several items selected, the first one reported counts.
  path = PathItem(list, list.row(selected.front()));
  return true;
}
