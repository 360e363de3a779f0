#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of a settings file, as bytes: sections "[Name]" and lines "Key=Value".
//
// Lines end in CR LF, LF or a lone CR. A section line has "[" as its first non-blank
// character and ends its name at the first "]"; a line with ";" as its first non-blank
// character is a comment; a key line needs "=" and a non-empty name. Blanks (space, tab)
// around section and key names are ignored, in the text and in the calls, and names compare
// without regard to ASCII case. The value is the rest of the line after the first "=", kept
// exactly. Keys before the first section belong to no section. A section or key that occurs
// twice counts where it occurs first. A UTF-8 byte-order mark at the start is no part of the
// first line.

// The key's value, or nullopt when the section or the key is missing.
[[nodiscard]] std::optional<std::string_view> FindIniValue(std::string_view text,
                                                           std::string_view section,
                                                           std::string_view key);

// True when the names and the value can be written as one line each and read back as such.
[[nodiscard]] bool CanStoreIniValue(std::string_view section, std::string_view key,
                                    std::string_view value);

// Sets the key's value in text; only for what CanStoreIniValue admits. An existing key
// changes only its value's bytes. A new key goes after the last key line of the section's first
// occurrence (directly after its header when it has none), a new section at the end. Added
// lines end like the text's first line (LF when it has none), and a missing line end is added
// before them.
void PutIniValue(std::string& text, std::string_view section, std::string_view key,
                 std::string_view value);

// A value as a truth value: a whole number (leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "0x", "0X" or "$", nothing after them) is true unless it
// is 0; nullopt when the value is not such a number.
[[nodiscard]] std::optional<bool> IniTruthValue(std::string_view value);
