#include "platform/runtime/PseudoDevices.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/runtime/UniqueFd.h"

namespace {

bool IsPseudoFileSystem(std::string_view type) {
  static constexpr std::array<std::string_view, 16> types = {
      "proc",    "sysfs",   "devtmpfs",   "devpts",  "cgroup", "cgroup2",
      "debugfs", "tracefs", "securityfs", "pstore",  "bpf",    "configfs",
      "fusectl", "mqueue",  "hugetlbfs",  "efivarfs"};
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The kernel's mount table; empty when it cannot be read.
std::string MountTable() {
  std::string table;
  const TUniqueFd file(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  if (!file.IsOpen()) return table;
  char buffer[8192];
  for (ssize_t n; (n = read(file.Get(), buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    table.append(buffer, static_cast<std::size_t>(n));
  }
  return table;
}

// Takes the text up to the next separator (or the end) off the front of text.
std::string_view Take(std::string_view& text, char separator) {
  const std::size_t end = std::min(text.find(separator), text.size());
  const std::string_view part = text.substr(0, end);
  text.remove_prefix(std::min(end + 1, text.size()));
  return part;
}

// The file system type of the mount with the given device. A line of the table reads
// "id parent major:minor root mount-point options [optional fields] - type source options",
// with blanks in names written as \040.
std::string MountType(std::uint64_t device) {
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  const std::string table = MountTable();
  for (std::string_view rest = table; !rest.empty();) {
    std::string_view line = Take(rest, '\n');
    (void)Take(line, ' ');
    (void)Take(line, ' ');
    if (Take(line, ' ') != wanted) continue;
    const std::size_t separator = line.find(" - ");
    if (separator == std::string_view::npos) continue;
    std::string_view type = line.substr(separator + 3);
    return std::string(Take(type, ' '));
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
