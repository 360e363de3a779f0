#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

inline constexpr int BIF_RETURNONLYFSDIRS = 0x0001;

// Lets the user pick a folder in a modal chooser owned by owner, titled title: a tree of every
// folder from the root folder down, which opens at the root. Gives the chosen folder's path as
// bytes with a trailing "/", or empty when cancelled. A folder whose path holds a line break
// is refused with a notice, and the chooser stays open. The chooser lists file-system folders
// only, so BIF_RETURNONLYFSDIRS always holds, whatever flags say.
[[nodiscard]] std::string BrowseForFolder(QWidget* owner, std::string_view title, int flags);

// Test seam: while set, the chooser is not shown and the answerer gives its result.
void SetFolderChooserAnswerer(std::function<std::string(std::string_view title)> answerer);
