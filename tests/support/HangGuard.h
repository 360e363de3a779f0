#pragma once

namespace fixtures {

// Ends the test process with a message when the scope is not left within seconds: a step
// that hangs fails instead of blocking the run. One guard at a time (it holds SIGALRM).
class HangGuard {
 public:
  HangGuard(unsigned seconds, const char* step);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace fixtures
