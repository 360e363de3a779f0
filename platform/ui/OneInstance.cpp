#include "platform/ui/OneInstance.h"

#include <QWidget>
#include <optional>

#include "platform/runtime/NamedMutex.h"
#include "platform/runtime/RuntimeFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/InstanceChannel.h"
#include "platform/ui/LifecycleTrace.h"
#include "platform/ui/OwnedWindows.h"

namespace {

// Held by the process, not the component, from the check until the very end.
std::optional<TNamedMutex>& InstanceMutex() {
  static std::optional<TNamedMutex> mutex;
  return mutex;
}

constexpr int ActivationTimeoutMs = 2000;

}  // namespace

TabfOneInstance::TabfOneInstance(TComponent* owner, std::string identifier)
    : TComponent(owner), identifier_(std::move(identifier)) {}

TabfOneInstance::~TabfOneInstance() = default;

std::string TabfOneInstance::MutexBaseName(std::string_view title, std::string_view identifier) {
  std::string base = std::string(title) + std::string(identifier) + ".OneInstance.";
  for (char& c : base) {
    if (c == '\\') c = '/';
  }
  return base;
}

void TabfOneInstance::Loaded() {
  TraceStep("abfOneInstance1 loaded");
  const std::string base = MutexBaseName(Application().Title(), identifier_);
  const QString channelName = QString::fromStdString(base + "Default");
  if (AnotherCopyRuns(base)) {
    Application().SetShowMainForm(false);
    // A running copy that cannot be reached is simply not activated.
    static_cast<void>(TInstanceChannel::RequestActivation(channelName, ActivationTimeoutMs));
    Application().Terminate();
    return;
  }
  if (!InstanceMutex() || !InstanceMutex()->Owned()) return;
  channel_ = std::make_unique<TInstanceChannel>();
  connect(channel_.get(), &TInstanceChannel::activateRequested, this,
          [this] { Guarded([this] { BringMainFormForward(); }); });
  // Without a channel the copy still runs; it only cannot be brought forward.
  static_cast<void>(channel_->Listen(channelName));
}

bool TabfOneInstance::AnotherCopyRuns(const std::string& base) {
  // Without a private runtime folder there is nothing to coordinate with: the copy runs.
  if (!UserRuntimeFolder()) return false;
  bool existed = false;
  std::optional<TNamedMutex> check = TNamedMutex::CreateOwned(base + "CriticalSection", existed);
  if (!check || existed) return true;
  InstanceMutex() = TNamedMutex::Open(base + "Default");
  // A mutex that cannot be made lets this copy count as the first.
  return InstanceMutex() && InstanceMutex()->WaitZero() == TNamedMutex::TWait::Timeout;
}

void TabfOneInstance::BringMainFormForward() {
  QWidget* form = Application().MainForm();
  // A window being taken down (an error box of the shutdown is up) stays hidden.
  if (form == nullptr || Application().Terminated()) return;
  if (form->isMinimized() || !form->isVisible()) form->showNormal();
  BringForward(*form);
}

void ReleaseInstanceMutex() {
  InstanceMutex().reset();
}
