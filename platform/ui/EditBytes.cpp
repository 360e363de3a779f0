/*
 * Keeps the bytes behind an edit's text in a property of the widget, for reading back later.
 */
#include "platform/ui/EditBytes.h"

#include <QByteArray>
#include <QLineEdit>

#include "platform/ui/LocalText.h"

namespace {

constexpr const char* EditBytesProperty = "editBytes";

}  // namespace

void SetEditBytes(QLineEdit& edit, std::string_view bytes) {
  edit.setText(FromLocal(bytes));
  edit.setProperty(EditBytesProperty,
                   QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EditBytes(const QLineEdit& edit) {
  const QByteArray bytes = edit.property(EditBytesProperty).toByteArray();
  const std::string_view kept(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Comparing the decoded texts needs no change tracking: a text edited and then typed back as it
  // was yields the stored bytes again.
  if (!kept.empty() && FromLocal(kept) == edit.text()) return std::string(kept);
  return ToLocal(edit.text());
}
