/*
 * Cuts an edit's text at its first "\r" or "\n" whenever the text changes.
 */
#include "platform/ui/SingleLine.h"

#include <QLineEdit>
#include <QRegularExpression>

void HoldOneLine(QLineEdit& edit) {
  QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit](const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    const qsizetype cut = text.indexOf(lineBreak);
    if (cut < 0) return;
    const int cursor = edit.cursorPosition();
    // setText emits textChanged again, but the cut text has no break, so the nested call returns
    // at once. It also moves the cursor to the end, so the old position is put back, limited to
    // the new length.
    edit.setText(text.left(cut));
    edit.setCursorPosition(std::min<int>(cursor, static_cast<int>(cut)));
  });
}
