#pragma once

#include <string_view>

#include "platform/runtime/IniFile.h"

namespace fixtures {

// Writes one value to the settings file on its own, as a replacement of its own.
void WriteOneValue(TIniFile& ini, std::string_view section, std::string_view key,
                   std::string_view value);
void WriteOneValue(TIniFile&& ini, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace fixtures
