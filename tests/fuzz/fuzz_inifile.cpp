// Any bytes as a settings file: reading never fails, and the nine values the program writes
// at exit read back unchanged.
#include <cstdlib>
#include <string>

#include "platform/runtime/IniFile.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct TValue {
  const char* Section;
  const char* Key;
};

// written[i] in the fuzz function belongs to Values[i], so this table needs exactly one entry for
// each LineValue call there.
constexpr TValue Values[] = {
    {"General", "UseSubFolders"},       {"General", "FileMask"},
    {"General", "InitialFolder"},       {"TextSearch1", "TextToFind"},
    {"TextSearch1", "CaseSensitive"},   {"TextSearch1", "PartialMatching"},
    {"TextSearch2", "TextToFind"},      {"TextSearch2", "CaseSensitive"},
    {"TextSearch2", "PartialMatching"},
};

// A value that one line can hold, made from the input.
std::string LineValue(TFuzzInput& input) {
  std::string value = input.Text('\n');
  // Cuts at the first CR, so "ab\rcd" becomes "ab"; a CR at the end would be taken for part of the
  // line break.
  if (const auto cr = value.find('\r'); cr != std::string::npos) value.resize(cr);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One folder serves all runs in the process; Write truncates the file, so no input sees the
  // bytes of the one before.
  static const TFuzzFolder folder;
  TFuzzInput input(data, size);
  // Braced initialisers run left to right, so the input's first line goes to Values[0]; an input
  // that runs out gives empty strings.
  const std::string written[] = {LineValue(input), LineValue(input), LineValue(input),
                                 LineValue(input), LineValue(input), LineValue(input),
                                 LineValue(input), LineValue(input), LineValue(input)};
  folder.Write("tarnwick.ini", input.Rest());
  TIniFile ini(folder.File("tarnwick.ini"));
  for (const TValue& value : Values) {
    static_cast<void>(ini.ReadString(value.Section, value.Key, "default"));
    static_cast<void>(ini.ReadBool(value.Section, value.Key, true));
  }
  for (std::size_t i = 0; i < std::size(Values); ++i) {
    ini.WriteString(Values[i].Section, Values[i].Key, written[i]);
  }
  // A fresh object, so the comparison does not rest on anything the writing object holds.
  const TIniFile again(folder.File("tarnwick.ini"));
  for (std::size_t i = 0; i < std::size(Values); ++i) {
    if (again.ReadString(Values[i].Section, Values[i].Key, "") != written[i]) std::abort();
  }
  return 0;
}
