/*
 * Makes a uniquely named folder, in /dev/shm where that exists and else under /tmp, and deletes
 * the whole tree with the object.
 */
#include "tests/fuzz/FuzzInput.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TFuzzFolder::TFuzzFolder() {
  std::string pattern = std::filesystem::exists("/dev/shm") ? "/dev/shm/tarnwick-fuzz-XXXXXX"
                                                            : "/tmp/tarnwick-fuzz-XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for the fuzzer");
  path_ = pattern;
}

TFuzzFolder::~TFuzzFolder() {
  // With an error_code, remove_all reports filesystem errors there instead of throwing them out of
  // the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TFuzzFolder::File(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void TFuzzFolder::Write(std::string_view name, std::string_view contents) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}
