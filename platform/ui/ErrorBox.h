#pragma once

#include <string>
#include <string_view>

// The default error box's text: a full stop is added when the last character sorts after ".".
[[nodiscard]] std::string ErrorBoxText(std::string_view message);
