#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>

#include "platform/runtime/Component.h"

class QAction;
class QMenu;
class QWidget;

// The notification-area icon: minimizing hides the window to it, a double-click toggles the
// window, the right button's release opens the pop-up menu, whose restore item is enabled and
// default exactly while the window is hidden. The icon appears at the first hiding and stays.
class TacTrayIcon : public QObject, public TComponent {
  Q_OBJECT

 public:
  TacTrayIcon(TComponent* owner, QWidget& form, QMenu& popupMenu, QAction& restoreItem,
              const QIcon& icon, const QString& hint);
  ~TacTrayIcon() override;

  // The hiding step: the icon is added and the window hidden to it.
  void HideToTray();
  // The restore step: the window comes back; the icon stays.
  void RestoreFromTray();
  // A double-click on the icon.
  void DoubleClick();
  // The right button released over the icon at that place on the screen: a shown window
  // comes to the front, then the pop-up menu opens there.
  void RightButtonReleased(const QPoint& globalPosition);

  [[nodiscard]] bool WindowHidden() const;

  // True when a parameter, compared in lower case, equals "/minimized".
  [[nodiscard]] static bool HasMinimizedSwitch(const QStringList& parameters);

 protected:
  void Loaded() override;
  // Watches for the right button's release over the icon's own window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window that shows the icon in an XEmbed notification area; null where the desktop
  // draws the icon itself (a StatusNotifierItem host).
  [[nodiscard]] static QWidget* IconWindow();
  void UpdateRestoreItem();
  void OnActivated(QSystemTrayIcon::ActivationReason reason);
  [[nodiscard]] bool TrayAvailable() const;

  QPointer<QWidget> form_;
  QMenu& popupMenu_;
  QAction& restoreItem_;
  // Owned as a child object, so that it is found among the component's children.
  QSystemTrayIcon icon_{this};
  bool hidden_ = false;
};
