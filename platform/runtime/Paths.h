#pragma once

#include <string>
#include <string_view>

inline constexpr char PathDelim = '/';

// True when the path names an existing folder (links followed); a file gives false.
[[nodiscard]] bool DirectoryExists(const std::string& path);

// The process's current folder, without a trailing delimiter (except for the root).
[[nodiscard]] std::string GetCurrentDir();

// The text with one "/" appended, unless it already ends with one.
[[nodiscard]] std::string IncludeTrailingPathDelimiter(std::string_view path);

// A relative name joined to the current folder; an absolute name unchanged.
[[nodiscard]] std::string ExpandFileName(std::string_view name);

// The name with its extension (from the last "." of the file name on) replaced by ext;
// a file name without "." gets ext appended. Dots in folder names do not count.
[[nodiscard]] std::string ChangeFileExt(std::string_view name, std::string_view ext);

// True when a directory entry of that name exists (links followed) and is not a folder.
[[nodiscard]] bool FileExists(const std::string& path);

// The full path of the running executable.
[[nodiscard]] std::string ExecutableFileName();
