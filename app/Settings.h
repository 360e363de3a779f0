#pragma once

#include <string>

class TIniFile;

// The settings file beside the program: its executable's path with the extension ".ini".
// The path is taken once, by the first call (FixSettingsPath at start-up), so that an
// executable replaced, removed or moved while the program runs changes nothing.
[[nodiscard]] std::string SettingsPath();
void FixSettingsPath();

// Test seam: while not empty, the settings file lies here instead.
void SetSettingsPathOverride(std::string path);

// One search string's values.
struct TTextSearchSettings {
  std::string TextToFind;
  bool CaseSensitive = true;
  bool PartialMatching = true;
};

// The nine values that the settings file keeps; texts are the bytes as stored. The values
// given here are a first start's, and each read's default for a key that is missing.
struct TSearchSettings {
  bool UseSubFolders = true;
  std::string FileMask = "*";
  // The root folder.
  std::string InitialFolder = "/";
  TTextSearchSettings Search1;
  TTextSearchSettings Search2;
};

// The values the file holds, with each read's default for a key that is missing.
[[nodiscard]] TSearchSettings ReadSearchSettings(const TIniFile& ini);

// Writes the nine values in the exit's order, as one replacement (TIniFile::WriteValues).
void WriteSearchSettings(TIniFile& ini, const TSearchSettings& settings);

// Writes a first start's values, in their order, as one replacement.
void WriteFirstStartSettings(TIniFile& ini);
