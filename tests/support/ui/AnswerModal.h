#pragma once

// Answers a modal window from inside its own event loop.

#include <QWidget>
#include <functional>

namespace fixtures {

// Calls answer with the next modal window once it is up (from inside its own loop), for at
// most five seconds; answer is not called when none comes up by then.
void AnswerModal(std::function<void(QWidget*)> answer);

}  // namespace fixtures
