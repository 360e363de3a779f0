/*
 * Passes step names to one process-wide recorder, a function-local static made at first use; an
 * empty recorder drops them.
 */
#include "platform/ui/LifecycleTrace.h"

namespace {

std::function<void(std::string_view)>& Recorder() {
  static std::function<void(std::string_view)> recorder;
  return recorder;
}

}  // namespace

void TraceStep(std::string_view step) {
  if (Recorder()) Recorder()(step);
}

void SetTraceRecorder(std::function<void(std::string_view)> recorder) {
  Recorder() = std::move(recorder);
}
