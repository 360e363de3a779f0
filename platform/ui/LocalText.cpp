/*
 * Converts through Qt's local 8-bit codec; characters the locale lacks may not survive ToLocal.
 */
#include "platform/ui/LocalText.h"

#include <QByteArray>

std::string ToLocal(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

QString FromLocal(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
