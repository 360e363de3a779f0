#pragma once

// One value written to a settings file on its own, as a replacement of its own.

#include <string_view>

#include "platform/runtime/IniFile.h"

namespace inikit {

inline void WriteOne(TIniFile& ini, std::string_view section, std::string_view key,
                     std::string_view value) {
  const TIniValue one{section, key, value};
  ini.WriteValues({&one, 1});
}

inline void WriteOne(TIniFile&& ini, std::string_view section, std::string_view key,
                     std::string_view value) {
  WriteOne(ini, section, key, value);
}

}  // namespace inikit
