#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/ui/ErrorBox.h"

// Runs an event handler so that no exception crosses Qt's event loop: an escaping error is
// shown in the default error box and the program goes on.
template <class Handler>
void Guarded(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unexpected error"));
  }
}
