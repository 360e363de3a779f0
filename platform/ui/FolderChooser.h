#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

// Lets the user pick a folder; gives its path with a trailing "/", or empty when cancelled.
[[nodiscard]] std::string BrowseForFolder(QWidget* owner, std::string_view title);

// Test seam: while set, the chooser is not shown and the answerer gives its result.
void SetFolderChooserAnswerer(std::function<std::string(std::string_view title)> answerer);
