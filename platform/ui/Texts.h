#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

class QLabel;
class QListWidget;
class QWidget;

// Typed and shown texts cross the widget boundary in the locale's encoding.
[[nodiscard]] std::string ToLocal(const QString& text);
[[nodiscard]] QString FromLocal(std::string_view text);

// A label that shows a folder: the decoded name, with the name's exact bytes kept beside it.
void SetPathText(QLabel& label, const std::string& path);
[[nodiscard]] std::string PathText(const QLabel& label);

// List items show the decoded file name and keep the name's exact bytes.
void AddPathItem(QListWidget& list, const std::string& path);
[[nodiscard]] std::string PathItem(const QListWidget& list, int row);
// The selected item's path into path; false when the list has no item selected.
[[nodiscard]] bool SelectedPath(const QListWidget& list, std::string& path);

// Makes a hidden control visible and paints it at once.
void ShowAtOnce(QWidget& control);
