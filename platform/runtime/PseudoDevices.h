#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Tells for a device whether it holds a kernel pseudo-file-system (proc, sysfs, devtmpfs and
// the like), whose folders carry the system bit. Each device is looked up in the kernel's
// mount table once, the first time it is asked about; a device that the table does not name
// holds none.
class TPseudoDevices {
 public:
  [[nodiscard]] bool Contains(std::uint64_t device);

 private:
  std::vector<std::pair<std::uint64_t, bool>> known_;
};
