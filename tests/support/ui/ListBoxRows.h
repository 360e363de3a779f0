#pragma once

// A list box's rows read and driven as the tests need them: the paths it keeps (also as exact
// bytes), the texts it shows, and a row selected or clicked.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/ui/ListBox.h"

namespace fixtures {

// Appends the paths to the list's entries.
void AddPaths(TListBox& list, const std::vector<std::string>& paths);

// The paths that the list keeps, in order.
[[nodiscard]] QStringList PathsOf(const TListBox& list);

// The texts that the list shows, in order.
[[nodiscard]] QStringList ShownTexts(const TListBox& list);

// The exact bytes that a list box keeps for its items, in order; and the same form for paths.
[[nodiscard]] QList<QByteArray> Bytes(const TListBox& list);
[[nodiscard]] QList<QByteArray> Bytes(const std::vector<std::string>& paths);

// Selects the row as the program's own code does: no handler runs.
void SelectRow(TListBox& list, int row);

// Where the row lies in the list's viewport, scrolled into view.
[[nodiscard]] QPoint RowCentre(TListBox& list, int row);

// A primary-button click on the row, as the user's goes.
void ClickRow(TListBox& list, int row);

}  // namespace fixtures
