#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// What tells one state of a file's bytes from another: every change of the bytes gives the
// file a new modification time, and every replacement a new file.
struct TFileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  bool operator==(const TFileStamp& other) const;
};

[[nodiscard]] TFileStamp StampOf(const struct stat& st);

// A file's bytes and the state they were read in.
struct TFileSnapshot {
  std::string Bytes;
  // The permission bits of the file; nullopt when it is missing.
  std::optional<mode_t> Mode;
  // nullopt for a missing file, and for one that changed while it was read.
  std::optional<TFileStamp> Stamp;
};

// Reads the whole file; a missing file gives an empty snapshot. nullopt when the file exists
// but cannot be read or is not a regular file. Never blocks on a FIFO.
[[nodiscard]] std::optional<TFileSnapshot> ReadFileSnapshot(const std::string& path);
