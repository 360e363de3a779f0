#pragma once

#include <QFontMetricsF>
#include <string>
#include <vector>

// The rows whose texts (paths, shown decoded) may be the widest in a font: every row whose
// width, estimated as the sum of its characters' advances, comes within a kerning allowance
// of the widest estimate, and every row with characters whose width depends on their
// neighbours (combining marks, scripts that join, characters outside the common alphabets).
// Measuring only these finds the widest text at a small fraction of the cost of all.
[[nodiscard]] std::vector<int> WidestTextCandidates(const std::vector<std::string>& texts,
                                                    const QFontMetricsF& metrics);
