/*
 * Passes a single value to WriteValues as a range of one.
 */
#include "tests/support/WriteOneValue.h"

namespace fixtures {

void WriteOneValue(TIniFile& ini, std::string_view section, std::string_view key,
                   std::string_view value) {
  const TIniValue one{section, key, value};
  ini.WriteValues({&one, 1});
}

void WriteOneValue(TIniFile&& ini, std::string_view section, std::string_view key,
                   std::string_view value) {
  // A named rvalue reference is an lvalue, so this picks the overload above.
  WriteOneValue(ini, section, key, value);
}

}  // namespace fixtures
