#include "app/Settings.h"

#include <array>

#include "platform/runtime/IniFile.h"
#include "platform/runtime/Paths.h"

namespace {

// The root folder: the start folder of a first start and of a file that names none.
constexpr std::string_view DefaultFolder = "/";
constexpr std::string_view DefaultMask = "*";

std::string& Override() {
  static std::string path;
  return path;
}

const std::string& FixedPath() {
  static const std::string path = ChangeFileExt(ExecutableFileName(), ".ini");
  return path;
}

TSearchText ReadSearchText(const TIniFile& ini, std::string_view section) {
  return {ini.ReadString(section, "TextToFind", ""), ini.ReadBool(section, "CaseSensitive", true),
          ini.ReadBool(section, "PartialMatching", true)};
}

}  // namespace

std::string SettingsPath() {
  if (!Override().empty()) return Override();
  return FixedPath();
}

void FixSettingsPath() {
  static_cast<void>(FixedPath());
}

void SetSettingsPathOverride(std::string path) {
  Override() = std::move(path);
}

TSearchSettings ReadSearchSettings(const TIniFile& ini) {
  TSearchSettings settings;
  settings.UseSubFolders = ini.ReadBool("General", "UseSubFolders", true);
  settings.FileMask = ini.ReadString("General", "FileMask", DefaultMask);
  settings.InitialFolder = ini.ReadString("General", "InitialFolder", DefaultFolder);
  settings.Search1 = ReadSearchText(ini, "TextSearch1");
  settings.Search2 = ReadSearchText(ini, "TextSearch2");
  return settings;
}

void WriteSearchSettings(TIniFile& ini, const TSearchSettings& settings) {
  const TSearchText& one = settings.Search1;
  const TSearchText& two = settings.Search2;
  const std::array<TIniValue, 9> values{{
      {"General", "UseSubFolders", IniBool(settings.UseSubFolders)},
      {"General", "FileMask", settings.FileMask},
      {"General", "InitialFolder", settings.InitialFolder},
      {"TextSearch1", "TextToFind", one.TextToFind},
      {"TextSearch1", "CaseSensitive", IniBool(one.CaseSensitive)},
      {"TextSearch1", "PartialMatching", IniBool(one.PartialMatching)},
      {"TextSearch2", "TextToFind", two.TextToFind},
      {"TextSearch2", "CaseSensitive", IniBool(two.CaseSensitive)},
      {"TextSearch2", "PartialMatching", IniBool(two.PartialMatching)},
  }};
  ini.WriteValues(values);
}

void WriteFirstStartSettings(TIniFile& ini) {
  const std::string_view yes = IniBool(true);
  const std::array<TIniValue, 9> values{{
      {"General", "UseSubFolders", yes},
      {"General", "InitialFolder", DefaultFolder},
      {"General", "FileMask", DefaultMask},
      {"TextSearch1", "TextToFind", ""},
      {"TextSearch1", "CaseSensitive", yes},
      {"TextSearch1", "PartialMatching", yes},
      {"TextSearch2", "TextToFind", ""},
      {"TextSearch2", "CaseSensitive", yes},
      {"TextSearch2", "PartialMatching", yes},
  }};
  ini.WriteValues(values);
}
