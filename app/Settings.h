#pragma once

#include <string>

// The settings file beside the program: its executable's path with the extension ".ini".
[[nodiscard]] std::string SettingsPath();

// Test seam: while not empty, the settings file lies here instead.
void SetSettingsPathOverride(std::string path);
