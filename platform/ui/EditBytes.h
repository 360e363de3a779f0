#pragma once

#include <string>
#include <string_view>

class QLineEdit;

// An edit that shows a text read as bytes: the text decoded from the locale's encoding, with
// the exact bytes kept beside it, so that bytes the encoding cannot show survive.
void SetEditBytes(QLineEdit& edit, std::string_view bytes);
// The kept bytes while the edit still shows their decoded text; once the user has changed
// it, the text in the locale's encoding.
[[nodiscard]] std::string EditBytes(const QLineEdit& edit);
