#pragma once

#include <exception>
#include <string>
#include <string_view>

// The default error box's text: a full stop is added when the last character sorts after ".".
[[nodiscard]] std::string ErrorBoxText(std::string_view message);

// Shows an error in the default error box: the application title as caption, the stop icon,
// one OK button and the error's text.
void ShowException(const std::exception& error);
