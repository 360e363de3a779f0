#pragma once

#include <string>

namespace fixtures {

// Removes the folder path and everything below it, however deep and whatever its modes: links
// are removed, never followed. What cannot be removed is left.
void RemoveTree(const std::string& path);

}  // namespace fixtures
