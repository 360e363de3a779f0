#pragma once

// Drives the folder chooser while it is up: finds a folder in its tree, opening each folder on
// the way down as the user does, and presses its buttons.

#include <QByteArray>
#include <QModelIndex>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

namespace fixtures {

// The chooser's folder tree; null when it has none.
[[nodiscard]] QTreeView* ChooserTree(QWidget* chooser);

// The item whose folder is path (absolute, without a trailing "/"), each folder above it
// opened; invalid when there is none.
[[nodiscard]] QModelIndex FindFolder(QTreeView& tree, const QByteArray& path);

// The folders listed below an item, as shown, in their order; the item is opened first.
[[nodiscard]] QStringList ShownFolders(QTreeView& tree, const QModelIndex& parent);

// Selects the folder and presses OK; false when the folder is not listed.
bool ChooseFolder(QWidget* chooser, const QByteArray& path);

// Presses Cancel.
void CancelChooser(QWidget* chooser);

}  // namespace fixtures
