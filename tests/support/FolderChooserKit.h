#pragma once

// Drives the folder chooser while it is up: finds a folder in its tree, opening each folder on
// the way down as the user does, and presses its buttons.

#include <QAbstractItemModel>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "platform/ui/FolderModel.h"

namespace chooserkit {

inline QTreeView* Tree(QWidget* chooser) {
  return chooser->findChild<QTreeView*>();
}

// The item whose folder is path (absolute, without a trailing "/"), each folder above it
// opened; invalid when there is none.
inline QModelIndex Find(QTreeView& tree, const QByteArray& path) {
  QAbstractItemModel& model = *tree.model();
  QModelIndex at = model.index(0, 0);
  QByteArray reached = "/";
  for (const QByteArray& name : path.split('/')) {
    if (name.isEmpty()) continue;
    tree.expand(at);
    if (model.canFetchMore(at)) model.fetchMore(at);
    reached = reached == "/" ? "/" + name : reached + "/" + name;
    QModelIndex next;
    for (int row = 0; row < model.rowCount(at) && !next.isValid(); ++row) {
      const QModelIndex child = model.index(row, 0, at);
      if (child.data(TFolderModel::PathRole).toByteArray() == reached) next = child;
    }
    if (!next.isValid()) return {};
    at = next;
  }
  return at;
}

// The folders listed below an item, as shown, in their order; the item is opened first.
inline QStringList Shown(QTreeView& tree, const QModelIndex& parent) {
  tree.expand(parent);
  QAbstractItemModel& model = *tree.model();
  if (model.canFetchMore(parent)) model.fetchMore(parent);
  QStringList names;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    names << model.index(row, 0, parent).data().toString();
  }
  return names;
}

// Selects the folder and presses OK; false when the folder is not listed.
inline bool Choose(QWidget* chooser, const QByteArray& path) {
  QTreeView* tree = Tree(chooser);
  const QModelIndex index = tree ? Find(*tree, path) : QModelIndex();
  if (!index.isValid()) return false;
  tree->setCurrentIndex(index);
  auto* buttons = chooser->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  return true;
}

inline void Cancel(QWidget* chooser) {
  auto* buttons = chooser->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

}  // namespace chooserkit
