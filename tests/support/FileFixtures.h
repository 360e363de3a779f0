#pragma once

// File-system entries made by the tests themselves: files with given bytes, sparse files,
// folders, links, FIFOs and sockets. Paths are bytes, as the runtime takes them; each maker
// gives false when the entry could not be made.

#include <string>

namespace fixtures {

// A new or emptied file (mode 0644) holding exactly bytes.
bool WriteFile(const std::string& path, const std::string& bytes);
// A file of size bytes that holds only the given bytes at offset; false also where the file
// system refuses the size.
bool MakeSparse(const std::string& path, long long size, long long offset,
                const std::string& bytes);
// The file's bytes; empty when it cannot be opened.
[[nodiscard]] std::string ReadWholeFile(const std::string& path);

// A folder of mode 0755.
bool MakeDir(const std::string& path);
// A symbolic link at link that points to target, as given.
bool MakeLink(const std::string& target, const std::string& link);
// A FIFO of mode 0644.
bool MakeFifo(const std::string& path);
// A bound Unix socket file at path; nothing listens on it.
bool MakeSocket(const std::string& path);

}  // namespace fixtures
