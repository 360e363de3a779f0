/*
 * Serves raw path bytes to Qt views, decoding a path only when its text is asked for.
 */
#include "platform/ui/PathListModel.h"

#include <QFile>

void TPathListModel::Assign(std::vector<std::string> paths) {
  beginResetModel();
  paths_ = std::move(paths);
  endResetModel();
}

int TPathListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is an entry, and entries of a flat list have no children.
  return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant TPathListModel::data(const QModelIndex& index, int role) const {
  // The row must be checked before the unchecked vector access below.
  if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const std::string& path = paths_[static_cast<std::size_t>(index.row())];
  return QFile::decodeName(
      QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}
