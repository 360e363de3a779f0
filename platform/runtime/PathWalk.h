#pragma once

#include <sys/stat.h>

#include <string>

// open(2) and stat(2) for paths of any length. A path longer than the system's limit is
// walked a part at a time: its folders are opened in runs of whole names that each fit the
// limit, and the rest is taken relative to the last of them. Shorter paths go to the system
// as they are. Both give -1 with errno set on failure, like the calls they stand for.
[[nodiscard]] int OpenPath(const std::string& path, int flags);
// The same with a relative path taken from the open folder folder (AT_FDCWD: the current one).
[[nodiscard]] int OpenPathAt(int folder, const std::string& path, int flags);
// Links are followed.
[[nodiscard]] int StatPath(const std::string& path, struct stat& st);
