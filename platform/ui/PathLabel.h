#pragma once

#include <QLabel>
#include <string>

#include "platform/ui/KeptBytes.h"

// A label that shows a folder: the decoded name, with the name's exact bytes kept beside it.
inline void SetPathText(QLabel& label, const std::string& path) {
  SetKeptBytes(label, path);
}
// The kept bytes while the label still shows them; else the shown text, encoded as a name.
[[nodiscard]] inline std::string PathText(const QLabel& label) {
  return KeptBytes(label);
}
