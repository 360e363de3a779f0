#pragma once

#include <QString>
#include <string>
#include <string_view>

// Typed and shown texts cross the widget boundary in the locale's encoding.
[[nodiscard]] std::string ToLocal(const QString& text);
[[nodiscard]] QString FromLocal(std::string_view text);
