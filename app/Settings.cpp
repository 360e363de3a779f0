/*
 * Locates the settings file and moves the nine search settings between it and a TSearchSettings.
 * SettingsPath prefers the override and otherwise gives the path fixed on first use. Reading takes
 * each key with the struct's own initial value as fallback; both writers go through WriteNine,
 * which differs between them only in the order of two keys. Callers supply the TIniFile, so
 * nothing here creates one.
 */
#include "app/Settings.h"

#include <array>

#include "platform/runtime/IniFile.h"
#include "platform/runtime/Paths.h"

namespace {

std::string& Override() {
  static std::string path;
  return path;
}

// The static is initialised once, on the first call, and later calls return the same string. An
// executable at /opt/x/prog gives /opt/x/prog.ini.
const std::string& FixedPath() {
  static const std::string path = ChangeFileExt(ExecutableFileName(), ".ini");
  return path;
}

TTextSearchSettings ReadSearchText(const TIniFile& ini, std::string_view section,
                                   const TTextSearchSettings& defaults) {
  return {ini.ReadString(section, "TextToFind", defaults.TextToFind),
          ini.ReadBool(section, "CaseSensitive", defaults.CaseSensitive),
          ini.ReadBool(section, "PartialMatching", defaults.PartialMatching)};
}

// The first start writes the folder before the mask, the exit the mask before the folder.
enum class TOrder { FirstStart, Exit };

void WriteNine(TIniFile& ini, const TSearchSettings& settings, TOrder order) {
  const TTextSearchSettings& one = settings.Search1;
  const TTextSearchSettings& two = settings.Search2;
  const TIniValue mask{"General", "FileMask", settings.FileMask};
  const TIniValue folder{"General", "InitialFolder", settings.InitialFolder};
  // Slots two and three swap with the order: a first start gives UseSubFolders, InitialFolder,
  // FileMask; an exit gives UseSubFolders, FileMask, InitialFolder. The other values keep their
  // places.
  const bool folderFirst = order == TOrder::FirstStart;
  const std::array<TIniValue, 9> values{{
      {"General", "UseSubFolders", IniBool(settings.UseSubFolders)},
      folderFirst ? folder : mask,
      folderFirst ? mask : folder,
      {"TextSearch1", "TextToFind", one.TextToFind},
      {"TextSearch1", "CaseSensitive", IniBool(one.CaseSensitive)},
      {"TextSearch1", "PartialMatching", IniBool(one.PartialMatching)},
      {"TextSearch2", "TextToFind", two.TextToFind},
      {"TextSearch2", "CaseSensitive", IniBool(two.CaseSensitive)},
      {"TextSearch2", "PartialMatching", IniBool(two.PartialMatching)},
  }};
  ini.WriteValues(values);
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
  // A freshly built struct carries the first-start values, so the fallbacks are kept in one place,
  // Settings.h.
  const TSearchSettings defaults;
  TSearchSettings settings;
  settings.UseSubFolders = ini.ReadBool("General", "UseSubFolders", defaults.UseSubFolders);
  settings.FileMask = ini.ReadString("General", "FileMask", defaults.FileMask);
  settings.InitialFolder = ini.ReadString("General", "InitialFolder", defaults.InitialFolder);
  settings.Search1 = ReadSearchText(ini, "TextSearch1", defaults.Search1);
  settings.Search2 = ReadSearchText(ini, "TextSearch2", defaults.Search2);
  return settings;
}

void WriteSearchSettings(TIniFile& ini, const TSearchSettings& settings) {
  WriteNine(ini, settings, TOrder::Exit);
}

void WriteFirstStartSettings(TIniFile& ini) {
  WriteNine(ini, TSearchSettings{}, TOrder::FirstStart);
}
