#pragma once

class QLabel;
class QWidget;

// Fits a label's size to its text, as labels that are not of fixed size do; a right-aligned
// label keeps its right edge.
void FitLabelToText(QLabel& label);

// Fits a left-aligned label to its text so that it ends at least three pixels before next
// begins: where the text is too wide for that space, its font is narrowed until it fits (at
// most to three quarters of its width).
void FitLabelBefore(QLabel& label, const QWidget& next);
