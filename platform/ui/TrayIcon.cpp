/*
 * Moves the form between the screen and a notification-area icon. Minimizing the application, the
 * start switch and a double-click on a shown form lead to HideToTray; the restore action leads to
 * RestoreFromTray. Clicks arrive by two routes, the icon's activated signal and an
 * application-wide event filter, which share the right-button handling. Whether the form is hidden
 * is read from the form itself, so the restore item has to be refreshed after the form changes,
 * not before.
 */
#include "platform/ui/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LifecycleTrace.h"
#include "platform/ui/OwnedWindows.h"

TacTrayIcon::TacTrayIcon(TComponent* owner, QWidget& form, QMenu& popupMenu, QAction& restoreItem,
                         const QIcon& icon, const QString& hint)
    : TComponent(owner), form_(&form), popupMenu_(popupMenu), restoreItem_(restoreItem) {
  icon_.setIcon(icon);
  icon_.setToolTip(hint);
  // No context menu of the icon's own: Qt would open it on the button's press.
  QApplication::instance()->installEventFilter(this);
  connect(
      &icon_, &QSystemTrayIcon::activated, this,
      [this](QSystemTrayIcon::ActivationReason reason) { Guarded([&] { OnActivated(reason); }); });
  connect(&popupMenu_, &QMenu::aboutToShow, this, [this] { UpdateRestoreItem(); });
  connect(&restoreItem_, &QAction::triggered, this,
          [this] { Guarded([this] { RestoreFromTray(); }); });
  connect(&Application(), &TApplication::minimized, this,
          [this] { Guarded([this] { HideToTray(); }); });
}

TacTrayIcon::~TacTrayIcon() {
  icon_.hide();
  TraceStep("tray icon removed");
}

bool TacTrayIcon::HasMinimizedSwitch(const QStringList& parameters) {
  for (const QString& parameter : parameters) {
    if (parameter.toLower() == QStringLiteral("/minimized")) return true;
  }
  return false;
}

void TacTrayIcon::Loaded() {
  TraceStep("acTrayIcon1 loaded");
  UpdateRestoreItem();
  // Skips the first argument, so the switch counts only from the second on.
  if (!HasMinimizedSwitch(Application().Arguments().mid(1))) return;
  if (!TrayAvailable()) {
    // Without a notification area the window starts minimized on the taskbar instead.
    form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
    return;
  }
  Application().SetShowMainForm(false);
  HideToTray();
}

bool TacTrayIcon::TrayAvailable() const {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TacTrayIcon::WindowHidden() const {
  // A minimized form still counts as visible in Qt, so only a real hide() makes this true. A
  // destroyed form clears the pointer and counts as not hidden.
  return form_ && !form_->isVisible();
}

void TacTrayIcon::HideToTray() {
  // Both are tested because hidden_ stays true if the form is shown by any way other than
  // RestoreFromTray; in that case the hiding must run again.
  if (hidden_ && WindowHidden()) return;
  // A hidden window without an icon to bring it back could never be reached again.
  if (!TrayAvailable()) return;
  icon_.show();
  if (Application().Terminated()) return;
  hidden_ = true;
  form_->hide();
  MinimizeOwned(*form_);
  UpdateRestoreItem();
}

void TacTrayIcon::RestoreFromTray() {
  if (Application().Terminated()) return;
  hidden_ = false;
  form_->showNormal();
  BringForward(*form_);
  UpdateRestoreItem();
}

void TacTrayIcon::DoubleClick() {
  if (WindowHidden()) {
    // Goes through the action, so the double-click and the menu item share one path. A disabled
    // action does not trigger, which is why HideToTray must end with UpdateRestoreItem.
    restoreItem_.trigger();
  } else {
    HideToTray();
  }
}

QWidget* TacTrayIcon::IconWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Matched by class name because the class is private to Qt.
    if (window->inherits("QSystemTrayIconSys")) return window;
  }
  return nullptr;
}

bool TacTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched->inherits("QSystemTrayIconSys")) {
    const auto* release = static_cast<QMouseEvent*>(event);
    // A release outside the icon, after the pointer was dragged off it, opens no menu.
    if (release->button() == Qt::RightButton &&
        static_cast<QWidget*>(watched)->rect().contains(release->position().toPoint())) {
      const QPoint at = release->globalPosition().toPoint();
      Guarded([&] { RightButtonReleased(at); });
    }
  }
  return QObject::eventFilter(watched, event);
}

void TacTrayIcon::RightButtonReleased(const QPoint& globalPosition) {
  if (!WindowHidden()) BringForward(*form_);
  // The restore item is brought up to date as the menu opens.
  popupMenu_.popup(globalPosition);
}

void TacTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) {
    // The Context case below is taken only without an icon window; with one, the event filter
    // already handles the release and the menu would be opened twice.
    DoubleClick();
  } else if (reason == QSystemTrayIcon::Context && IconWindow() == nullptr) {
    // A desktop that draws the icon itself asks for the menu once the click is complete.
    RightButtonReleased(QCursor::pos());
  } else if (reason == QSystemTrayIcon::Trigger && !WindowHidden()) {
    // A single click only raises a shown form; for a hidden one it does nothing, and the
    // double-click restores it.
    form_->raise();
    form_->activateWindow();
  }
}

void TacTrayIcon::UpdateRestoreItem() {
  const bool hidden = WindowHidden();
  restoreItem_.setEnabled(hidden);
  popupMenu_.setDefaultAction(hidden ? &restoreItem_ : nullptr);
}
