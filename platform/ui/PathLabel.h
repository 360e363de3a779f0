#pragma once

#include <string>

class QLabel;

// A label that shows a folder: the decoded name, with the name's exact bytes kept beside it.
void SetPathText(QLabel& label, const std::string& path);
// The kept bytes while the label still shows them; else the shown text, encoded as a name.
[[nodiscard]] std::string PathText(const QLabel& label);
