#include "platform/ui/Texts.h"

#include <QFile>
#include <QLabel>

std::string ToLocal(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

QString FromLocal(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

constexpr const char* PathBytesProperty = "pathBytes";

}  // namespace

void SetPathText(QLabel& label, const std::string& path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  label.setText(QFile::decodeName(bytes));
  label.setProperty(PathBytesProperty, bytes);
}

std::string PathText(const QLabel& label) {
  // The kept bytes count while the label still shows them.
  const QByteArray bytes = label.property(PathBytesProperty).toByteArray();
  if (!bytes.isEmpty() && QFile::decodeName(bytes) == label.text()) return bytes.toStdString();
  return QFile::encodeName(label.text()).toStdString();
}

void ShowAtOnce(QWidget& control) {
  control.show();
  control.repaint();
}
