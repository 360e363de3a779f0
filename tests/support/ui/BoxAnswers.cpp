/*
 * Installs a message box answerer for the object's lifetime and turns recorded boxes into plain
 * texts.
 */
#include "tests/support/ui/BoxAnswers.h"

#include <QString>
#include <utility>

namespace fixtures {

BoxAnswers::BoxAnswers(QList<int> answers) : answers_(std::move(answers)) {
  SetMessageBoxAnswerer([this](const TShownBox& box) {
    shown.push_back(box);
    return answers_.isEmpty() ? IDOK : answers_.takeFirst();
  });
}

BoxAnswers::~BoxAnswers() {
  // The installed function holds this, so it must not outlive the object.
  SetMessageBoxAnswerer(nullptr);
}

QStringList Texts(const std::vector<TShownBox>& boxes) {
  QStringList texts;
  for (const TShownBox& box : boxes) texts << QString::fromStdString(box.Text);
  return texts;
}

}  // namespace fixtures
