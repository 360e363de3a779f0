#pragma once

class QLabel;

// Fits a label's size to its text, as labels that are not of fixed size do; a right-aligned
// label keeps its right edge.
void FitLabelToText(QLabel& label);
