#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

// The entries of a list of file paths: each path's exact bytes, kept once; the view shows
// them decoded (QFile::decodeName).
class TPathListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // Replaces every entry by paths, in their order: one reset for the views.
  void Assign(std::vector<std::string> paths);

  [[nodiscard]] const std::vector<std::string>& Paths() const { return paths_; }

  [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The decoded path as the display text; nothing for any other role.
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> paths_;
};
