/*
 * Works the folder chooser through its real widgets. ChooseFolder walks the tree with FindFolder,
 * selects the item found and clicks OK, while ShownFolders reads one level of the same tree.
 */
#include "tests/support/ui/FolderChooserDriver.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "platform/ui/FolderModel.h"

namespace fixtures {

QTreeView* ChooserTree(QWidget* chooser) {
  return chooser->findChild<QTreeView*>();
}

QModelIndex FindFolder(QTreeView& tree, const QByteArray& path) {
  QAbstractItemModel& model = *tree.model();
  QModelIndex at = model.index(0, 0);
  QByteArray reached = "/";
  for (const QByteArray& name : path.split('/')) {
    // An absolute path splits into an empty first part, and "/" into empty parts only, so the root
    // item itself is returned for it.
    if (name.isEmpty()) continue;
    tree.expand(at);
    // A folder's rows may not be loaded yet, and without this the search below could miss them.
    if (model.canFetchMore(at)) model.fetchMore(at);
    // The root already ends in "/", so "/a/b" grows as "/", "/a", "/a/b" without a double slash.
    reached = reached == "/" ? "/" + name : reached + "/" + name;
    QModelIndex next;
    for (int row = 0; row < model.rowCount(at) && !next.isValid(); ++row) {
      const QModelIndex child = model.index(row, 0, at);
      // Compares the path's bytes and not the shown name, so names that are not UTF-8 can be found
      // too.
      if (child.data(TFolderModel::PathRole).toByteArray() == reached) next = child;
    }
    if (!next.isValid()) return {};
    at = next;
  }
  return at;
}

QStringList ShownFolders(QTreeView& tree, const QModelIndex& parent) {
  tree.expand(parent);
  QAbstractItemModel& model = *tree.model();
  if (model.canFetchMore(parent)) model.fetchMore(parent);
  QStringList names;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    names << model.index(row, 0, parent).data().toString();
  }
  return names;
}

bool ChooseFolder(QWidget* chooser, const QByteArray& path) {
  QTreeView* tree = ChooserTree(chooser);
  const QModelIndex index = tree ? FindFolder(*tree, path) : QModelIndex();
  if (!index.isValid()) return false;
  tree->setCurrentIndex(index);
  auto* buttons = chooser->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  // Tells only that OK was clicked: the chooser may refuse the folder and stay open.
  return true;
}

void CancelChooser(QWidget* chooser) {
  auto* buttons = chooser->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

}  // namespace fixtures
