#pragma once

class QLineEdit;

// Makes an edit hold one line, as single-line edits do: pasted or inserted text ends at its
// first line break.
void HoldOneLine(QLineEdit& edit);
