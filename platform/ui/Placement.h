#pragma once

class QWidget;

// Moves a top-level window to the centre of the primary screen.
void CentreOnScreen(QWidget& window);
