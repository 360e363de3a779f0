/*
 * Keeps a path's raw bytes in a dynamic property beside the decoded text, because decoding can
 * lose bytes.
 */
#include "platform/ui/PathLabel.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>

namespace {

constexpr const char* PathBytesProperty = "pathBytes";

}  // namespace

void SetPathText(QLabel& label, const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  label.setText(QFile::decodeName(bytes));
  label.setProperty(PathBytesProperty, bytes);
}

std::string PathText(const QLabel& label) {
  const QByteArray bytes = label.property(PathBytesProperty).toByteArray();
  // Text set by other means no longer matches the decoded bytes, so the property is then ignored.
  if (!bytes.isEmpty() && QFile::decodeName(bytes) == label.text()) return bytes.toStdString();
  return QFile::encodeName(label.text()).toStdString();
}
