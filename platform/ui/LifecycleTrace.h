#pragma once

#include <functional>
#include <string_view>

// Records the steps of start-up and shutdown when a recorder is set (tests); else nothing.
void TraceStep(std::string_view step);
void SetTraceRecorder(std::function<void(std::string_view)> recorder);
