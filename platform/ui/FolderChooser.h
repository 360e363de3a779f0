#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

inline constexpr int BIF_RETURNONLYFSDIRS = 0x0001;

// Lets the user pick a folder; gives its path with a trailing "/", or empty when cancelled.
// With BIF_RETURNONLYFSDIRS the chooser lists folders only.
[[nodiscard]] std::string BrowseForFolder(QWidget* owner, std::string_view title, int flags);

// Test seam: while set, the chooser is not shown and the answerer gives its result.
void SetFolderChooserAnswerer(std::function<std::string(std::string_view title)> answerer);
