/*
 * Redirects the settings path into a temporary folder; the destructor resets the override before
 * the member dir_ removes that folder.
 */
#include "tests/support/app/ScopedSettings.h"

#include "app/Settings.h"
#include "tests/support/FileFixtures.h"

namespace fixtures {

ScopedSettings::ScopedSettings() {
  SetSettingsPathOverride(Path());
}

ScopedSettings::ScopedSettings(const std::string& contents) : ScopedSettings() {
  WriteFile(Path(), contents);
}

ScopedSettings::~ScopedSettings() {
  SetSettingsPathOverride({});
}

QByteArray ScopedSettings::Contents() const {
  return QByteArray::fromStdString(ReadWholeFile(Path()));
}

}  // namespace fixtures
