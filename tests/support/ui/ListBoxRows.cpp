/*
 * Reads a list box's rows through its own methods and its model, and drives them by selection or
 * by a simulated click. QStringList results suit readable comparisons, while Bytes keeps names
 * that are not UTF-8 distinct.
 */
#include "tests/support/ui/ListBoxRows.h"

#include <QTest>
#include <utility>

namespace fixtures {

void AddPaths(TListBox& list, const std::vector<std::string>& paths) {
  // Assign is given the complete list, so the existing paths are copied first and the new ones put
  // after them.
  std::vector<std::string> all = list.Paths();
  all.insert(all.end(), paths.begin(), paths.end());
  list.Assign(std::move(all));
}

QStringList PathsOf(const TListBox& list) {
  QStringList paths;
  for (int row = 0; row < list.Count(); ++row) paths << QString::fromStdString(list.Path(row));
  return paths;
}

QStringList ShownTexts(const TListBox& list) {
  QStringList texts;
  for (int row = 0; row < list.Count(); ++row)
    texts << list.model()->index(row, 0).data().toString();
  return texts;
}

QList<QByteArray> Bytes(const TListBox& list) {
  return Bytes(list.Paths());
}

QList<QByteArray> Bytes(const std::vector<std::string>& paths) {
  QList<QByteArray> items;
  for (const std::string& path : paths) items << QByteArray::fromStdString(path);
  return items;
}

void SelectRow(TListBox& list, int row) {
  list.setCurrentIndex(list.model()->index(row, 0));
}

QPoint RowCentre(TListBox& list, int row) {
  const QModelIndex index = list.model()->index(row, 0);
  // Must come before visualRect, whose result depends on the scroll position.
  list.scrollTo(index);
  return list.visualRect(index).center();
}

void ClickRow(TListBox& list, int row) {
  // The click goes to the viewport because RowCentre gives its point in viewport coordinates.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

}  // namespace fixtures
