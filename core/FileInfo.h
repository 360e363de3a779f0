#pragma once

#include <string>

#include "platform/runtime/DateTime.h"

// The file's size in bytes as decimal text, or "-1" when no entry of that name exists.
[[nodiscard]] std::string FileSizeText(const std::string& fileName);

// Reads the creation, last-access and last-write times in local standard time (the zone's
// base bias only). False, with the outputs untouched, when the file cannot be opened for
// reading (a folder cannot) or its times cannot be read. A time that cannot be converted
// leaves its output untouched; a year after 9999 raises EConvertError.
[[nodiscard]] bool ReadFileDates(const std::string& fileName, TDateTime& creation,
                                 TDateTime& lastAccess, TDateTime& lastWrite);
