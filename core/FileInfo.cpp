/*
 * Gives a file's size as text and its times as TDateTime values; both functions turn a failed
 * allocation into the runtime's out-of-memory error.
 */
#include "core/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/PathWalk.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/TimeZone.h"
#include "platform/runtime/UniqueFd.h"

namespace {

void StoreTime(const statx_timestamp& time, double biasDays, TDateTime& output) {
  TSystemTime fields;
  if (!UnixTimeToSystemTime(time.tv_sec, time.tv_nsec, fields)) return;
  output = SystemTimeToDateTime(fields) - biasDays;
}

}  // namespace

std::string FileSizeText(const std::string& fileName) try {
  struct stat st {};
  if (StatPath(ExpandFileName(fileName), st) != 0) return "-1";
  return std::to_string(static_cast<long long>(st.st_size));
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

bool ReadFileDates(const std::string& fileName, TDateTime& creation, TDateTime& lastAccess,
                   TDateTime& lastWrite) try {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const TUniqueFd file(OpenPath(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) return false;
  // Minutes to days, the unit of TDateTime: a bias of 300 gives about 0.208, which puts the
  // results five hours behind UTC.
  const double biasDays = TimeZoneBaseBias() / 1440.0;
  struct statx times {};
  // AT_EMPTY_PATH queries the open descriptor, so the times belong to the opened file even if its
  // name is replaced meanwhile.
  if (statx(file.Get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_BTIME | STATX_ATIME | STATX_MTIME,
            &times) != 0) {
    return false;
  }
  // A folder opens, but is refused as it is for a scan.
  if ((times.stx_mask & STATX_TYPE) == 0 || S_ISDIR(times.stx_mode)) return false;
  // Where the file system keeps no birth time, the last write stands in.
  StoreTime((times.stx_mask & STATX_BTIME) ? times.stx_btime : times.stx_mtime, biasDays, creation);
  StoreTime(times.stx_atime, biasDays, lastAccess);
  StoreTime(times.stx_mtime, biasDays, lastWrite);
  return true;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}
