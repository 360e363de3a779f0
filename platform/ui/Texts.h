#pragma once

#include <string>

class QListWidget;

// List items show the decoded file name and keep the name's exact bytes.
void AddPathItem(QListWidget& list, const std::string& path);
[[nodiscard]] std::string PathItem(const QListWidget& list, int row);
// The selected item's path into path; false when the list has no item selected.
[[nodiscard]] bool SelectedPath(const QListWidget& list, std::string& path);
