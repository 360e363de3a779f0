#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "platform/runtime/Component.h"

class TInstanceChannel;

// Single-instance control: at its load step it finds whether another copy runs; if one does,
// this copy shows no window, brings the running copy forward and ends.
class TabfOneInstance : public QObject, public TComponent {
  Q_OBJECT

 public:
  TabfOneInstance(TComponent* owner, std::string identifier);
  ~TabfOneInstance() override;

  // The common start of both mutex names: title, identifier and ".OneInstance.", with every
  // "\" written as "/".
  [[nodiscard]] static std::string MutexBaseName(std::string_view title,
                                                 std::string_view identifier);

 protected:
  void Loaded() override;

 private:
  // True when another copy runs.
  [[nodiscard]] bool AnotherCopyRuns(const std::string& base);
  void BringMainFormForward();

  std::string identifier_;
  std::unique_ptr<TInstanceChannel> channel_;
};

// Gives up the instance mutex that the first copy holds until the end of the process.
void ReleaseInstanceMutex();
