#include "platform/runtime/IniText.h"

#include <algorithm>

namespace {

constexpr auto npos = std::string_view::npos;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without their surrounding blanks and without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

// One line of the text: [begin, end) without its line end; next is where the following line
// starts.
struct TLine {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// The lines of a text from its start on, in order. The next CR and the next LF are each found
// once and kept until a line passes them, so a text without CR costs one search for it.
class TLines {
 public:
  explicit TLines(std::string_view text)
      : text_(text), lf_(text.find('\n')), cr_(text.find('\r')) {}

  [[nodiscard]] bool AtEnd() const { return pos_ >= text_.size(); }

  TLine Next() {
    if (lf_ != npos && lf_ < pos_) lf_ = text_.find('\n', pos_);
    if (cr_ != npos && cr_ < pos_) cr_ = text_.find('\r', pos_);
    const std::size_t end = std::min({lf_, cr_, text_.size()});
    std::size_t next = end;
    if (end < text_.size()) {
      next = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
    }
    const TLine line{pos_, end, next};
    pos_ = next;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lf_;
  std::size_t cr_;
};

struct TEntry {
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;
  std::size_t valueBegin = 0;  // offset in the whole text
};

// Where a line's content starts: after the UTF-8 byte-order mark that editors put at the
// start of a file.
std::size_t ContentBegin(std::string_view text, const TLine& line) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (line.begin == 0 && text.substr(0, line.end).starts_with(ByteOrderMark)) {
    return ByteOrderMark.size();
  }
  return line.begin;
}

TEntry Parse(std::string_view text, const TLine& line) {
  const std::size_t begin = ContentBegin(text, line);
  const std::string_view whole = text.substr(begin, line.end - begin);
  const std::string_view content = TrimLeft(whole);
  if (content.empty() || content.front() == ';') return {};
  if (content.front() == '[') {
    const std::size_t close = content.find(']');
    if (close == npos) return {};
    return {TEntry::Section, Trim(content.substr(1, close - 1))};
  }
  const std::size_t equals = whole.find('=');
  if (equals == npos) return {};
  const std::string_view name = Trim(whole.substr(0, equals));
  if (name.empty()) return {};
  return {TEntry::Key, name, begin + equals + 1};
}

// Whether the line's first character after its blanks is "[".
bool IsSectionLine(std::string_view text, const TLine& line) {
  std::size_t at = ContentBegin(text, line);
  while (at < line.end && IsBlank(text[at])) ++at;
  return at < line.end && text[at] == '[';
}

// Where a key stands in the text, or where it would go.
struct TPlace {
  bool found = false;
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
  // After the last key line (or the header) of the first section of that name; npos
  // when there is no such section.
  std::size_t sectionEnd = npos;
};

TPlace Locate(std::string_view text, std::string_view section, std::string_view key) {
  TPlace place;
  bool inSection = false;
  bool inFirstSection = false;
  for (TLines lines(text); !lines.AtEnd();) {
    const TLine line = lines.Next();
    // Outside the section only section lines matter.
    if (!inSection && !IsSectionLine(text, line)) continue;
    const TEntry entry = Parse(text, line);
    if (entry.kind == TEntry::Section) {
      inSection = SameName(entry.name, section);
      inFirstSection = inSection && place.sectionEnd == npos;
      if (inFirstSection) place.sectionEnd = line.next;
    } else if (entry.kind == TEntry::Key && inSection) {
      if (SameName(entry.name, key)) {
        place.found = true;
        place.valueBegin = entry.valueBegin;
        place.valueEnd = line.end;
        return place;
      }
      if (inFirstSection) place.sectionEnd = line.next;
    }
  }
  return place;
}

// How the text's first line ends; LF when it has no line end.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  const std::size_t cr = text.substr(0, lf).find('\r');
  if (cr == npos) return "\n";
  return cr + 1 == lf ? "\r\n" : "\r";
}

}  // namespace

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
  const TPlace place = Locate(text, section, key);
  if (!place.found) return std::nullopt;
  return text.substr(place.valueBegin, place.valueEnd - place.valueBegin);
}

bool CanStoreIniValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view name = Trim(key);
  return section.find_first_of("\r\n]") == npos && key.find_first_of("\r\n=") == npos &&
         !name.empty() && name.front() != '[' && name.front() != ';' &&
         value.find_first_of("\r\n") == npos;
}

void PutIniValue(std::string& text, std::string_view section, std::string_view key,
                 std::string_view value) {
  const TPlace place = Locate(text, section, key);
  if (place.found) {
    text.replace(place.valueBegin, place.valueEnd - place.valueBegin, value);
    return;
  }
  const std::string_view lineEnd = LineEndOf(text);
  const bool newSection = place.sectionEnd == npos;
  const std::size_t at = newSection ? text.size() : place.sectionEnd;
  std::string lines;
  if (at > 0 && !IsLineEnd(text[at - 1])) lines.append(lineEnd);
  if (newSection) lines.append("[").append(Trim(section)).append("]").append(lineEnd);
  lines.append(Trim(key)).append("=").append(value).append(lineEnd);
  text.insert(at, lines);
}

std::optional<bool> IniTruthValue(std::string_view value) {
  value = TrimLeft(value);
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
  bool hex = false;
  if (!value.empty() && value.front() == '$') {
    hex = true;
    value.remove_prefix(1);
  } else if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    hex = true;
    value.remove_prefix(2);
  }
  if (value.empty()) return std::nullopt;
  bool nonZero = false;
  for (const char c : value) {
    const bool digit =
        (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return std::nullopt;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}
