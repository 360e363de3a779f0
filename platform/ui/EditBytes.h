#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

#include "platform/ui/KeptBytes.h"

// An edit that shows a text read as bytes, the exact bytes kept beside it (KeptBytes.h).
inline void SetEditBytes(QLineEdit& edit, std::string_view bytes) {
  SetKeptBytes(edit, bytes);
}
// The kept bytes while the edit still shows their decoded text; once the user has changed
// it, the text in the locale's encoding.
[[nodiscard]] inline std::string EditBytes(const QLineEdit& edit) {
  return KeptBytes(edit);
}
