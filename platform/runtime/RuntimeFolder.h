#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// The user's runtime folder, without a trailing "/": $XDG_RUNTIME_DIR when it names a
// private folder of this user, else /tmp/tarnwick-<uid>, created with mode 0700 when it is
// missing. nullopt when neither is usable.
[[nodiscard]] std::optional<std::string> UserRuntimeFolder();

// The same rule for a given $XDG_RUNTIME_DIR value (nullptr when unset), parent of the
// fallback folder and user. A folder is private when it is a folder owned by the user that
// neither group nor others may write to. $XDG_RUNTIME_DIR must be absolute and may be a
// link; the fallback folder must not be a link.
[[nodiscard]] std::optional<std::string> RuntimeFolderFor(const char* xdgRuntimeDir,
                                                          const std::string& fallbackParent,
                                                          uid_t uid);
