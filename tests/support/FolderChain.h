#pragma once

#include <string>
#include <vector>

namespace fixtures {

// A chain of count folders named name below base, every fileEvery-th of them and the last
// holding "f.txt" with content, made relative to descriptors so that it can go past the
// path-length limit. The files' paths, from the top down, or none when the chain could not be
// made.
[[nodiscard]] std::vector<std::string> MakeChain(const std::string& base, const std::string& name,
                                                 int count, const std::string& content,
                                                 int fileEvery = 1);

}  // namespace fixtures
