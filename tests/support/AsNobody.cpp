/*
 * Switches the effective ids and supplementary groups of the process, and undoes a partly made
 * switch at once.
 */
#include "tests/support/AsNobody.h"

#include <grp.h>
#include <unistd.h>

namespace fixtures {

AsNobody::AsNobody() {
  if (geteuid() != 0) return;
  groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
  if (getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) groups_.clear();
  // The user id goes last, since the two group calls need root.
  switched_ = setgroups(0, nullptr) == 0 && setegid(Nobody) == 0 && seteuid(Nobody) == 0;
  ok_ = switched_;
  if (!ok_) Restore();
}

AsNobody::~AsNobody() {
  if (switched_) Restore();
}

void AsNobody::Restore() {
  // Root comes back first, as the calls below need it.
  [[maybe_unused]] const int user = seteuid(0);
  [[maybe_unused]] const int group = setegid(0);
  [[maybe_unused]] const int list = setgroups(groups_.size(), groups_.data());
}

}  // namespace fixtures
