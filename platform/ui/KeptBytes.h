#pragma once

#include <QByteArray>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/LocalText.h"

// A widget with a text (a label, an edit) that shows a text read as bytes: the text decoded
// from the locale's encoding, with the exact bytes kept beside it, so that bytes the encoding
// cannot show survive.
template <class TWidget>
void SetKeptBytes(TWidget& widget, std::string_view bytes) {
  widget.setText(FromLocal(bytes));
  widget.setProperty("keptBytes", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The kept bytes while the widget still shows their decoded text; once its text has changed,
// the text in the locale's encoding.
template <class TWidget>
[[nodiscard]] std::string KeptBytes(const TWidget& widget) {
  const QByteArray bytes = widget.property("keptBytes").toByteArray();
  const std::string_view kept(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (!kept.empty() && FromLocal(kept) == widget.text()) return std::string(kept);
  return ToLocal(widget.text());
}
