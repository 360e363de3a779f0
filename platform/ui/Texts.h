#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

// Typed and shown texts cross the widget boundary in the locale's encoding.
[[nodiscard]] std::string ToLocal(const QString& text);
[[nodiscard]] QString FromLocal(std::string_view text);

// A label that shows a folder: the decoded name, with the name's exact bytes kept beside it.
void SetPathText(QLabel& label, const std::string& path);
[[nodiscard]] std::string PathText(const QLabel& label);

// Makes a hidden control visible and paints it at once.
void ShowAtOnce(QWidget& control);
