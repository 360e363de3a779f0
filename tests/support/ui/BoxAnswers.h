#pragma once

// Message boxes answered through the program's own seam, and what they showed.

#include <QList>
#include <QStringList>
#include <vector>

#include "platform/ui/MessageBox.h"

namespace fixtures {

// While this lives, message boxes are recorded and answered from the list (IDOK once it is
// used up) instead of being shown.
class BoxAnswers {
 public:
  explicit BoxAnswers(QList<int> answers = {});
  ~BoxAnswers();
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;

  std::vector<TShownBox> shown;

 private:
  QList<int> answers_;
};

// The texts of the boxes, in order.
[[nodiscard]] QStringList Texts(const std::vector<TShownBox>& boxes);

}  // namespace fixtures
