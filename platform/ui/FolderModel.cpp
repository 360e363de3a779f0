/*
 * Feeds a tree view with folders, reading a folder's subfolders when the view fetches them. The
 * nodes form an owned tree below a hidden top node, and a model index carries a plain pointer to
 * its node. A folder starts out unlisted and claims to have children; fetchMore() then reads,
 * sorts and numbers the subfolders and inserts them in one step.
 */
#include "platform/ui/FolderModel.h"

#include <QCollator>
#include <QFile>
#include <QFileIconProvider>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Attributes.h"
#include "platform/runtime/DirectorySearch.h"
#include "platform/runtime/Paths.h"

// Indexes and the children's parent pointers refer to a node by address, so it must not move once
// it is in the tree; the vector may move its unique_ptrs freely. row is the node's position in its
// parent's children.
struct TFolderModel::TNode {
  TNode* parent = nullptr;
  int row = 0;
  QString name;
  QByteArray path;
  bool listed = false;
  std::vector<std::unique_ptr<TNode>> children;
};

namespace {

// The names of the subfolders of folder (a folder text ending in "/"), not sorted. Hidden and
// pseudo-file-system folders count too: any folder may be the start folder.
std::vector<std::string> SubfolderNames(const std::string& folder) {
  std::vector<std::string> names;
  TSearchRec rec;
  for (int found = FindFirst(folder + "*", faDirectory | faSysFile | faHidden, rec); found == 0;
       found = FindNext(rec)) {
    // Entries that are no folders are passed over; "." and ".." would make the tree endless.
    if ((rec.Attr & faDirectory) != 0 && rec.Name != "." && rec.Name != "..") {
      names.push_back(rec.Name);
    }
  }
  return names;
}

}  // namespace

TFolderModel::TFolderModel(QObject* parent)
    : QAbstractItemModel(parent),
      top_(std::make_unique<TNode>()),
      folderIcon_(QFileIconProvider().icon(QFileIconProvider::Folder)) {
  auto root = std::make_unique<TNode>();
  root->parent = top_.get();
  root->name = QStringLiteral("/");
  root->path = QByteArrayLiteral("/");
  top_->children.push_back(std::move(root));
  // Marked as listed so that fetchMore() on the invalid index, which stands for the top node,
  // never tries to read a folder for it.
  top_->listed = true;
}

TFolderModel::~TFolderModel() = default;

TFolderModel::TNode* TFolderModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : top_.get();
}

QModelIndex TFolderModel::index(int row, int column, const QModelIndex& parent) const {
  const TNode* node = NodeOf(parent);
  if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= node->children.size()) return {};
  return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex TFolderModel::parent(const QModelIndex& child) const {
  const TNode* node = NodeOf(child);
  // The top node has no index of its own, so the root folder's parent is the invalid index, as for
  // any top-level item.
  if (!child.isValid() || node->parent == top_.get()) return {};
  return createIndex(node->parent->row, 0, node->parent);
}

int TFolderModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int TFolderModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant TFolderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TNode* node = NodeOf(index);
  switch (role) {
    case Qt::DisplayRole:
      return node->name;
    case Qt::DecorationRole:
      return folderIcon_;
    case PathRole:
      return node->path;
    default:
      return {};
  }
}

bool TFolderModel::hasChildren(const QModelIndex& parent) const {
  const TNode* node = NodeOf(parent);
  // An unread folder is said to have children, which lets the view offer to open it without any
  // disk access.
  return !node->listed || !node->children.empty();
}

bool TFolderModel::canFetchMore(const QModelIndex& parent) const {
  return !NodeOf(parent)->listed;
}

void TFolderModel::fetchMore(const QModelIndex& parent) {
  TNode* node = NodeOf(parent);
  if (node->listed) return;
  // Set before reading, so a folder is read once, even when nothing is found in it.
  node->listed = true;
  const std::string folder = IncludeTrailingPathDelimiter(node->path.toStdString());
  std::vector<std::unique_ptr<TNode>> children;
  for (const std::string& name : SubfolderNames(folder)) {
    auto child = std::make_unique<TNode>();
    child->parent = node;
    child->name = QFile::decodeName(QByteArray::fromStdString(name));
    // Built from the raw name, not the decoded one, which may have lost bytes: "/home/" and "ann"
    // give "/home/ann".
    child->path = QByteArray::fromStdString(folder + name);
    children.push_back(std::move(child));
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Compares digits as numbers, so "disk2" comes before "disk10".
  collator.setNumericMode(true);
  std::stable_sort(children.begin(), children.end(), [&collator](const auto& a, const auto& b) {
    return collator.compare(a->name, b->name) < 0;
  });
  if (children.empty()) {
    // The view asks again whether the item can be opened.
    emit dataChanged(parent, parent);
    return;
  }
  // parent() builds indexes from row, so the numbers must be right before the view learns of the
  // new items.
  for (std::size_t row = 0; row < children.size(); ++row)
    children[row]->row = static_cast<int>(row);
  // The last row is inclusive: three subfolders are announced as rows 0 to 2. An empty list would
  // give the invalid range 0 to -1, hence the return above.
  beginInsertRows(parent, 0, static_cast<int>(children.size()) - 1);
  node->children = std::move(children);
  endInsertRows();
}
