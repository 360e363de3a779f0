#include "platform/ui/WidestText.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Kerning moves a text's width from the sum of its advances by well under this share.
constexpr double KerningShare = 0.05;
constexpr double KerningPixels = 4;

// Letters whose advance does not depend on their neighbours: Latin, Greek, Cyrillic.
bool Simple(char16_t c) {
  return c >= 0x20 && (c < 0x0300 || (c >= 0x0370 && c < 0x0530));
}

class Advances {
 public:
  explicit Advances(const QFontMetricsF& metrics) : metrics_(metrics) { known_.fill(-1); }

  // The advance of a simple character, measured once.
  double Of(char16_t c) {
    double& advance = known_[c];
    if (advance < 0) advance = metrics_.horizontalAdvance(QChar(c));
    return advance;
  }

 private:
  const QFontMetricsF& metrics_;
  std::array<double, 0x0530> known_{};
};

// The sum of the advances, or -1 when the text has a character that is not simple.
double Estimate(const std::string& text, Advances& advances) {
  double width = 0;
  bool ascii = true;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (c < 0x20) return -1;
    width += advances.Of(c);
  }
  if (ascii) return width;
  width = 0;
  const QString shown = QFile::decodeName(QByteArray::fromStdString(text));
  for (const QChar c : shown) {
    if (!Simple(c.unicode())) return -1;
    width += advances.Of(c.unicode());
  }
  return width;
}

}  // namespace

std::vector<int> WidestTextCandidates(const std::vector<std::string>& texts,
                                      const QFontMetricsF& metrics) {
  Advances advances(metrics);
  std::vector<double> estimates(texts.size());
  double widest = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    estimates[i] = Estimate(texts[i], advances);
    widest = std::max(widest, estimates[i]);
  }
  const double floor = widest * (1 - KerningShare) - KerningPixels;
  std::vector<int> rows;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (estimates[i] < 0 || estimates[i] >= floor) rows.push_back(static_cast<int>(i));
  }
  return rows;
}
