#include "platform/ui/WidestText.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Kerning moves a text's width from the sum of its advances by well under this share.
constexpr double KerningShare = 0.05;
constexpr double KerningPixels = 4;

// Letters whose advance does not depend on their neighbours: Latin, Greek, Cyrillic.
bool Simple(char16_t c) {
  return c >= 0x20 && (c < 0x0300 || (c >= 0x0370 && c < 0x0530));
}

// Advances in 1/64 pixel, so that a text's sum is exact integer arithmetic.
constexpr double Units = 64;

class Advances {
 public:
  // Measures the printable ASCII characters at once, the others when first met.
  explicit Advances(const QFontMetricsF& metrics) : metrics_(metrics) {
    known_.fill(-1);
    for (char16_t c = 0x20; c < 0x80; ++c) {
      known_[c] = std::llround(metrics.horizontalAdvance(QChar(c)) * Units);
    }
  }

  // The advance of a printable ASCII character.
  [[nodiscard]] std::int64_t Ascii(unsigned char c) const { return known_[c]; }

  // The advance of a simple character.
  std::int64_t Of(char16_t c) {
    std::int64_t& advance = known_[c];
    if (advance < 0) advance = std::llround(metrics_.horizontalAdvance(QChar(c)) * Units);
    return advance;
  }

 private:
  const QFontMetricsF& metrics_;
  std::array<std::int64_t, 0x0530> known_{};
};

// The sum of the advances, or -1 when the text has a character that is not simple.
std::int64_t Estimate(const std::string& text, Advances& advances) {
  std::int64_t width = 0;
  std::size_t i = 0;
  // Printable ASCII is summed as it stands; anything else is judged on the decoded text.
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x80) break;
    width += advances.Ascii(c);
  }
  if (i == text.size()) return width;
  width = 0;
  const QString shown =
      QFile::decodeName(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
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
  std::vector<std::int64_t> estimates(texts.size());
  std::int64_t widest = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    estimates[i] = Estimate(texts[i], advances);
    widest = std::max(widest, estimates[i]);
  }
  const auto floor = static_cast<std::int64_t>(static_cast<double>(widest) * (1 - KerningShare) -
                                               KerningPixels * Units);
  std::vector<int> rows;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (estimates[i] < 0 || estimates[i] >= floor) rows.push_back(static_cast<int>(i));
  }
  return rows;
}
