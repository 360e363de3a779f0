#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/UniqueFd.h"

// The lock file name of a mutex name: every "%" written as "%25", then every "/" as "%2F".
[[nodiscard]] std::string MutexFileName(std::string_view name);

// A mutex shared by the user's processes: an exclusive flock on a lock file, named after
// the mutex, in the user's runtime folder. The kernel drops the lock of a process that
// ends, however it ends, so a killed holder never blocks the next one. Two handles of one
// name exclude each other also within one process. Lock files are never deleted, since
// another process may be about to lock the same file.
class TNamedMutex {
 public:
  enum class TWait { Acquired, Timeout, Failed };

  // Opens the mutex, creating its lock file when needed, and takes it at once. When another
  // holder owns it, alreadyExisted is set and the mutex comes back open but not owned.
  // nullopt when the runtime folder is unavailable or the lock cannot be opened or tried.
  [[nodiscard]] static std::optional<TNamedMutex> CreateOwned(std::string_view name,
                                                              bool& alreadyExisted);
  // Opens the mutex without taking it, creating its lock file when needed; nullopt when
  // the runtime folder is unavailable or the lock file cannot be opened.
  [[nodiscard]] static std::optional<TNamedMutex> Open(std::string_view name);

  TNamedMutex(TNamedMutex&& other) noexcept;
  TNamedMutex& operator=(TNamedMutex&& other) noexcept;
  // Closing the lock file gives the mutex up when this handle owns it.
  ~TNamedMutex() = default;

  // Takes the mutex without waiting: Acquired, also when this handle owns it already;
  // Timeout when another holder owns it; Failed when the system refuses the lock.
  [[nodiscard]] TWait WaitZero();
  // Gives the mutex up; the handle stays open. Nothing happens when it is not owned.
  void Release();
  [[nodiscard]] bool Owned() const { return owned_; }

 private:
  explicit TNamedMutex(TUniqueFd fd) : fd_(std::move(fd)) {}

  TUniqueFd fd_;
  bool owned_ = false;
};
