#include "tests/support/HangGuard.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace fixtures {
namespace {

// The step that the running guard names; read by the signal handler.
const char* guardedStep = "";

void Expired(int) {
  [[maybe_unused]] auto a = write(2, "FAIL: did not end in time: ", 27);
  [[maybe_unused]] auto b = write(2, guardedStep, std::strlen(guardedStep));
  [[maybe_unused]] auto c = write(2, "\n", 1);
  _exit(3);
}

}  // namespace

HangGuard::HangGuard(unsigned seconds, const char* step) {
  guardedStep = step;
  struct sigaction action {};
  action.sa_handler = Expired;
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

HangGuard::~HangGuard() {
  alarm(0);
}

}  // namespace fixtures
