#pragma once

#include <dirent.h>

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/PseudoDevices.h"

// The identity of a file system object: device and inode.
struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  auto operator<=>(const TFileIdentity&) const = default;
};

// Reads the identity of the object a path names, links followed.
[[nodiscard]] bool GetFileIdentity(const std::string& path, TFileIdentity& identity);

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// One directory entry as the search delivers it, and the open search behind it.
struct TSearchRec {
  std::string Name;
  int Attr = 0;
  // Valid when Attr holds faDirectory; zero where the entry cannot be stat'ed.
  TFileIdentity Identity;

  std::unique_ptr<DIR, DirCloser> Handle;
  std::string Mask;
  int IncludeAttr = 0;
  // The devices known to hold pseudo-file-systems: the walk's, or else the search's own.
  TPseudoDevices* Devices = nullptr;
  TPseudoDevices OwnDevices;
};

// Opens a search for pattern (a folder text followed by a name mask) with an attribute word
// and delivers the first entry whose name matches and whose attribute bits share none with
// (not attr) & (hidden | system | volume | directory). Gives 0 on success, else an errno value
// with no search left open. The read-only bit is derived only when attr asks for it; a folder
// on a kernel pseudo-file-system carries the system bit.
[[nodiscard]] int FindFirst(std::string_view pattern, int attr, TSearchRec& rec);
// The same for a walk: devices is the record of pseudo-file-system devices that the walk's
// searches share, so that each device is looked up once per walk; a relative pattern is taken
// from the folder of from, a search that is still open (else from the current folder), so
// that a folder deep down is opened without resolving its whole path again.
[[nodiscard]] int FindFirst(std::string_view pattern, int attr, TSearchRec& rec,
                            TPseudoDevices& devices, const TSearchRec* from = nullptr);
// The next admitted entry: 0, or an errno value (ENOENT at the end of the folder).
[[nodiscard]] int FindNext(TSearchRec& rec);
// Ends the search; does nothing when none is open.
void FindClose(TSearchRec& rec);
