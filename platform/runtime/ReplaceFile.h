#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/FileSnapshot.h"

// Replaces the file at path by one that holds bytes, atomically: a new hidden file
// ".<name>.tmp-<pid>-<n>" in the same folder is written whole, synced and renamed over the
// old one, then the folder is synced (that result is ignored). The new file gets mode when it
// is given, else 0644 under the umask; stamp gets its state (nullopt when it cannot be read).
// False, with the old file and no new one left, when the user may not write an existing file
// at path, when the folder is missing or not writable, and when a write, the sync, the close
// or the rename fails. A process killed meanwhile leaves the old file or the new one whole, and
// may leave the hidden file beside it.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes,
                               std::optional<mode_t> mode, std::optional<TFileStamp>& stamp);

// The steps of a replacement, in their order.
enum class TReplaceStep { Created, Written, Synced, Renamed };

// Test seam: while set, the observer is called after each step of every replacement.
void SetReplaceStepObserver(std::function<void(TReplaceStep)> observer);
