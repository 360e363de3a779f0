// Any bytes as a settings file: reading never fails; the nine values the program writes at
// exit, in one replacement, give the same file as nine single writes; and every value that a
// line can hold reads back unchanged.
#include <array>
#include <cstdlib>
#include <string>

#include "platform/runtime/IniFile.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/WriteOneValue.h"

namespace {

struct TKey {
  const char* Section;
  const char* Key;
};

constexpr TKey Keys[] = {
    {"General", "UseSubFolders"},       {"General", "FileMask"},
    {"General", "InitialFolder"},       {"TextSearch1", "TextToFind"},
    {"TextSearch1", "CaseSensitive"},   {"TextSearch1", "PartialMatching"},
    {"TextSearch2", "TextToFind"},      {"TextSearch2", "CaseSensitive"},
    {"TextSearch2", "PartialMatching"},
};

// A value made from the input; most hold one line, some a line break that cannot be stored.
std::string Value(TFuzzInput& input) {
  std::string value = input.Text('\n');
  if (value.starts_with('!')) return value;
  if (const auto cr = value.find('\r'); cr != std::string::npos) value.resize(cr);
  return value;
}

bool Storable(const std::string& value) {
  return value.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TFuzzFolder folder;
  TFuzzInput input(data, size);
  std::array<std::string, std::size(Keys)> written;
  for (std::string& value : written) value = Value(input);
  folder.Write("batch.ini", input.Rest());
  folder.Write("single.ini", input.Rest());

  TIniFile batch(folder.File("batch.ini"));
  for (const TKey& key : Keys) {
    static_cast<void>(batch.ReadString(key.Section, key.Key, "default"));
    static_cast<void>(batch.ReadBool(key.Section, key.Key, true));
  }
  std::array<TIniValue, std::size(Keys)> values;
  bool allStorable = true;
  for (std::size_t i = 0; i < std::size(Keys); ++i) {
    values[i] = {Keys[i].Section, Keys[i].Key, written[i]};
    allStorable = allStorable && Storable(written[i]);
  }
  bool raised = false;
  try {
    batch.WriteValues(values);
  } catch (const EIniFileException&) {
    raised = true;
  }
  if (raised == allStorable) std::abort();

  TIniFile single(folder.File("single.ini"));
  for (const TIniValue& value : values) {
    try {
      fixtures::WriteOneValue(single, value.Section, value.Key, value.Value);
    } catch (const EIniFileException&) {
      if (Storable(std::string(value.Value))) std::abort();
    }
  }
  if (fixtures::ReadWholeFile(folder.File("batch.ini")) !=
      fixtures::ReadWholeFile(folder.File("single.ini"))) {
    std::abort();
  }
  const TIniFile again(folder.File("batch.ini"));
  for (std::size_t i = 0; i < std::size(Keys); ++i) {
    if (Storable(written[i]) &&
        again.ReadString(Keys[i].Section, Keys[i].Key, "\n") != written[i]) {
      std::abort();
    }
  }
  return 0;
}
