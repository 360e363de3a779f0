#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>

// The folder tree from the root folder down, each folder read when the view first opens it.
// An item shows its folder's name decoded and keeps the folder's path as bytes (PathRole), so
// that a name which is not valid in the locale's encoding is listed and chosen like any other.
// Every folder is listed, hidden ones (names beginning with ".") too; a link to a folder is
// listed as a folder. One column; the single top item is the root folder "/".
class TFolderModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The folder's path as a QByteArray, without a trailing "/" (except the root's).
  static constexpr int PathRole = Qt::UserRole;

  explicit TFolderModel(QObject* parent = nullptr);
  ~TFolderModel() override;

  [[nodiscard]] QModelIndex index(int row, int column,
                                  const QModelIndex& parent = {}) const override;
  [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  // True until the folder has been read and found without subfolders.
  [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
  [[nodiscard]] bool canFetchMore(const QModelIndex& parent) const override;
  // Reads the folder's subfolders, sorted by name as the desktop sorts them; a folder that
  // cannot be read has none.
  void fetchMore(const QModelIndex& parent) override;

 private:
  struct TNode;
  [[nodiscard]] TNode* NodeOf(const QModelIndex& index) const;

  // Holds the root folder's item; no item of its own.
  std::unique_ptr<TNode> top_;
  QIcon folderIcon_;
};
