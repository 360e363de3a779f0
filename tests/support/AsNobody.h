#pragma once

#include <sys/types.h>

#include <vector>

namespace fixtures {

// The user and group id of "nobody".
inline constexpr uid_t Nobody = 65534;

// While this lives, file access is checked as the user "nobody" (the effective user and
// group of the whole process); a process that is not root is left as it is, since the modes
// alone refuse it. Ok() is false when the switch could not be made.
class AsNobody {
 public:
  AsNobody();
  ~AsNobody();
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  void Restore();

  std::vector<gid_t> groups_;
  bool switched_ = false;
  bool ok_ = true;
};

}  // namespace fixtures
