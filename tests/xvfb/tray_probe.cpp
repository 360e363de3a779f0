// Exits with 0 when the display has a notification area (the test the program itself
// makes), with 1 when it has none.
#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return QSystemTrayIcon::isSystemTrayAvailable() ? 0 : 1;
}
