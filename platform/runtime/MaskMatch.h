#pragma once

#include <string_view>

// Matches a file name against a mask: "*" any run of characters, "?" exactly one character
// (one UTF-8 sequence), every other character itself; ASCII letters regardless of case;
// "*.*" matches every name.
[[nodiscard]] bool MatchesMask(std::string_view name, std::string_view mask);
