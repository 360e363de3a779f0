#include "platform/runtime/PseudoDevices.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool IsPseudoFileSystem(std::string_view type) {
  static constexpr std::array<std::string_view, 16> types = {
      "proc",    "sysfs",   "devtmpfs",   "devpts",  "cgroup", "cgroup2",
      "debugfs", "tracefs", "securityfs", "pstore",  "bpf",    "configfs",
      "fusectl", "mqueue",  "hugetlbfs",  "efivarfs"};
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The file system type of the mount with the given device, from the kernel's mount table.
std::string MountType(std::uint64_t device) {
  std::ifstream table("/proc/self/mountinfo");
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    if (numbers != wanted) continue;
    const auto separator = line.find(" - ");
    if (separator == std::string::npos) continue;
    std::istringstream rest(line.substr(separator + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return {};
}

}  // namespace

bool TPseudoDevices::Contains(std::uint64_t device) {
  for (const auto& [known, pseudo] : known_) {
    if (known == device) return pseudo;
  }
  const bool pseudo = IsPseudoFileSystem(MountType(device));
  known_.emplace_back(device, pseudo);
  return pseudo;
}
