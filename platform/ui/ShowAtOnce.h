#pragma once

class QWidget;

// Makes a hidden control visible and paints it at once, without waiting for the event loop.
void ShowAtOnce(QWidget& control);
